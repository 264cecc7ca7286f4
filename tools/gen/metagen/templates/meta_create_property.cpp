    ${member} = createProperty(${name}, static_cast<qf::zero::ValueFlags>(${flags}), ${comp}, ${uuid});
