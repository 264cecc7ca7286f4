enum class ${name} : std::int32_t {
${literals}
};
