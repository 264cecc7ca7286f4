    const qf::zero::meta::DataType& (*${accessor}Type)();
    const qf::zero::meta::Property& (*${accessor}Property)(std::size_t field);
