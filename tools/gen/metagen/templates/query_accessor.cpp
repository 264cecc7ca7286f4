const ${type}& ${cls}::${name}()
{
    static const ${type} constrainable{qf::zero::query::MetaclassAttachment<${cls}>{}, ${handle}};
    return constrainable;
}
