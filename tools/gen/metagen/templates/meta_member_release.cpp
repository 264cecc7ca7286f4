    ${name}.reset();
