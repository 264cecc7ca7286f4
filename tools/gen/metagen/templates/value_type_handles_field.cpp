        &mp.${member},
