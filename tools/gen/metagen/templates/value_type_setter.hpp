    // Stores the value in its field and returns the same record, so setter calls chain.
    ${record}& ${setter}(${parameter} value) { ${name} = value; return *this; }
