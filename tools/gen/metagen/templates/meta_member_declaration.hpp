    ${type} ${name};
