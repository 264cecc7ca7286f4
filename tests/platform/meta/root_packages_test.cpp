#include "scratch.hpp"

#include "qf0/meta/handle_cast.hpp"
#include "qf0/observe/recorder.hpp"

#include <boost/uuid/string_generator.hpp>

#include <algorithm>

namespace qf::zero::meta::test {
namespace {

bool isRoot(const Package& package)
{
    const std::vector<Package> roots = MetaRegistry::getInstance()->getRootPackages();
    return std::find(roots.begin(), roots.end(), package) != roots.end();
}

TEST(RootPackages, RegisteredRootMakesItsPackagesAndTypesFindableUntilUnregistered)
{
    RegistryScratch scratch;
    MetaRegistry& registry = scratch.registry();
    const Package root = scratch.rootWithPackage(u"urn:test:roots", u"pkg");
    const Package pkg = root.impl()->getSubpackages().front();
    const Class type = scratch.classIn(pkg, u"Thing");

    EXPECT_FALSE(registry.getType(u"pkg.Thing").getImpl());
    scratch.meta().registerRootPackage(root);
    EXPECT_TRUE(isRoot(root));
    EXPECT_EQ(registry.getPackage(u"urn:test:roots"), root);
    EXPECT_EQ(registry.getPackage(u"urn:test:roots/pkg"), pkg);
    EXPECT_EQ(registry.getType(u"pkg.Thing"), type);

    EXPECT_TRUE(registry.unregisterRootPackage(u"urn:test:roots"));
    EXPECT_FALSE(isRoot(root));
    EXPECT_FALSE(registry.getPackage(u"urn:test:roots").getImpl());
    EXPECT_FALSE(registry.getType(u"pkg.Thing").getImpl());
    EXPECT_FALSE(registry.unregisterRootPackage(u"urn:test:roots"));
    // Unregistering leaves the other roots alone.
    EXPECT_TRUE(isRoot(registry.getFrameworkPackage()));
    EXPECT_TRUE(registry.getType(u"Boolean"));
}

TEST(RootPackages, LaterRootOfTheSameUriReplacesTheEarlier)
{
    RegistryScratch scratch;
    const Package first = scratch.rootWithPackage(u"urn:test:same", u"a");
    const Package second = scratch.rootWithPackage(u"urn:test:same", u"b");
    scratch.meta().registerRootPackage(first);
    scratch.meta().registerRootPackage(second);
    scratch.meta().registerRootPackage(second);

    EXPECT_FALSE(isRoot(first));
    EXPECT_TRUE(isRoot(second));
    const std::vector<Package> roots = scratch.registry().getRootPackages();
    EXPECT_EQ(std::count(roots.begin(), roots.end(), second), 1);
    EXPECT_EQ(scratch.registry().getPackage(u"urn:test:same"), second);
}

TEST(RootPackages, RegistrationsAreUndoneWithTheBuildTransaction)
{
    const std::vector<Package> before = MetaRegistry::getInstance()->getRootPackages();
    {
        RegistryScratch scratch;
        const Package root = scratch.rootWithPackage(u"urn:test:undo", u"pkg");
        scratch.classIn(root.impl()->getSubpackages().front(), u"Thing");
        scratch.meta().registerRootPackage(root);
        scratch.meta().unregisterRootPackage(MetaRegistry::getFrameworkPackageUri());
        EXPECT_FALSE(scratch.registry().getType(u"Boolean").getImpl());
    }
    EXPECT_EQ(MetaRegistry::getInstance()->getRootPackages(), before);
    EXPECT_FALSE(MetaRegistry::getInstance()->getType(u"pkg.Thing").getImpl());
    EXPECT_TRUE(MetaRegistry::getInstance()->getType(u"Boolean"));
}

// A package of a fixed identity left from an earlier build is unregistered and destroyed
// with everything in it, so the same elements can be built again.
TEST(RootPackages, StaleRootIsReplacedByARebuildWithTheSameIdentities)
{
    const boost::uuids::uuid rootId = boost::uuids::string_generator()("4fcf4c86-1114-31cf-b745-cc992fa3edae");
    const std::string classId = "28f24b0f-59b7-352c-81a1-2f4cc5e8d278";
    RegistryScratch scratch;
    Model::Impl& model = *scratch.model().getImpl();
    auto build = [&] {
        Package root = Package::create(scratch.model(), rootId);
        root.impl()->setUri(u"urn:test:stale");
        Package pkg = scratch.meta().createPackage(u"pkg", u"urn:test:stale/pkg");
        pkg.impl()->setParentPackage(root);
        Class type = scratch.meta().createClass(u"Thing", "", false, classId);
        type.impl()->setOwningPackage(pkg);
        scratch.meta().registerRootPackage(root);
        return std::pair{root, type};
    };
    const auto [staleRoot, staleType] = build();

    const ModelElement found = model.findElement(rootId, 1);
    ASSERT_TRUE(found);
    {
        Transaction removal = model.beginTransaction(true);
        const Package package = handleCast<Package>(found);
        scratch.meta().unregisterRootPackage(package.impl()->getUri());
        found.getImpl()->destroy();
        removal.commit(boost::none);
    }
    EXPECT_FALSE(staleRoot);
    EXPECT_FALSE(staleType);
    EXPECT_FALSE(model.findElement(rootId, 1).getImpl());

    const auto [root, type] = build();
    EXPECT_EQ(model.findElement(rootId, 1), root);
    EXPECT_EQ(scratch.registry().getType(u"pkg.Thing"), type);
    EXPECT_EQ(scratch.registry().getPackage(u"urn:test:stale"), root);
}

TEST(ImportedPackageUris, ReplacementInsideOneBracketKeepsEachUriOnce)
{
    RegistryScratch scratch;
    const Package root = Package::create(scratch.model(), boost::uuids::uuid());
    ImportedPackageUris& uris = root.impl()->getImportedPackageURIsMutable();
    observe::ScopedRecorder recorder;
    {
        AbstractOwnedCollection::Operation operation(uris);
        uris.modifying();
        uris.assign({u"urn:a", u"urn:b", u"urn:a", u"urn:c"});
        operation.commit();
    }
    EXPECT_EQ(uris.values(), (std::vector<std::u16string>{u"urn:a", u"urn:b", u"urn:c"}));
    EXPECT_EQ(root.impl()->getImportedUris(), uris.values());
    EXPECT_TRUE(uris.isUnique());
    EXPECT_FALSE(uris.add(u"urn:b"));
    EXPECT_TRUE(uris.add(u"urn:d"));
    EXPECT_EQ(uris.size(), 4u);
    EXPECT_EQ(recorder->count(observe::EventKind::BracketOpened, &uris), 1u);
    EXPECT_EQ(recorder->count(observe::EventKind::Modifying, &uris), 1u);
    EXPECT_EQ(recorder->count(observe::EventKind::BracketCommitted, &uris), 1u);
    EXPECT_EQ(uris.getCollectionType(), scratch.registry().getPrimitiveType(u"String"));
}

TEST(ImportedPackageUris, ChangesAreUndoneWithTheTransaction)
{
    RegistryScratch scratch;
    const Package root = Package::create(scratch.model(), boost::uuids::uuid());
    ImportedPackageUris& uris = root.impl()->getImportedPackageURIsMutable();
    uris.assign({u"urn:a"});
    {
        Transaction inner = scratch.model().getImpl()->beginTransaction(true);
        uris.assign({u"urn:x", u"urn:y"});
        uris.add(u"urn:z");
    }
    // The nested transaction ended without commit: its own changes are undone.
    EXPECT_EQ(uris.values(), (std::vector<std::u16string>{u"urn:a"}));
}

} // namespace
} // namespace qf::zero::meta::test
