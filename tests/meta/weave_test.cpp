// What weaving leaves in the registry, read back from it and compared with the figures of
// the description: the package nesting, owning packages, supertypes, registrations and
// names, every property's owner, type, key and qualification, and the enumerations'
// literals, underlying type and serializers.
#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "framework/values/rate_info_datatype_serializer.hpp"
#include "framework/values/service_port_key_datatype_serializer.hpp"
#include "meta/package_figures.hpp"
#include "qf0/meta/handle_cast.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/registry/property_serializer_registry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace qf::zero;
using Meta = MetaPackageCv_zodoviro_info;
namespace figures = ZodovIroInfoRepo::package_figures;

namespace {

constexpr const char* kNativePrefix = "ZodovIroInfoRepo::";
constexpr const char* kHostPrefix = "Corvel.ZodovIroerence.internal.compileInfo.";

std::string narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

bool isPrimitive(const ModelElement& e) { return dynamic_cast<const meta::PrimitiveType::Impl*>(e.getImpl()); }

// The package's own types (classes, value types, enumerations) in member order, which is
// the order they are woven in.
std::vector<meta::Type> packageTypes(const Meta& mp)
{
    std::vector<meta::Type> types;
    for (std::size_t i = 0; i < Meta::MEMBER_COUNT; ++i) {
        const ModelElement& e = mp.member(i);
        if (!isPrimitive(e) && dynamic_cast<const meta::Type::Impl*>(e.getImpl())) {
            types.push_back(meta::handleCast<meta::Type>(e));
        }
    }
    return types;
}

std::vector<meta::Class> packageClasses(const Meta& mp)
{
    std::vector<meta::Class> classes;
    for (const meta::Type& type : packageTypes(mp)) {
        if (meta::Class c = meta::handleCast<meta::Class>(type)) {
            classes.push_back(c);
        }
    }
    return classes;
}

bool holds(const std::vector<ModelElement>& list, const ModelElement& e)
{
    return std::find(list.begin(), list.end(), e) != list.end();
}

} // namespace

TEST(Weave, PackageIsNestedInTheRootAndOwnsEveryTypeInWeaveOrder)
{
    const Meta* mp = Meta::getInstance();
    const auto& nested = mp->rootPackage.impl()->getSubpackages();
    EXPECT_EQ(static_cast<std::size_t>(std::count(nested.begin(), nested.end(), mp->package_ZodovIroInfoRepo)),
              figures::kWeaveSetParentPackage);
    EXPECT_EQ(mp->package_ZodovIroInfoRepo.impl()->getParentPackage(), mp->rootPackage);

    const std::vector<meta::Type> types = packageTypes(*mp);
    const std::size_t owned = static_cast<std::size_t>(std::count_if(types.begin(), types.end(), [&](const meta::Type& t) {
        return t.impl()->getOwningPackage() == mp->package_ZodovIroInfoRepo;
    }));
    EXPECT_EQ(owned, figures::kWeaveSetOwningPackage);
    EXPECT_TRUE(mp->rootPackage.impl()->getTypes().empty()) << "no type belongs to the root package itself";
    // The package lists its types in the order they joined it: weave order, enumerations
    // last and the lower-case cvSolverType after SolverMode.
    EXPECT_EQ(mp->package_ZodovIroInfoRepo.impl()->getTypes(), types);
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types.back(), mp->enum_cvSolverType);
    EXPECT_EQ(types[types.size() - 2], mp->enum_SolverMode);
}

TEST(Weave, EveryClassHasTheSupertypeOfItsRow)
{
    const Meta* mp = Meta::getInstance();
    const auto* registry = meta::MetaRegistry::getInstance();
    std::size_t withSuper = 0, modelElement = 0, inPackage = 0, byName = 0;
    for (const meta::Class& c : packageClasses(*mp)) {
        const meta::Class super = c.impl()->getSuperclass();
        ASSERT_TRUE(super) << narrow(c.impl()->getName());
        EXPECT_EQ(c.impl()->getSupertypes().size(), 1u) << narrow(c.impl()->getName());
        ++withSuper;
        if (super == ModelElement::metaClass()) {
            ++modelElement;
        } else if (super.impl()->getOwningPackage() == mp->package_ZodovIroInfoRepo) {
            ++inPackage;
        } else {
            ++byName;
        }
    }
    EXPECT_EQ(withSuper, figures::kWeaveSetSuperclass);
    EXPECT_EQ(modelElement, figures::kWeaveSuperclassModelElement);
    EXPECT_EQ(inPackage, figures::kWeaveSuperclassPackage);
    EXPECT_EQ(byName, figures::kWeaveSuperclassByName);

    // A supertype woven after its subclass, and the two found by name.
    EXPECT_EQ(mp->class_AUTOSARInportInfo.impl()->getSuperclass(), mp->class_AUTOSARPortInfo);
    EXPECT_EQ(mp->class_AUTOSAROutportInfo.impl()->getSuperclass(), mp->class_AUTOSARPortInfo);
    EXPECT_EQ(mp->class_CvtpEventData.impl()->getSuperclass(), mp->class_CvtpClockData);
    EXPECT_EQ(mp->class_CvtpClockData.impl()->getSuperclass(), registry->getType(u"sto.ClientClockNamedData"));
    EXPECT_EQ(mp->class_CvtpTaskHierarchyElementData.impl()->getSuperclass(),
              registry->getType(u"sto.ClientTaskHierarchyElementNamedData"));
    EXPECT_EQ(mp->class_CvtpTaskData.impl()->getSuperclass(), mp->class_CvtpTaskHierarchyElementData);
}

