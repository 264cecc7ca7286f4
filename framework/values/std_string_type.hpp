#pragma once
// The meta type of narrow-text (std::string) values, fetched once per process.
#include "qf0/meta/type.hpp"

namespace qf::zero::meta::internal {

// The registry's "StdString" type, the same object as StandardTypes::stdstringMeta (which
// it fills when empty). The first call fixes it for the life of the process: empty for good
// when "StdString" was not registered then. Callers copy the handle.
Type& getStdStringType();

} // namespace qf::zero::meta::internal
