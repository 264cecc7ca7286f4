#include "meta/meta_package_cv_zodoviro_info.hpp"

#include "meta/package_facts.hpp"
#include "meta/package_figures.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <boost/uuid/uuid_io.hpp>
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

using namespace qf::zero;
using Meta = MetaPackageCv_zodoviro_info;

namespace {

std::u16string nameOf(const ModelElement& e)
{
    return static_cast<const meta::NamedElement::Impl*>(e.getImpl())->getName();
}

} // namespace

TEST(MetaPackage, InstantiationCountsAreWhatTheRegistryHolds)
{
    const Meta* mp = Meta::getInstance();
    std::size_t classes = 0, dataTypes = 0, properties = 0, ordered = 0, unique = 0, derived = 0, defaults = 0,
                emptyDefaults = 0, indexed = 0, composite = 0, operations = 0, arguments = 0, enums = 0, literals = 0,
                primitives = 0, abstract = 0;
    std::set<boost::uuids::uuid> uuids;
    for (std::size_t i = 0; i < Meta::MEMBER_COUNT; ++i) {
        const ModelElement::Impl* e = mp->member(i).getImpl();
        ASSERT_NE(e, nullptr) << "member " << i;
        if (dynamic_cast<const meta::PrimitiveType::Impl*>(e)) {
            ++primitives;
            continue;
        }
        uuids.insert(e->getUuid());
        if (auto* p = dynamic_cast<const meta::Property::Impl*>(e)) {
            ++properties;
            ordered += p->isOrdered();
            unique += p->isUnique();
            derived += p->isDerived();
            defaults += p->hasDefaultValue();
            emptyDefaults += p->hasDefaultValue() && !p->getDefaultValue();
            indexed += p->getIndex() > 0;
            composite += p->isComposite();
        } else if (auto* c = dynamic_cast<const meta::Class::Impl*>(e)) {
            ++classes;
            abstract += c->isAbstract();
        } else if (dynamic_cast<const meta::Enum::Impl*>(e)) {
            ++enums;
        } else if (dynamic_cast<const meta::DataType::Impl*>(e)) {
            ++dataTypes;
        } else if (dynamic_cast<const meta::Operation::Impl*>(e)) {
            ++operations;
        } else if (dynamic_cast<const meta::Argument::Impl*>(e)) {
            ++arguments;
        } else if (dynamic_cast<const meta::EnumLiteral::Impl*>(e)) {
            ++literals;
        }
    }
    namespace figures = ZodovIroInfoRepo::package_figures;
    EXPECT_EQ(classes, figures::kClasses);
    EXPECT_EQ(abstract, figures::kAbstractClasses);
    EXPECT_EQ(dataTypes, figures::kValueTypes);
    EXPECT_EQ(properties, figures::kProperties);
    EXPECT_EQ(ordered, figures::kOrderedProperties);
    EXPECT_EQ(unique, figures::kUniqueProperties);
    EXPECT_EQ(derived, figures::kDerivedProperties);
    EXPECT_EQ(defaults, figures::kPropertiesWithDefault);
    EXPECT_EQ(emptyDefaults, figures::kPropertiesWithEmptyDefault);
    EXPECT_EQ(indexed, figures::kIndexedProperties);
    EXPECT_EQ(composite, figures::kCompositeProperties);
    EXPECT_EQ(operations, figures::kOperations);
    EXPECT_EQ(arguments, figures::kArguments);
    EXPECT_EQ(enums, figures::kEnums);
    EXPECT_EQ(literals, figures::kLiterals);
    EXPECT_EQ(primitives, figures::kPrimitiveMembers);
    EXPECT_EQ(uuids.size(), Meta::MEMBER_COUNT - 3) << "every created element has a uuid of its own";
}

TEST(MetaPackage, MembersStandInCreationOrderAndAreTheRegistrysObjects)
{
    const Meta* mp = Meta::getInstance();
    namespace figures = ZodovIroInfoRepo::package_figures;
    ASSERT_EQ(Meta::MEMBER_COUNT, figures::kMembers);
    for (const auto& row : figures::kExpectedMembers) {
        EXPECT_EQ(nameOf(mp->member(row.position)), row.name) << "member " << row.position;
    }
    EXPECT_TRUE(dynamic_cast<const meta::EnumLiteral::Impl*>(mp->member(Meta::MEMBER_COUNT - 1).getImpl()));
    EXPECT_THROW(mp->member(Meta::MEMBER_COUNT), std::out_of_range);

    EXPECT_EQ(mp->member(2), mp->class_AUTOSARInportInfo);
    EXPECT_EQ(boost::uuids::to_string(mp->class_AUTOSARInportInfo.getImpl()->getUuid()), "28f24b0f-59b7-352c-81a1-2f4cc5e8d278");
    EXPECT_EQ(boost::uuids::to_string(mp->prop_AUTOSARInportInfo_IsErrorStatus.getImpl()->getUuid()),
              "2db9fd5c-6926-35d4-a58f-894dee017c1b");
    EXPECT_EQ(boost::uuids::to_string(mp->enum_DataClass.getImpl()->getUuid()), "5805ef92-f1d8-3ae5-a768-71e530f0522e");

    const auto* registry = meta::MetaRegistry::getInstance();
    const Model::Impl& model = *registry->getModel().getImpl();
    EXPECT_EQ(model.findElement(mp->prop_AUTOSARInportInfo_IsErrorStatus.getImpl()->getUuid()),
              mp->prop_AUTOSARInportInfo_IsErrorStatus);
    EXPECT_EQ(registry->getType(u"ZodovIroInfoRepo.RateInfo"), mp->type_RateInfo);
    EXPECT_EQ(registry->getType(u"ZodovIroInfoRepo.DataClass"), mp->enum_DataClass);
    EXPECT_EQ(registry->getPrimitiveType(u"StdString"), mp->primitive_StdString);
}

