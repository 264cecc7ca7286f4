const qf::zero::meta::DataType& ${accessor}Type() { return handles().${accessor}Type(); }

const qf::zero::meta::Property& ${accessor}Property(std::size_t field) { return handles().${accessor}Property(field); }

