inline constexpr std::size_t k${name}FieldCount = ${count};
