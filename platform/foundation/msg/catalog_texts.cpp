#include "foundation/msg/catalog_texts.hpp"

#include <array>

namespace foundation::msg {
namespace {

struct CatalogEntry {
    std::string_view catalog;
    std::string_view id;
    std::string_view pattern;
};

constexpr std::string_view kFramework = "qf0:messages";
constexpr std::string_view kHostClass = "Tarvo:class";

constexpr std::array kEntries{
    CatalogEntry{kFramework, "CannotModifyProxy",
                 "Cannot modify a proxy: the element stands for a reference that is not resolved yet."},
    CatalogEntry{kFramework, "CannotCastIncompatibleTypes", "Cannot cast between incompatible types (type '{0}')."},
    CatalogEntry{kFramework, "UniquenessConstraint", "Uniqueness constraint violated: two entries would have the same key."},
    CatalogEntry{kFramework, "CannotAddIncompatibleTypes",
                 "Cannot add an element of type '{0}' to a collection of elements of type '{1}'."},
    CatalogEntry{kFramework, "CannotAddNonExistentObject", "Cannot add an element that does not exist."},
    CatalogEntry{kFramework, "CannotAddSecondObject",
                 "Cannot add an element a second time to a collection that holds each element once."},
    CatalogEntry{kFramework, "CannotCreateCrossModelAssociation",
                 "Cannot create an association to an element of another model."},
    CatalogEntry{kFramework, "InvalidValue", "The value cannot be used here."},
    CatalogEntry{kFramework, "NoSuchEnumLiteral",
                 "Enumeration '{0}' has no literal of value {1}: the value cannot be written as text."},
    CatalogEntry{kFramework, "NoSuchProperty", "There is no property '{0}' in type '{1}'."},
    CatalogEntry{kFramework, "NoSuchType", "There is no type named '{0}'."},
    CatalogEntry{kFramework, "CannotCreateWithoutModel", "Cannot create an element without a model."},
    // Refusals of the runtime itself.
    CatalogEntry{kFramework, "ModelFrozen", "The model is frozen: it accepts no changes."},
    CatalogEntry{kFramework, "NoSuchOperation", "There is no operation '{0}'."},
    CatalogEntry{kFramework, "InvalidUuid", "'{0}' is not a valid uuid."},
    CatalogEntry{kFramework, "CannotNestPackageInItself", "Package '{0}' cannot be nested in itself."},
    CatalogEntry{kFramework, "CannotDeriveFromItself", "Class '{0}' cannot derive from itself."},
    CatalogEntry{kFramework, "CannotContainItself",
                 "Element '{0}' cannot be contained by '{1}': it is that element or one of its containers."},
    CatalogEntry{kFramework, "TransactionNotInnermost",
                 "Only the innermost open transaction can be committed; commit the transactions opened inside it first."},
    CatalogEntry{kFramework, "NoCollectionFactory", "Type '{0}' has no collection factory."},
    CatalogEntry{kFramework, "NoBuilderFactory", "Type '{0}' has no builder factory: it is abstract or not a class."},
    CatalogEntry{kFramework, "MissingChildBuilder", "The child builder given for '{0}' holds no builder."},
    CatalogEntry{kFramework, "IncompatibleChildBuilder", "The builder given for '{0}' makes elements of a class that property cannot hold."},
    CatalogEntry{kHostClass, "InvalidHandle", "The handle does not refer to a valid object."},
};

} // namespace

std::optional<std::string_view> find_message_pattern(std::string_view catalog, std::string_view id) noexcept
{
    for (const CatalogEntry& entry : kEntries) {
        if (entry.catalog == catalog && entry.id == id) {
            return entry.pattern;
        }
    }
    return std::nullopt;
}

} // namespace foundation::msg
