    registerNames(*registry, ${member}, ${name});
