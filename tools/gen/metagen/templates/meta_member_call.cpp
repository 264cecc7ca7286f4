    ${member}.impl()->${call};
