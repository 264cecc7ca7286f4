${note}// The factories the weaving registers for ${name}, instantiated on their own so that the
// weaving sees only their declarations and the classes' instantiations build side by side.
${includes}
template qf::zero::AbstractOwnedCollection* ${package}::createElementCollection<${package}::${name}>(
    const qf::zero::ModelElement&, const qf::zero::meta::Property&);
${builder}