TEST(Weave, EveryTypeIsRegisteredUnderItsQualifiedNativeAndHostNames)
{
    const Meta* mp = Meta::getInstance();
    const auto* registry = meta::MetaRegistry::getInstance();
    std::size_t registered = 0, named = 0, primitiveFactories = 0, bothFactories = 0, collectionOnly = 0;
    for (const meta::Type& type : packageTypes(*mp)) {
        const std::string name = narrow(type.impl()->getName());
        SCOPED_TRACE(name);
        registered += registry->isTypeRegistered(type);
        EXPECT_EQ(registry->getType(u"ZodovIroInfoRepo." + type.impl()->getName()), type);
        if (const auto names = registry->getTypeNames(type)) {
            EXPECT_EQ(names->nativeName, kNativePrefix + name);
            EXPECT_EQ(names->hostClassName, kHostPrefix + name);
            EXPECT_EQ(names->thirdName, "");
            EXPECT_EQ(type.impl()->getNativeName(), kNativePrefix + name);
            EXPECT_STREQ(type.impl()->getHostClassName(), (kHostPrefix + name).c_str());
            ++named;
        }
        const meta::Class c = meta::handleCast<meta::Class>(type);
        if (!c) {
            // Enumerations and value types: their collections of plain values, no builder.
            primitiveFactories += registry->getCollectionFactory(type) != nullptr;
            EXPECT_EQ(registry->getBuilderFactory(type), nullptr);
        } else {
            const bool collection = registry->getCollectionFactory(type) != nullptr;
            const bool builder = registry->getBuilderFactory(type) != nullptr;
            EXPECT_TRUE(collection) << "every element class has a collection factory";
            EXPECT_EQ(builder, !c.impl()->isAbstract()) << "exactly the concrete classes have a builder factory";
            bothFactories += collection && builder;
            collectionOnly += collection && !builder;
        }
    }
    EXPECT_EQ(bothFactories, figures::kWeaveRegisterTypeWithBuilder);
    EXPECT_EQ(collectionOnly, figures::kClasses - figures::kWeaveRegisterTypeWithBuilder);
    EXPECT_EQ(registered, figures::kWeaveRegisterType);
    EXPECT_EQ(named, figures::kWeaveRegisterTypeNames);
    EXPECT_EQ(primitiveFactories, figures::kEnums + figures::kValueTypes);
    const auto names = registry->getTypeNames(mp->class_FennicAutoEnumInfo);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->nativeName, "ZodovIroInfoRepo::FennicAutoEnumInfo");
    EXPECT_EQ(names->hostClassName, "Corvel.ZodovIroerence.internal.compileInfo.FennicAutoEnumInfo");
}

TEST(Weave, EveryPropertyIsOwnedTypedKeyedAndQualifiedAsTheDescriptionSays)
{
    const Meta* mp = Meta::getInstance();
    const auto* registry = meta::MetaRegistry::getInstance();
    std::size_t keyed = 0, notUnique = 0, rows = 0;
    for (const figures::ExpectedProperty& row : figures::kExpectedProperties) {
        ++rows;
        const meta::Property property = meta::handleCast<meta::Property>(mp->member(row.position));
        ASSERT_TRUE(property) << "member " << row.position;
        const meta::Property::Impl* p = property.impl();
        SCOPED_TRACE(narrow(p->getName()));

        const ModelElement& owner = mp->member(row.owner);
        EXPECT_EQ(p->getOwningType(), owner);
        const meta::StructuredType owning = p->getOwningType();
        if (const meta::Class::Impl* c = owning.classImpl()) {
            EXPECT_TRUE(holds(c->getOwnedProperties(), property));
        } else {
            ASSERT_NE(owning.dataTypeImpl(), nullptr);
            EXPECT_TRUE(holds(owning.dataTypeImpl()->getFields(), property));
        }

        const meta::Type& type = p->getType();
        ASSERT_TRUE(type);
        EXPECT_EQ(type.impl()->getQualifiedName(), row.type);
        EXPECT_EQ(type, registry->getType(row.type)) << "the type is the registry's own object of that name";

        if (row.key == figures::kNoKey) {
            EXPECT_FALSE(p->getQualifiedBy().getImpl());
        } else {
            ++keyed;
            const meta::Property key = meta::handleCast<meta::Property>(p->getQualifiedBy());
            EXPECT_EQ(key, mp->member(row.key));
            ASSERT_TRUE(key);
            EXPECT_EQ(key.impl()->getOwningType(), type) << "a key is a property of the element type";
        }
        EXPECT_EQ(p->isQualificationUnique(), row.qualificationUnique);
        notUnique += !p->isQualificationUnique();
    }
    EXPECT_EQ(rows, figures::kWeavePropertySetOwningType);
    EXPECT_EQ(rows, figures::kWeavePropertySetType);
    EXPECT_EQ(keyed, figures::kWeaveSetQualifiedBy);
    EXPECT_EQ(notUnique, figures::kWeaveQualificationNotUnique);
    EXPECT_FALSE(mp->prop_ZodovIroInfoRoot_unionTsContainedTs.impl()->isQualificationUnique());

    // The host-array properties are typed by the very primitive the meta package holds.
    EXPECT_EQ(mp->prop_ArgumentValue_value.impl()->getType(), mp->primitive_KyArray);
    EXPECT_EQ(mp->prop_SFcnParameter_parameter.impl()->getType(), mp->primitive_KyArray);
    // An inherited property stays with the class that declares it.
    EXPECT_FALSE(holds(mp->class_AUTOSARInportInfo.impl()->getOwnedProperties(), mp->prop_AUTOSARPortInfo_PortName));
    EXPECT_TRUE(mp->class_CompIOServicePort.impl()->getOwnedProperties().empty());
    // The two keyed containments that share their element type share its key.
    EXPECT_EQ(mp->prop_CompFunction_variantFunctionNetEMVCE.impl()->getQualifiedBy(),
              mp->prop_VariantCallerNetEMVCE_variantFunctionNetEMVCE.impl()->getQualifiedBy());
}

