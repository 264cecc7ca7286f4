    // One constrainable per member of the whole table, base levels included, bound to this
    // class; made on the first call and kept until the library is unloaded.
${accessors}