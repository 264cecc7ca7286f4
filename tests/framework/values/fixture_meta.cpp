#include "fixture_meta.hpp"

#include <stdexcept>
#include <utility>

#include "framework/values/value_type_meta.hpp"
#include "packages/common/meta_package_build.hpp"
#include "qf0/meta/structured_type.hpp"
#include "qf0/registry/meta_registry.hpp"

namespace values_fixture {
namespace {

struct LiteralRow {
    const char16_t* name;
    const char16_t* publicId;
};

struct EnumRow {
    const char16_t* name;
    std::vector<LiteralRow> literals;
};

const std::vector<EnumRow>& packageEnums()
{
    static const std::vector<EnumRow> rows = {
        {u"DataClass",
         {{u"Inherit", nullptr}, {u"Numeric", nullptr}, {u"Enum", nullptr}, {u"Bus", nullptr}, {u"Alias", nullptr},
          {u"String", nullptr}, {u"Pointer", nullptr}, {u"Custom", nullptr}, {u"Opaque", nullptr}, {u"Image", nullptr}}},
        {u"DenormalBehavior", {{u"DENORMAL_TYPE_DEFAULT", nullptr}, {u"DENORMAL_TYPE_DAZ", nullptr}, {u"DENORMAL_TYPE_FTZ", nullptr}}},
        {u"MessagePortType",
         {{u"MESSAGE_PORT_NA", nullptr}, {u"MESSAGE_PORT_SEND", nullptr}, {u"MESSAGE_PORT_RECEIVE", nullptr},
          {u"MESSAGE_PORT_TRIGGER", nullptr}, {u"MESSAGE_PORT_QUEUE", nullptr}}},
        {u"ModelWideEventType",
         {{u"Unspecified", nullptr}, {u"Initialize", nullptr}, {u"Terminate", nullptr}, {u"Reset", nullptr}, {u"ResetWithInit", nullptr}}},
        {u"QueuePriorityOrder", {{u"Q_PRIORITY_ASCENDING", nullptr}, {u"Q_PRIORITY_DESCENDING", nullptr}}},
        {u"QueueType", {{u"Q_TYPE_FIFO", nullptr}, {u"Q_TYPE_LIFO", nullptr}, {u"Q_TYPE_PRIORITY", nullptr}}},
        {u"SolverMode", {{u"SOLVER_MODE_SINGLETASKING", nullptr}, {u"SOLVER_MODE_MULTITASKING", nullptr}}},
        {u"cvSolverType", {{u"SOLVER_TYPE_VARIABLESTEP", nullptr}, {u"SOLVER_TYPE_FIXEDSTEP", nullptr}}},
    };
    return rows;
}

} // namespace

meta::PrimitiveType FixtureMeta::primitive(const char16_t* name)
{
    return meta::MetaRegistry::getInstance()->getPrimitiveType(name);
}

FixtureMeta& FixtureMeta::get()
{
    static FixtureMeta* const instance = new FixtureMeta(); // lives as long as the registry
    return *instance;
}

FixtureMeta::FixtureMeta()
{
    cv::platform_packages::buildMetaPackage(*this, [this] {
        root = createPackage(u"", u"https://schemas.qf0.example/tests/values");
        repo = createPackage(u"ZodovIroInfoRepo", u"https://schemas.qf0.example/tests/values/repo");
        fixture = createPackage(u"Fixture", u"https://schemas.qf0.example/tests/values/fixture");
        repo.impl()->setParentPackage(root);
        fixture.impl()->setParentPackage(root);

        auto field = [this](const meta::DataType& owner, const char16_t* name, const char16_t* typeName) {
            meta::Property property = createProperty(name, qf::zero::VALUE_SINGLE, false, "");
            property.impl()->setType(primitive(typeName));
            property.impl()->setOwningType(meta::StructuredType(owner));
            return property;
        };

        rateInfo = createDataType(u"RateInfo", "", "");
        rateInfo.impl()->setOwningPackage(repo);
        const std::array<std::pair<const char16_t*, const char16_t*>, 10> rateFields{{
            {u"period", u"Real"},
            {u"offset", u"Real"},
            {u"nonFcnCallPartitionName", u"String"},
            {u"clockedByExternalRuntimeEvent", u"Boolean"},
            {u"taskedExplicitly", u"Boolean"},
            {u"rateIdx", u"Integer"},
            {u"priority", u"Integer"},
            {u"compiled", u"Boolean"},
            {u"needAbsoluteTime", u"Boolean"},
            {u"isEmpty", u"Boolean"},
        }};
        for (std::size_t i = 0; i < rateFields.size(); ++i) {
            rateInfoFields[i] = field(rateInfo, rateFields[i].first, rateFields[i].second);
        }

        servicePortKey = createDataType(u"ServicePortKey", "", "");
        servicePortKey.impl()->setOwningPackage(repo);
        const std::array<std::pair<const char16_t*, const char16_t*>, 4> keyFields{{
            {u"portIdx", u"Integer"},
            {u"portType", u"String"},
            {u"blockPath", u"String"},
            {u"startElemIdx", u"Integer"},
        }};
        for (std::size_t i = 0; i < keyFields.size(); ++i) {
            servicePortKeyFields[i] = field(servicePortKey, keyFields[i].first, keyFields[i].second);
        }

        auto makeEnum = [this](const meta::Package& package, const EnumRow& row) {
            EnumFixture made;
            made.type = createEnum(row.name, "");
            made.type.impl()->setOwningPackage(package);
            made.type.impl()->setUnderlyingType(primitive(u"Integer"));
            for (std::size_t value = 0; value < row.literals.size(); ++value) {
                meta::EnumLiteral literal = createEnumLiteral(row.literals[value].name, static_cast<std::int32_t>(value), "");
                if (row.literals[value].publicId) {
                    literal.impl()->setPublicIdentifier(row.literals[value].publicId);
                }
                literal.impl()->setParentEnum(made.type);
                made.literals.push_back(literal);
            }
            meta::MetaRegistry::getInstance()->registerType(made.type, nullptr);
            return made;
        };
        for (std::size_t i = 0; i < packageEnums().size(); ++i) {
            enums[i] = makeEnum(repo, packageEnums()[i]);
        }
        color = makeEnum(fixture, EnumRow{u"Color", {{u"Red", u"rd"}, {u"Green", nullptr}, {u"Blue", u"bl"}}});

        loose = createDataType(u"Loose", "", "");
        loose.impl()->setOwningPackage(fixture);

        shape = createClass(u"Shape", "", false, "");
        shape.impl()->setOwningPackage(fixture);
        circle = createClass(u"Circle", "", false, "");
        circle.impl()->setOwningPackage(fixture);
        circle.impl()->setSuperclass(shape);
        note = createClass(u"Note", "", false, "");
        note.impl()->setOwningPackage(fixture);

        auto classProperty = [this](const char16_t* name, qf::zero::ValueFlags flags, const meta::Type& type) {
            meta::Property property = createProperty(name, flags, false, "");
            property.impl()->setType(type);
            property.impl()->setOwningType(meta::StructuredType(note));
            return property;
        };
        noteText = classProperty(u"text", qf::zero::VALUE_SINGLE, primitive(u"String"));
        optionalCount = classProperty(u"optionalCount", qf::zero::VALUE_OPTIONAL, primitive(u"Integer"));
        requiredCount = classProperty(u"requiredCount", qf::zero::VALUE_SINGLE, primitive(u"Integer"));
        optionalFlag = classProperty(u"optionalFlag", qf::zero::VALUE_OPTIONAL, primitive(u"Boolean"));
        optionalWide = classProperty(u"optionalWide", qf::zero::VALUE_OPTIONAL, primitive(u"UInteger64"));
        shapeReference = classProperty(u"shape", qf::zero::VALUE_SINGLE, shape);
        realProperty = classProperty(u"real", qf::zero::VALUE_SINGLE, primitive(u"Real"));
        stdStringProperty = classProperty(u"narrow", qf::zero::VALUE_SINGLE, primitive(u"StdString"));
        kyArrayProperty = classProperty(u"array", qf::zero::VALUE_SINGLE, primitive(u"KyArray"));
        uint64Property = classProperty(u"wide", qf::zero::VALUE_SINGLE, primitive(u"UInteger64"));
        booleanProperty = classProperty(u"flag", qf::zero::VALUE_SINGLE, primitive(u"Boolean"));
        rateInfoProperty = classProperty(u"rate", qf::zero::VALUE_SINGLE, rateInfo);
        strayPeriod = classProperty(u"period", qf::zero::VALUE_SINGLE, primitive(u"Real"));
        return root;
    });
}

const EnumFixture& FixtureMeta::enumNamed(const std::u16string& name) const
{
    for (const EnumFixture& e : enums) {
        if (e.type.impl()->getName() == name) {
            return e;
        }
    }
    if (color.type.impl()->getName() == name) {
        return color;
    }
    throw std::invalid_argument("no fixture enumeration of that name");
}

} // namespace values_fixture

// The serializers read the value types' handles from the fixture instead of the meta package.
namespace {

const qf::zero::meta::Property& fixtureRateInfoProperty(std::size_t field)
{
    return values_fixture::FixtureMeta::get().rateInfoFields.at(field);
}

const qf::zero::meta::Property& fixtureServicePortKeyProperty(std::size_t field)
{
    return values_fixture::FixtureMeta::get().servicePortKeyFields.at(field);
}

const ZodovIroInfoRepo::value_type_meta::Handles fixtureHandles{
    [] () -> const qf::zero::meta::DataType& { return values_fixture::FixtureMeta::get().rateInfo; },
    &fixtureRateInfoProperty,
    [] () -> const qf::zero::meta::DataType& { return values_fixture::FixtureMeta::get().servicePortKey; },
    &fixtureServicePortKeyProperty,
};

[[maybe_unused]] const bool fixtureHandlesInstalled = (ZodovIroInfoRepo::value_type_meta::install(&fixtureHandles), true);

} // namespace
