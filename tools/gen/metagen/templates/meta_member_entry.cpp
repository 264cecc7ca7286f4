        &${name},
