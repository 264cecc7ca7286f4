    // ${name}
