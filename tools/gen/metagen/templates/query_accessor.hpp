    static const ${type}& ${name}();
