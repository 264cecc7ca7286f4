    ${member} = createArgument(${name}, ${uuid});
