// The data type registered as "${qualified}".
const qf::zero::meta::DataType& ${accessor}Type();
// The property of the field at `field` in declaration order (${first} first, ${last} last).
const qf::zero::meta::Property& ${accessor}Property(std::size_t field);
