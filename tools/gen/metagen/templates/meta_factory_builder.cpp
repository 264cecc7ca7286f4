template std::unique_ptr<qf::zero::ModelElement::Builder> ${package}::createBuilder<${package}::${name}>(
    const qf::zero::Model&);
