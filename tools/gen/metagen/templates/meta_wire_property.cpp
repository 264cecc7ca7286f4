    wireProperty(${member}, ${owner}, ${type}, ${key}, ${qualification_unique});
