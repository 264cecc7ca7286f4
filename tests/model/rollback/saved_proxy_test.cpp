// A sequence saved while its one member was a proxy, then read (which puts the element the
// proxy stands for in its place) and left as it was: the committed changes do not list it.
#include "record_walk.hpp"
#include "../committed_changes.hpp"

#include "framework/element/builder_operations.hpp"
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/element/changes.hpp"
#include "qf0/model/transaction.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace rollback_test {
namespace {

using qf::zero::ElementSequence;
using qf::zero::Transaction;
using model_test::listedAsChanged;

MetaPackageCv_zodoviro_info& pkg() { return *MetaPackageCv_zodoviro_info::getInstance(); }

// Owner's sequence `p` of Item holds a proxy of a loose Made; inside one transaction an
// element is added and taken out again (the sequence is saved holding the proxy), and the
// proxy's position is read, which resolves it in place.
template <class Owner, class Item, class Made>
void expectAResolvedSavedProxyIsNoChange(const meta::Property& p)
{
    const Model model = Model::create();
    const Owner owner = Owner::create(model);
    const Made target = Made::create(model);
    const Item proxy(static_cast<const typename Item::Impl*>(
        cv::element::createProxy<Made>(model, target.getImpl()->getPersistentProxyId(true)).getImpl()));
    const Value live = owner.getImpl()->getPropertyValue(p, Tag::IN_MEMORY_ONLY);
    auto& sequence = *static_cast<ElementSequence<Item>*>(static_cast<qf::zero::AbstractOwnedCollection*>(live.getCell()));
    {
        Transaction t = model.getImpl()->beginTransaction(false);
        sequence.push_back(proxy);
        t.commit();
    }
    Transaction t = model.getImpl()->beginTransaction(false);
    sequence.push_back(Item(static_cast<const typename Item::Impl*>(Made::create(model).getImpl())));
    sequence.erase(sequence.begin() + 1);
    ASSERT_EQ(static_cast<Item>(sequence[0]).getImpl(), target.getImpl()) << "the read resolved the proxy";
    t.commit();
    EXPECT_FALSE(listedAsChanged(model, owner, p));
    EXPECT_EQ(target.getImpl()->basicContainer(), owner.getImpl());
}

TEST(SavedSequence, OneProxyResolvedToTheElementHeldNowIsNoChange)
{
    struct Case {
        const char* owner;
        std::function<void()> run;
    };
    const std::vector<Case> cases{
        {"InterfaceParameterInfo.blockArguments",
         [] { expectAResolvedSavedProxyIsNoChange<InterfaceParameterInfo, InterfaceParameter, BuiltinParameter>(pkg().prop_InterfaceParameterInfo_blockArguments); }},
        {"MessageInformation.inputQueues",
         [] { expectAResolvedSavedProxyIsNoChange<MessageInformation, InputQueue, InputQueue>(pkg().prop_MessageInformation_inputQueues); }},
        {"ZodovIroInfoRoot.zeroCrossingInfo",
         [] { expectAResolvedSavedProxyIsNoChange<ZodovIroInfoRoot, ZeroCrossingInfo, ZeroCrossingInfo>(pkg().prop_ZodovIroInfoRoot_zeroCrossingInfo); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        c.run();
    }
}

} // namespace
} // namespace rollback_test
