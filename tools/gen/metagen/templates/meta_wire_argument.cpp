    wireArgument(${member}, ${type}, ${operation}, ${lower}, ${upper});
