    ${member} = registry->getPrimitiveType(${name});
    if (!${member}) {
        qf::zero::reportException(qf0::messages::NoSuchType(${name}));
    }
