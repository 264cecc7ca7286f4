    ${member} = createOperation(${name}, ${uuid});
