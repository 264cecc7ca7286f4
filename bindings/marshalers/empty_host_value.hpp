#pragma once
// The host value of "no value" of a host type, and the one failure of every conversion.
#include "kobj/interned.hpp"

#include <string>

struct kyArray_tag;

namespace tvi {

// An empty char array for the text type, else an empty object of the class.
kyArray_tag* createEmptyHostValue(kobj::InternedName name);

// The host type name cached by a marshaler: the class name, or a builtin type without its
// " scalar" (the text type keeps it).
std::string hostTypeNameOf(const std::string& name);

// Raises "CannotCastIncompatibleTypes" with the host class name a conversion wanted.
[[noreturn]] void refuseHostValue(const char* hostClassName);

} // namespace tvi
