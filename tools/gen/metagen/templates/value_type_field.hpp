    ${type} ${name}${initializer};
