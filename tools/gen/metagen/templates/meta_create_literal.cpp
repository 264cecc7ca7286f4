    ${member} = createEnumLiteral(${name}, ${value}, ${uuid});
