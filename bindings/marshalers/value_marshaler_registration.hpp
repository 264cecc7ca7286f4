#pragma once
// The ten value marshalers of the package (the eight enumerations, then RateInfo and
// ServicePortKey) and those of the standard primitive types its properties use, handed to
// the framework's registrar. Loading the library only announces
// them; they are made at the framework's first marshaler lookup, which builds the meta
// package if nothing has yet, and withdrawn when the library unloads.
namespace tvi {

void registerValueMarshalers();
// Never throws.
void unregisterValueMarshalers() noexcept;

} // namespace tvi
