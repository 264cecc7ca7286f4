    wireResult(${member}, ${type}, ${lower}, ${upper});
