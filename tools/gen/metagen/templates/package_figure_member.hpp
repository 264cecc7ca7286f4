    {${position}, ${name}},
