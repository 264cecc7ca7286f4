        ${uri},
