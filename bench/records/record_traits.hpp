#pragma once
// The element classes the library side of the record benchmark runs on. The benchmark
// names them only here: to measure the generated port class, point `LibraryRecord` at it
// (it has the same accessors) and `LibraryOwner` at a class holding it in an ordered
// containment.
#include "records/port_record_element.hpp"

namespace records {

using LibraryRecord = PortRecord;
using LibraryOwner = RecordOwner;

// The owner's ordered containment of records.
inline auto& sequenceOf(const LibraryOwner& owner) { return owner.impl()->records; }

} // namespace records
