#pragma once
// The host layer of the task-partitioning core package, as far as a host that loads the
// package needs it: the marshaler of its enumeration EventScope. A value crosses to the host
// as an object of the class "cvtp.mm.core.EventScope" over one int32, a list of values as one
// object over an int32 each, and an empty array or an empty object of the class comes back as
// the enumeration's empty optional value. A single value is read from an object of one or more
// elements as its first int32 cell. Storage of another class or value, or that does not hold
// a cell per element, is refused.
namespace cvtp::mm::core::tvi {

// Hands the marshaler to the framework's registry; run by the registry at its first lookup.
void registerMarshalers();
// Takes it back; never throws.
void unregisterMarshalers() noexcept;

} // namespace cvtp::mm::core::tvi
