        ${type} ${name};
