#include "scratch.hpp"

#include "packages/ci/meta_package_ci.hpp"
#include "packages/ci/model.hpp"
#include "packages/cvexec_mm_sto/client_data_registry.hpp"
#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"
#include "packages/cvtp_mm/meta_package_cvtp_mm.hpp"
#include "packages/mm_tree_node_datamodel/meta_package_mm_tree_node_datamodel.hpp"
#include "qf0/meta/handle_cast.hpp"
#include "qf0/registry/missing_type.hpp"

namespace qf::zero::meta::test {
namespace {

class PrimitiveTypes : public ::testing::TestWithParam<const char16_t*> {};

TEST_P(PrimitiveTypes, AreOneObjectUnderTheirBareNameThroughEveryLookup)
{
    MetaRegistry* registry = MetaRegistry::getInstance();
    const PrimitiveType primitive = registry->getPrimitiveType(GetParam());
    ASSERT_TRUE(primitive);
    EXPECT_EQ(primitive.impl()->getName(), GetParam());
    EXPECT_EQ(primitive.impl()->getQualifiedName(), GetParam());
    EXPECT_EQ(registry->getType(GetParam()), primitive);
    EXPECT_EQ(internal::getPrimitiveTypeFromMetaRegistry(GetParam()), primitive);
    EXPECT_EQ(primitive.impl()->getOwningPackage(), registry->getFrameworkPackage());
}

INSTANTIATE_TEST_SUITE_P(Standard, PrimitiveTypes,
                         ::testing::Values(u"Boolean", u"Integer", u"UnlimitedNatural", u"UInteger64", u"Real", u"String",
                                           u"StdString", u"KyArray"),
                         [](const ::testing::TestParamInfo<const char16_t*>& row) {
                             const std::u16string name = row.param;
                             return std::string(name.begin(), name.end());
                         });

TEST(RegistryLookup, UnknownNamesGiveEmptyHandles)
{
    MetaRegistry* registry = MetaRegistry::getInstance();
    for (const char16_t* name : {u"", u"boolean", u"Boolean ", u"NoSuchType", u"ZodovIroInfoRepo.Nothing", u".Boolean"}) {
        EXPECT_FALSE(registry->getType(name).getImpl()) << std::string(name, name + std::char_traits<char16_t>::length(name));
        EXPECT_FALSE(registry->getPrimitiveType(name).getImpl());
    }
    EXPECT_FALSE(internal::getPrimitiveTypeFromMetaRegistry(nullptr).getImpl());
    // "Model" is a framework type, but no primitive.
    EXPECT_TRUE(handleCast<DataType>(registry->getType(u"Model")));
    EXPECT_FALSE(registry->getPrimitiveType(u"Model").getImpl());
}

TEST(RegistryLookup, ImportedTypesGoByPackageAndTypeName)
{
    MetaPackageCvtp_mm::getInstance();
    cv::qfzero::MetaPackageMm_tree_node_datamodel::getInstance();
    cv::MetaPackageCi::getInstance();
    cvexec::mm::MetaPackageCvexec_mm_sto::getInstance();
    MetaRegistry* registry = MetaRegistry::getInstance();

    const struct {
        const char16_t* name;
        Type expected;
    } rows[] = {
        {u"ci.Model", cv::ci::Model::metaClass()},
        {u"sto.ClientDataRegistry", cvexec::mm::sto::ClientDataRegistry::metaClass()},
        {u"sto.ClientClockNamedData", cvexec::mm::MetaPackageCvexec_mm_sto::getInstance()->clientClockNamedData},
        {u"sto.ClientTaskHierarchyElementNamedData",
         cvexec::mm::MetaPackageCvexec_mm_sto::getInstance()->clientTaskHierarchyElementNamedData},
        {u"cvtp.mm.core.EventScope", MetaPackageCvtp_mm::getInstance()->eventScope},
        {u"nativeTypes.DataTypeTablePtr", cv::qfzero::MetaPackageMm_tree_node_datamodel::getInstance()->dataTypeTablePtr},
        {u"nativeTypes.CvBlockPtr", cv::qfzero::MetaPackageMm_tree_node_datamodel::getInstance()->cvBlockPtr},
    };
    for (const auto& row : rows) {
        const Type found = registry->getType(row.name);
        ASSERT_TRUE(found) << std::string(row.name, row.name + std::char_traits<char16_t>::length(row.name));
        EXPECT_EQ(found, row.expected);
        EXPECT_EQ(found.impl()->getQualifiedName(), row.name);
    }
    EXPECT_TRUE(::qf::zero::internal::isEnumType(registry->getType(u"cvtp.mm.core.EventScope")));
    EXPECT_STREQ(cv::ci::Model::metaClass().impl()->getHostClassName(), "cv.ci.Model");
}

TEST(RegistryLookup, HiddenTypeIsUnknownByNameUntilTheHookGoes)
{
    cvexec::mm::MetaPackageCvexec_mm_sto::getInstance();
    MetaRegistry* registry = MetaRegistry::getInstance();
    const Type clock = registry->getType(u"sto.ClientClockNamedData");
    ASSERT_TRUE(clock);
    {
        test_hooks::ScopedMissingType missing(u"sto.ClientClockNamedData");
        EXPECT_EQ(missing.hidden(), clock);
        EXPECT_FALSE(registry->getType(u"sto.ClientClockNamedData").getImpl());
        EXPECT_TRUE(registry->getType(u"sto.ClientDataRegistry")) << "only that one name is hidden";
        test_hooks::ScopedMissingType again(u"sto.ClientClockNamedData");
        EXPECT_FALSE(again.hidden().getImpl()) << "a hidden name is unknown to a second hook";
    }
    EXPECT_EQ(registry->getType(u"sto.ClientClockNamedData"), clock);
}

TEST(RegistryLookup, ImportedPackagesGoByTheirSchemaUri)
{
    MetaRegistry* registry = MetaRegistry::getInstance();
    const struct {
        std::u16string uri;
        Package expected;
    } rows[] = {
        {MetaPackageCvtp_mm::schemaUri(), MetaPackageCvtp_mm::getInstance()->rootPackage},
        {MetaPackageCvtp_mm::schemaUri() + u"/cvtp/mm/core", MetaPackageCvtp_mm::getInstance()->corePackage},
        {cv::MetaPackageCi::schemaUri(), cv::MetaPackageCi::getInstance()->rootPackage},
        {cv::qfzero::MetaPackageMm_tree_node_datamodel::schemaUri(), cv::qfzero::MetaPackageMm_tree_node_datamodel::getInstance()->rootPackage},
        {cvexec::mm::MetaPackageCvexec_mm_sto::schemaUri() + u"/sto", cvexec::mm::MetaPackageCvexec_mm_sto::getInstance()->stoPackage},
        {MetaRegistry::getFrameworkPackageUri(), registry->getFrameworkPackage()},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(row.expected);
        EXPECT_EQ(registry->getPackage(row.uri), row.expected);
    }
    EXPECT_FALSE(registry->getPackage(u"https://schemas.qf0.example/none").getImpl());
}

TEST(RegistryLookup, RegisteredTypeGoesByItsQualifiedNameUntilTheBuildIsUndone)
{
    MetaRegistry* registry = MetaRegistry::getInstance();
    {
        RegistryScratch scratch;
        const Package root = scratch.rootWithPackage(u"urn:test:lookup", u"outer");
        Package inner = scratch.meta().createPackage(u"inner", u"urn:test:lookup/outer/inner");
        inner.impl()->setParentPackage(root.impl()->getSubpackages().front());
        const Class type = scratch.classIn(inner, u"Thing");
        registry->registerType(type, nullptr);

        EXPECT_EQ(type.impl()->getQualifiedName(), u"outer.inner.Thing");
        EXPECT_EQ(registry->getType(u"outer.inner.Thing"), type);
        EXPECT_FALSE(registry->getType(u"inner.Thing").getImpl());
    }
    EXPECT_FALSE(registry->getType(u"outer.inner.Thing").getImpl());
    EXPECT_FALSE(registry->getPackage(u"urn:test:lookup").getImpl());
}

} // namespace
} // namespace qf::zero::meta::test
