#pragma once
// The messages the library raises. Each class only fixes catalog, id and the kinds of its
// arguments; the words belong to the foundation library's catalogs. They add no fields, so
// a message copied or destroyed as a resource_core::BaseMsgID is complete.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/msg/base_msg_id.hpp"

namespace qf0::messages {

inline constexpr std::string_view kCatalog = "qf0:messages";

namespace detail {

// A UTF-16 literal ends at its first NUL, which is not part of the text; an array without
// one is taken whole rather than read past its end.
template <std::size_t N>
std::u16string literalText(const char16_t (&text)[N])
{
    return std::u16string(text, std::find(text, text + N, u'\0'));
}

} // namespace detail

class CannotModifyProxy : public resource_core::BaseMsgID {
public:
    CannotModifyProxy() : BaseMsgID(kCatalog, "CannotModifyProxy", 0) {}
};

// The type name is UTF-16 when it is a registered type's qualified name, narrow when it is
// a host class name.
class CannotCastIncompatibleTypes : public resource_core::BaseMsgID {
public:
    template <class Text>
        requires std::is_same_v<Text, std::u16string> || std::is_same_v<Text, std::string>
    explicit CannotCastIncompatibleTypes(const Text& typeName) : BaseMsgID(kCatalog, "CannotCastIncompatibleTypes", 1)
    {
        setArgument(0, typeName);
    }
};

class UniquenessConstraint : public resource_core::BaseMsgID {
public:
    UniquenessConstraint() : BaseMsgID(kCatalog, "UniquenessConstraint", 0) {}
};

// The enumeration's qualified name, then the value in decimal.
class NoSuchEnumLiteral : public resource_core::BaseMsgID {
public:
    NoSuchEnumLiteral(const std::u16string& enumerationName, const std::u16string& value)
        : BaseMsgID(kCatalog, "NoSuchEnumLiteral", 2)
    {
        setArgument(0, enumerationName);
        setArgument(1, value);
    }
};

// Offered element's class, then the collection's element class.
class CannotAddIncompatibleTypes : public resource_core::BaseMsgID {
public:
    template <class Offered, class Expected>
        requires std::is_same_v<Offered, std::u16string> && std::is_same_v<Expected, std::u16string>
    CannotAddIncompatibleTypes(const Offered& offeredClass, const Expected& expectedClass)
        : BaseMsgID(kCatalog, "CannotAddIncompatibleTypes", 2)
    {
        setArgument(0, offeredClass);
        setArgument(1, expectedClass);
    }
};

class CannotAddNonExistentObject : public resource_core::BaseMsgID {
public:
    CannotAddNonExistentObject() : BaseMsgID(kCatalog, "CannotAddNonExistentObject", 0) {}
};

class CannotAddSecondObject : public resource_core::BaseMsgID {
public:
    CannotAddSecondObject() : BaseMsgID(kCatalog, "CannotAddSecondObject", 0) {}
};

class CannotCreateCrossModelAssociation : public resource_core::BaseMsgID {
public:
    CannotCreateCrossModelAssociation() : BaseMsgID(kCatalog, "CannotCreateCrossModelAssociation", 0) {}
};

class InvalidValue : public resource_core::BaseMsgID {
public:
    InvalidValue() : BaseMsgID(kCatalog, "InvalidValue", 0) {}
};

// Property name (empty for a null property handle), then the value type's qualified name.
class NoSuchProperty : public resource_core::BaseMsgID {
public:
    NoSuchProperty(const std::u16string& propertyName, const std::u16string& valueTypeName)
        : BaseMsgID(kCatalog, "NoSuchProperty", 2)
    {
        setArgument(0, propertyName);
        setArgument(1, valueTypeName);
    }
};

// The start-up names a missing standard type by its literal; the host layer names the type
// of a property it has no marshaler for by its qualified name.
class NoSuchType : public resource_core::BaseMsgID {
public:
    template <std::size_t N>
    explicit NoSuchType(const char16_t (&typeName)[N]) : BaseMsgID(kCatalog, "NoSuchType", 1)
    {
        setArgument(0, detail::literalText(typeName));
    }
    explicit NoSuchType(const std::u16string& typeName) : BaseMsgID(kCatalog, "NoSuchType", 1) { setArgument(0, typeName); }
};

class CannotCreateWithoutModel : public resource_core::BaseMsgID {
public:
    CannotCreateWithoutModel() : BaseMsgID(kCatalog, "CannotCreateWithoutModel", 0) {}
};

// The containment property (empty for a null property handle) whose child builder is absent.
class MissingChildBuilder : public resource_core::BaseMsgID {
public:
    explicit MissingChildBuilder(const std::u16string& propertyName) : BaseMsgID(kCatalog, "MissingChildBuilder", 1)
    {
        setArgument(0, propertyName);
    }
};

// The containment property (empty for a null property handle) that cannot hold what the
// child builder makes.
class IncompatibleChildBuilder : public resource_core::BaseMsgID {
public:
    explicit IncompatibleChildBuilder(const std::u16string& propertyName) : BaseMsgID(kCatalog, "IncompatibleChildBuilder", 1)
    {
        setArgument(0, propertyName);
    }
};

} // namespace qf0::messages

namespace component_Tarvo::catalog_class {

// The host's key for a host object that refers to no element.
class key_InvalidHandle : public resource_core::BaseMsgID {
public:
    key_InvalidHandle() : BaseMsgID("Tarvo:class", "InvalidHandle", 0) {}
};

} // namespace component_Tarvo::catalog_class
