#pragma once
// The test the generic views of the keyed collections make of an element they are handed:
// is its class the collection's entry class or one derived from it.
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"

#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"

#include <string>

namespace qf::zero::internal {

inline bool isOfEntryClass(const ModelElement& element, const meta::Class& entryClass)
{
    return meta::isKindOf(element.getImpl()->getMetaClass(), entryClass);
}

inline std::u16string qualifiedNameOf(const meta::Type& type)
{
    return type ? type.impl()->getQualifiedName() : std::u16string();
}

// Raises CannotAddIncompatibleTypes, the element's class first, unless `element` (a valid
// element) is of the entry class.
inline void requireEntryClass(const ModelElement& element, const meta::Class& entryClass)
{
    if (!isOfEntryClass(element, entryClass)) {
        reportException(qf0::messages::CannotAddIncompatibleTypes(qualifiedNameOf(element.getImpl()->getMetaClass()),
                                                                 qualifiedNameOf(entryClass)));
    }
}

} // namespace qf::zero::internal
