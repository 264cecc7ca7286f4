template <>
struct RegistryTypeName<${cpp}> {
    static constexpr const char16_t* value = u"${name}";
};
