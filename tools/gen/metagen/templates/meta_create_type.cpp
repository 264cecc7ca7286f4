    // ${name}
    [&] {
${rows}
    }();
