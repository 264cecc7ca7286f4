#pragma once
// The framework's own marshalers of its standard primitive types (Boolean, Integer,
// UnlimitedNatural, UInteger64, Real, String, StdString, KyArray). The marshaler registry
// registers them before any library's, the first time it is looked up.
namespace qf::zero::tvi {

// Registers the eight marshalers, each under its type in the meta registry; a type the
// registry does not hold is skipped.
void registerStandardMarshalers();

} // namespace qf::zero::tvi
