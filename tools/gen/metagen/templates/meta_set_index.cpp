    setPropertyIndex(${member}, ${index});
