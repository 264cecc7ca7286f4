inline constexpr std::size_t ${name} = ${value};
