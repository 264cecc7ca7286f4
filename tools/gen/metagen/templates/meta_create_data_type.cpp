    ${member} = createDataType(${name}, ${host}, ${uuid});
