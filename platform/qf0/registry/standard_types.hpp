#pragma once
// Cached handles of the framework's standard primitive types. They start empty; whoever
// needs one fills it from the registry (internal::getPrimitiveTypeFromMetaRegistry) on
// first use and keeps it for the life of the process. Filling is not synchronised.
#include "qf0/meta/data_type.hpp"

namespace qf::zero::meta {

struct StandardTypes {
    static PrimitiveType booleanMeta;          // "Boolean"
    static PrimitiveType integerMeta;          // "Integer"
    static PrimitiveType unlimitedNaturalMeta; // "UnlimitedNatural"
    static PrimitiveType uinteger64Meta;       // "UInteger64"
    static PrimitiveType realMeta;             // "Real"
    static PrimitiveType stringMeta;           // "String"
    static PrimitiveType stdstringMeta;        // "StdString"
    static PrimitiveType kyArrayMeta;          // "KyArray"
};

} // namespace qf::zero::meta
