        &${record}::${name},
