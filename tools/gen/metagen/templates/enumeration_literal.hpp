    ${name} = ${value},
