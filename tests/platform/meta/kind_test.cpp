#include "scratch.hpp"

#include "packages/ci/meta_package_ci.hpp"
#include "packages/ci/model.hpp"
#include "packages/cvexec_mm_sto/client_data_registry.hpp"
#include "packages/cvexec_mm_sto/meta_package_cvexec_mm_sto.hpp"
#include "packages/cvtp_mm/meta_package_cvtp_mm.hpp"
#include "packages/mm_tree_node_datamodel/meta_package_mm_tree_node_datamodel.hpp"
#include "qf0/meta/handle_cast.hpp"

#include <functional>

namespace qf::zero::meta::test {
namespace {

using Sto = cvexec::mm::MetaPackageCvexec_mm_sto;

void forEachType(const Package& package, const std::function<void(const Type&)>& visit)
{
    for (const Type& type : package.impl()->getTypes()) {
        visit(type);
    }
    for (const Package& nested : package.impl()->getSubpackages()) {
        forEachType(nested, visit);
    }
}

TEST(KindTest, ClassOfOnePackageIsAKindOfTheBasesItTakesFromAnother)
{
    const Sto& sto = *Sto::getInstance();
    RegistryScratch scratch;
    const Package root = scratch.rootWithPackage(u"urn:test:kind", u"mine");
    const Package mine = root.impl()->getSubpackages().front();
    const Class clock = scratch.classIn(mine, u"Clock", handleCast<Class>(scratch.registry().getType(u"sto.ClientClockNamedData")));
    const Class event = scratch.classIn(mine, u"Event", clock);

    const struct {
        Type other;
        bool expected;
    } rows[] = {
        {event, true},
        {clock, true},
        {sto.clientClockNamedData, true},
        {sto.clientClockData, true},
        {ModelElement::metaClass(), true},
        {sto.clientTaskHierarchyElementNamedData, false},
        {sto.clientClockNamedDataSet, false},
        {cv::ci::Model::metaClass(), false},
        {scratch.registry().getPrimitiveType(u"Integer"), false},
        {Type(), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(event.impl()->isKindOf(row.other), row.expected)
            << (row.other.getImpl() ? std::string(row.other.impl()->getName().begin(), row.other.impl()->getName().end()) : "empty");
    }
    EXPECT_FALSE(sto.clientClockNamedData.impl()->isKindOf(event));
    EXPECT_FALSE(clock.impl()->isKindOf(event));
}

TEST(KindTest, EveryRegisteredClassConformsToTheRootClassAndNoDataTypeDoes)
{
    MetaPackageCvtp_mm::getInstance();
    cv::qfzero::MetaPackageMm_tree_node_datamodel::getInstance();
    cv::MetaPackageCi::getInstance();
    Sto::getInstance();
    int classes = 0;
    int dataTypes = 0;
    for (const Package& root : MetaRegistry::getInstance()->getRootPackages()) {
        forEachType(root, [&](const Type& type) {
            const bool isClass = handleCast<Class>(type).getImpl() != nullptr;
            (isClass ? classes : dataTypes) += 1;
            EXPECT_EQ(type.impl()->isKindOf(ModelElement::metaClass()), isClass);
            EXPECT_EQ(type.impl()->getMetaClass().impl()->isKindOf(Class::metaClass()), isClass);
        });
    }
    EXPECT_GT(classes, 0);
    EXPECT_GT(dataTypes, 0);
}

TEST(KindTest, ElementsOfImportedClassesAnswerWithTheirRegisteredClass)
{
    // Imported types are known once their package has been asked for.
    cv::MetaPackageCi::getInstance();
    Sto::getInstance();
    const Model model = Model::create();
    const cv::ci::Model ciModel = cv::ci::Model::create(model);
    const cvexec::mm::sto::ClientDataRegistry data = cvexec::mm::sto::ClientDataRegistry::create(model);

    EXPECT_EQ(&ciModel.getImpl()->getMetaClass(), &cv::ci::Model::metaClass());
    EXPECT_EQ(ciModel.getImpl()->getMetaClass(), MetaRegistry::getInstance()->getType(u"ci.Model"));
    EXPECT_EQ(data.getImpl()->getMetaClass(), MetaRegistry::getInstance()->getType(u"sto.ClientDataRegistry"));
    EXPECT_TRUE(ciModel.getImpl()->getMetaClass().impl()->isKindOf(ModelElement::metaClass()));
    EXPECT_FALSE(ciModel.getImpl()->getMetaClass().impl()->isKindOf(data.getImpl()->getMetaClass()));
    EXPECT_EQ(model.getImpl()->findElement(ciModel.getImpl()->getUuid()), ciModel);
}

TEST(KindTest, SuperclassMustBeAClassThatDoesNotDeriveFromTheSubclass)
{
    RegistryScratch scratch;
    const Package root = scratch.rootWithPackage(u"urn:test:kind2", u"mine");
    const Package mine = root.impl()->getSubpackages().front();
    const Class base = scratch.classIn(mine, u"Base");
    const Class derived = scratch.classIn(mine, u"Derived", base);
    const DataType record = scratch.meta().createDataType(u"Record", "", "");

    // A handle that claims to be a class but holds a data type, as a look-up taken over
    // unchecked would give.
    Class mislabelled;
    static_cast<ModelElement&>(mislabelled) = record;
    EXPECT_EQ(frameworkErrorOf([&] { derived.impl()->setSuperclass(mislabelled); }), "CannotCastIncompatibleTypes");
    EXPECT_EQ(frameworkErrorOf([&] { base.impl()->setSuperclass(derived); }), "CannotDeriveFromItself");
    EXPECT_EQ(frameworkErrorOf([&] { base.impl()->setSuperclass(base); }), "CannotDeriveFromItself");
    EXPECT_EQ(derived.impl()->getSuperclass(), base);

    // An empty supertype leaves none, and the class still conforms to the root class.
    derived.impl()->setSuperclass(Class());
    EXPECT_TRUE(derived.impl()->getSupertypes().empty());
    EXPECT_FALSE(derived.impl()->isKindOf(base));
    EXPECT_TRUE(derived.impl()->isKindOf(ModelElement::metaClass()));
}

} // namespace
} // namespace qf::zero::meta::test
