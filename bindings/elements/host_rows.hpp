#pragma once
// The rows a generated element host class is made of: one per host member, in the host's
// order, naming the member, its kind and the position of its property among the class's own
// properties in the meta package. One walker in host_rows.cpp defines every class from its
// rows, so a class's source holds only data and needs none of the package's C++ types, nor
// the meta package's.
#include <cstddef>
#include <cstdint>

namespace boost::uuids {
struct uuid;
}
namespace kobj {
class COSPackage;
}
namespace qf::zero {
class Model;
class ModelElement;
namespace meta {
class Class;
}
} // namespace qf::zero

namespace tvi::element_host {

enum class HostKind : std::uint8_t {
    Constructor, // the class's constructor (no property)
    Value,       // a single value or child, read and written through reflection
    HostArray,   // a held host array, through the marshaler of its type
    Collection,  // a many-valued property, read-only: its live collection
    CreateInto,  // makes a child and puts it into the containment property
};

// Row flags.
inline constexpr std::uint8_t kMapKey = 1;   // maps file entries by it: a NaN is refused first
inline constexpr std::uint8_t kDerived = 2;  // derived: the host's write brings a transaction
inline constexpr std::uint8_t kOptional = 4; // an optional scalar: empty is none

// Makes an element of a class that registered no builder (another package's).
using PlainCreate = qf::zero::ModelElement (*)(const qf::zero::Model& model, const boost::uuids::uuid& uuid);
using MetaClassOf = const qf::zero::meta::Class& (*)();

struct HostRow {
    const char* member;
    HostKind kind;
    std::uint8_t flags;
    std::uint16_t property; // own property position; unused for the constructor
    PlainCreate create;     // createInto of a child without a builder; else null
};

struct HostClassRows {
    const char* shortName;
    const char* hostName;
    bool isAbstract;
    std::uint32_t type;           // position of the class among the package's types
    std::int32_t base;            // position of the base class of the package; -1 for none
    const char16_t* importedBase; // qualified name of a base of another package; else null
    MetaClassOf metaClass;        // the target of "StaticMetaClass"
    const HostRow* rows;
    std::size_t count;
};

// The class at `type` among the package's types: what a row's "StaticMetaClass" answers.
const qf::zero::meta::Class& classAt(std::uint32_t type);

// Hands the host package the class info of the class, defined from its rows on first use.
void registerElementClass(kobj::COSPackage* package, const HostClassRows& rows);

} // namespace tvi::element_host
