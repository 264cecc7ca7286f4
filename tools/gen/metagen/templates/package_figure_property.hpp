    {${position}, ${owner}, ${type}, ${key}, ${qualification_unique}},
