#include "scratch.hpp"

#include "qf0/model/freezer.hpp"

namespace qf::zero::meta::test {
namespace {

bool refusesTransactions(const Model& model)
{
    return frameworkErrorOf([&] { model.getImpl()->beginTransaction(true).commit(); }) == "ModelFrozen";
}

TEST(Freezer, RegistryModelIsFrozenExceptWhileAThawerLives)
{
    MetaRegistry* registry = MetaRegistry::getInstance();
    TestMetaPackage meta;
    std::lock_guard lock(registry->getMutex());
    ASSERT_TRUE(registry->getFreezer().isFrozen());
    EXPECT_TRUE(refusesTransactions(registry->getModel()));
    EXPECT_EQ(frameworkErrorOf([&] { meta.createClass(u"C", "", false, ""); }), "ModelFrozen");
    EXPECT_EQ(frameworkErrorOf([&] { Package::create(registry->getModel(), boost::uuids::uuid()); }), "ModelFrozen");
    // Registered meta objects cannot be changed while frozen.
    EXPECT_EQ(frameworkErrorOf([&] { registry->getType(u"Boolean").impl()->setName(u"Bool"); }), "ModelFrozen");
    EXPECT_EQ(registry->getType(u"Boolean").impl()->getName(), u"Boolean");

    {
        Model::Thawer outer = registry->getFreezer().thaw();
        {
            Model::Thawer inner = registry->getFreezer().thaw();
            EXPECT_FALSE(registry->getFreezer().isFrozen());
        }
        EXPECT_FALSE(registry->getFreezer().isFrozen()) << "the outer thawer still lives";
        EXPECT_FALSE(refusesTransactions(registry->getModel()));
        Model::Thawer moved = std::move(outer);
        EXPECT_FALSE(outer.isActive());
        EXPECT_TRUE(moved.isActive());
        EXPECT_FALSE(registry->getFreezer().isFrozen());
    }
    EXPECT_TRUE(registry->getFreezer().isFrozen());
    EXPECT_TRUE(refusesTransactions(registry->getModel()));
}

TEST(Freezer, FreezerOfAnyModelFreezesItForItsLifetime)
{
    const Model model = Model::create();
    {
        Model::Freezer freezer(model);
        EXPECT_TRUE(refusesTransactions(model));
        Model::Thawer thawer = freezer.thaw();
        EXPECT_FALSE(refusesTransactions(model));
        thawer = Model::Thawer();
        EXPECT_TRUE(refusesTransactions(model));
    }
    EXPECT_FALSE(refusesTransactions(model));
}

} // namespace
} // namespace qf::zero::meta::test
