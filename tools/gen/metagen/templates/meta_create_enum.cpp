    ${member} = createEnum(${name}, ${uuid});