TEST(MetaPackage, PropertyEntriesCarryTheirFlags)
{
    const Meta* mp = Meta::getInstance();
    const auto* isErrorStatus = mp->prop_AUTOSARInportInfo_IsErrorStatus.impl();
    EXPECT_FALSE(isErrorStatus->isComposite());
    EXPECT_TRUE(isErrorStatus->isOrdered());
    EXPECT_TRUE(isErrorStatus->isUnique());
    EXPECT_TRUE(isErrorStatus->getDefaultValue() == std::u16string(u"false"));
    EXPECT_EQ(isErrorStatus->getIndex(), 3u);

    const auto* entries = mp->prop_ArgumentValueMap_entries.impl();
    EXPECT_FALSE(entries->isOrdered());
    EXPECT_FALSE(entries->isUnique());
    EXPECT_FALSE(entries->hasDefaultValue());
    EXPECT_EQ(entries->getIndex(), 1u);

    const auto* rateInfo = mp->prop_RootIOPortInformation_rateInfo.impl();
    EXPECT_TRUE(rateInfo->isDerived());
    EXPECT_EQ(rateInfo->getIndex(), 0u) << "a derived property gets no index";

    for (const meta::Property* field : {&mp->field_RateInfo_period, &mp->field_ServicePortKey_portIdx}) {
        EXPECT_TRUE(field->impl()->hasDefaultValue());
        EXPECT_EQ(field->impl()->getIndex(), 0u);
    }
}

TEST(MetaPackage, TypesAreWovenIntoThePackage)
{
    const Meta* mp = Meta::getInstance();
    EXPECT_EQ(mp->class_AUTOSARInportInfo.impl()->getQualifiedName(), u"ZodovIroInfoRepo.AUTOSARInportInfo");
    EXPECT_TRUE(mp->class_AUTOSARInportInfo.impl()->isKindOf(mp->class_AUTOSARPortInfo));
    EXPECT_TRUE(mp->class_AUTOSARInportInfo.impl()->isKindOf(ModelElement::metaClass()));
    EXPECT_FALSE(mp->class_AUTOSARPortInfo.impl()->isKindOf(mp->class_AUTOSARInportInfo));
    const meta::Type clock = meta::MetaRegistry::getInstance()->getType(u"sto.ClientClockNamedData");
    ASSERT_TRUE(clock);
    EXPECT_TRUE(mp->class_CvtpEventData.impl()->isKindOf(clock));
    const auto names = meta::MetaRegistry::getInstance()->getTypeNames(mp->enum_cvSolverType);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->nativeName, "ZodovIroInfoRepo::cvSolverType");
    EXPECT_EQ(names->hostClassName, "Corvel.ZodovIroerence.internal.compileInfo.cvSolverType");
    EXPECT_EQ(names->thirdName, "");
}

TEST(MetaPackage, RootPackageIsRegisteredWithItsImports)
{
    const Meta* mp = Meta::getInstance();
    const auto* root = mp->rootPackage.impl();
    EXPECT_EQ(boost::uuids::to_string(root->getUuid()), ZodovIroInfoRepo::package_facts::kRootPackageUuidText);
    EXPECT_EQ(root->getName(), u"");
    EXPECT_EQ(root->getUri(), Meta::schemaUri());
    EXPECT_EQ(Meta::schemaUri(), ZodovIroInfoRepo::package_facts::kSchemaUri);
    EXPECT_NE(Meta::schemaUri().find(u"/qf0/cv_zodoviro_info/"), std::u16string::npos);
    const auto& imported = root->getImportedPackageURIs();
    ASSERT_EQ(imported.size(), 5u);
    EXPECT_EQ(std::vector<std::u16string>(imported.begin(), imported.end()), ZodovIroInfoRepo::package_facts::importedPackageUris());
    EXPECT_EQ(imported[2], meta::MetaRegistry::getFrameworkPackageUri());
    EXPECT_NE(imported[0].find(u"/qf0/cvtp_mm/"), std::u16string::npos);
    EXPECT_NE(imported[1].find(u"/qf0/mm_tree_node_datamodel/"), std::u16string::npos);
    EXPECT_NE(imported[3].find(u"/qf0/ci/19700101"), std::u16string::npos);
    EXPECT_NE(imported[4].find(u"/qf0/cvexec_mm_sto/"), std::u16string::npos);
    EXPECT_EQ(meta::MetaRegistry::getInstance()->getPackage(Meta::schemaUri()), mp->rootPackage);

    const auto* package = mp->package_ZodovIroInfoRepo.impl();
    EXPECT_EQ(package->getName(), u"ZodovIroInfoRepo");
    EXPECT_EQ(package->getUri(), Meta::schemaUri() + u"/ZodovIroInfoRepo");
}

TEST(MetaPackage, ConcurrentFirstCallsConstructOnce)
{
    std::vector<const Meta*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = Meta::getInstance(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (const Meta* p : seen) {
        EXPECT_EQ(p, seen[0]);
    }
}
