const qf::zero::meta::DataType& metaPackage${name}Type() { return metaPackage().${type_member}; }

const qf::zero::meta::Property& metaPackage${name}Property(std::size_t field)
{
    const auto& mp = metaPackage();
    const std::array<const qf::zero::meta::Property*, k${name}FieldCount> fields = {
${field_members}
    };
    return fieldAt(fields, field);
}