TEST(Weave, EveryPropertyOfTheMetaPackageHasItsRow)
{
    const Meta* mp = Meta::getInstance();
    std::size_t properties = 0;
    for (std::size_t i = 0; i < Meta::MEMBER_COUNT; ++i) {
        properties += dynamic_cast<const meta::Property::Impl*>(mp->member(i).getImpl()) != nullptr;
    }
    EXPECT_EQ(properties, std::size(figures::kExpectedProperties));
    EXPECT_EQ(properties, figures::kProperties);
}

TEST(Weave, EnumerationsAreIntegersOwningTheirLiteralsInValueOrder)
{
    const Meta* mp = Meta::getInstance();
    const meta::PrimitiveType integer = meta::MetaRegistry::getInstance()->getPrimitiveType(u"Integer");
    std::size_t enums = 0, parents = 0;
    meta::Enum current;
    std::vector<meta::EnumLiteral> literals;
    auto finish = [&] {
        if (current) {
            EXPECT_EQ(current.impl()->getOrderedLiterals(), literals) << narrow(current.impl()->getName());
        }
        literals.clear();
    };
    for (std::size_t i = 0; i < Meta::MEMBER_COUNT; ++i) {
        if (const meta::Enum e = meta::handleCast<meta::Enum>(mp->member(i))) {
            finish();
            current = e;
            ++enums;
            EXPECT_EQ(e.impl()->getOwningPackage(), mp->package_ZodovIroInfoRepo);
            EXPECT_EQ(e.impl()->getUnderlyingType(), integer);
        } else if (const meta::EnumLiteral literal = meta::handleCast<meta::EnumLiteral>(mp->member(i))) {
            ASSERT_TRUE(current);
            parents += literal.impl()->getParentEnum() == current;
            EXPECT_EQ(literal.impl()->getValue(), static_cast<std::int32_t>(literals.size()));
            literals.push_back(literal);
        }
    }
    finish();
    EXPECT_EQ(enums, figures::kWeaveSetUnderlyingType);
    EXPECT_EQ(parents, figures::kWeaveSetParentEnum);
}

TEST(Weave, EnumerationsHaveThreeTextFormsAndValueTypesADatatypeSerializer)
{
    const Meta* mp = Meta::getInstance();
    const auto* serializers = meta::PropertySerializerRegistry::getInstance();
    std::size_t propertySerializers = 0, datatypeSerializers = 0;
    for (const meta::Type& type : packageTypes(*mp)) {
        SCOPED_TRACE(narrow(type.impl()->getName()));
        const std::vector<std::string> keys = serializers->getPropertySerializerKeys(type);
        propertySerializers += keys.size();
        datatypeSerializers += serializers->getDatatypeSerializer(type) != nullptr;
        if (::qf::zero::internal::isEnumType(type)) {
            EXPECT_EQ(keys, (std::vector<std::string>{"", "ID", "PublicID"}));
            EXPECT_EQ(serializers->getDatatypeSerializer(type), nullptr);
        } else {
            EXPECT_TRUE(keys.empty());
        }
    }
    EXPECT_EQ(propertySerializers, figures::kWeavePropertySerializers);
    EXPECT_EQ(datatypeSerializers, figures::kWeaveDatatypeSerializers);
    EXPECT_NE(dynamic_cast<const ZodovIroInfoRepo::RateInfoDatatypeSerializer*>(
                  serializers->getDatatypeSerializer(mp->type_RateInfo)),
              nullptr);
    EXPECT_NE(dynamic_cast<const ZodovIroInfoRepo::ServicePortKeyDatatypeSerializer*>(
                  serializers->getDatatypeSerializer(mp->type_ServicePortKey)),
              nullptr);
}
