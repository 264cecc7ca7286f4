    ${member} = createClass(${name}, ${host}, ${abstract}, ${uuid});
