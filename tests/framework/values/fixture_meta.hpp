#pragma once
// A stand-in of the package's meta package for these tests: "ZodovIroInfoRepo" with the two
// value types and the eight enumerations registered under their qualified names, plus a
// package "Fixture" with a small class tree, an enumeration with public identifiers and a
// few properties to build values from. Built once, in the meta registry, as meta packages are.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "qf0/meta/class.hpp"
#include "qf0/meta/data_type.hpp"
#include "qf0/meta/enum.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/registry/abstract_meta_package.hpp"

namespace values_fixture {

namespace meta = qf::zero::meta;

struct EnumFixture {
    meta::Enum type;
    std::vector<meta::EnumLiteral> literals; // value order
};

class FixtureMeta : public meta::AbstractMetaPackage {
public:
    static FixtureMeta& get();

    meta::Package root;
    meta::Package repo;    // "ZodovIroInfoRepo"
    meta::Package fixture; // "Fixture"

    meta::DataType rateInfo;
    std::array<meta::Property, 10> rateInfoFields;
    meta::DataType servicePortKey;
    std::array<meta::Property, 4> servicePortKeyFields;

    // In the package's order: DataClass, DenormalBehavior, MessagePortType, ModelWideEventType,
    // QueuePriorityOrder, QueueType, SolverMode, cvSolverType.
    std::array<EnumFixture, 8> enums;

    // "Fixture.Shape" <- "Fixture.Circle"; "Fixture.Note" unrelated.
    meta::Class shape;
    meta::Class circle;
    meta::Class note;
    // "Fixture.Color": "Red" 0 (public id "rd"), "Green" 1 (no public id), "Blue" 2 (public id "bl").
    EnumFixture color;
    // "Fixture.Loose": a data type no serializer is registered for.
    meta::DataType loose;
    // A property of a class, not of any value type.
    meta::Property noteText;         // String, single
    meta::Property optionalCount;    // Integer, optional (flags 0)
    meta::Property requiredCount;    // Integer, single (flags 1)
    meta::Property optionalFlag;     // Boolean, optional
    meta::Property optionalWide;     // UInteger64, optional
    meta::Property shapeReference;   // Fixture.Shape, single
    meta::Property realProperty;     // Real
    meta::Property stdStringProperty;// StdString
    meta::Property kyArrayProperty;  // KyArray
    meta::Property uint64Property;   // UInteger64
    meta::Property booleanProperty;  // Boolean
    meta::Property rateInfoProperty; // ZodovIroInfoRepo.RateInfo
    meta::Property strayPeriod;      // Real, named "period" like the RateInfo field

    const EnumFixture& enumNamed(const std::u16string& name) const;
    static meta::PrimitiveType primitive(const char16_t* name);

private:
    FixtureMeta();
};

} // namespace values_fixture
