// A child destroyed with its owner, whose handle is kept: once the owner has let go of it, it
// names no container, so that reading its container after the owner's last handle has gone
// reaches nothing freed. An abandoned destruction brings the link back with the child.
#include "containment_kinds.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rollback_test {
namespace {

TEST(DestroyedChild, NamesNoContainerOnceItsOwnerHasLetItGo)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        for (const bool inTransaction : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (inTransaction ? ", in a transaction" : ""));
            const Model model = Model::create();
            const ModelElement child = kind.child(model);
            {
                const ModelElement owner = kind.owner(model);
                hold(kind, owner, child);
                if (inTransaction) {
                    qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
                    owner.getImpl()->destroy();
                    t.commit();
                } else {
                    owner.getImpl()->destroy();
                }
                ASSERT_FALSE(child);
                EXPECT_TRUE(heldBy(kind, owner).empty());
            }
            EXPECT_EQ(child.getImpl()->container().getImpl(), nullptr);
            EXPECT_EQ(child.getImpl()->basicContainer(), nullptr);
        }
    }
}

TEST(DestroyedChild, AnAbandonedDestructionBringsTheContainerLinkBack)
{
    for (const ContainmentKind& kind : containmentKinds()) {
        SCOPED_TRACE(kind.name);
        const Model model = Model::create();
        const ModelElement owner = kind.owner(model);
        const ModelElement child = kind.child(model);
        hold(kind, owner, child);
        {
            qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
            owner.getImpl()->destroy();
            ASSERT_FALSE(child);
            EXPECT_EQ(child.getImpl()->basicContainer(), nullptr);
        }
        ASSERT_TRUE(child);
        EXPECT_EQ(child.getImpl()->basicContainer(), owner.getImpl());
        EXPECT_EQ(child.getImpl()->containmentFeature(), *kind.property);
        EXPECT_EQ(heldBy(kind, owner), std::vector<const ModelElement::Impl*>{child.getImpl()});
    }
}

} // namespace
} // namespace rollback_test
