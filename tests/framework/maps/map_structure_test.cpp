// Construction and destruction of element maps: what a new map holds, the references it
// takes and gives back, and what it leaves untouched when it goes.
#include "brackets.hpp"
#include "fixture.hpp"

#include "framework/values/exception.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace maps_fixture;

namespace {

using NoKeyFunctionError = foundation::core::except::Exception<qf0::messages::InvalidValue, std::exception, void>;

using IntMap = MapOf<int>;

// A map without an owner is enough here. The view must exist before anything has been inserted,
// and of the three kind queries only the map one may answer true.
TEST(ElementMapStructure, ANewMapIsEmptyWithAMapViewAndNoProxyTable)
{
    auto map = makeCollection<IntMap>(nullptr, Meta::get().entries);
    EXPECT_TRUE(map->empty());
    EXPECT_TRUE(map->getAllValues().empty());
    EXPECT_TRUE(map->getAllValuesAndProxies().empty());
    GenericCollectionInterface* view = map->getGenericInterface();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isMapInterface());
    EXPECT_FALSE(view->isSequenceInterface());
    EXPECT_FALSE(view->isMultimapInterface());
    EXPECT_EQ(view->genericSize(), 0u);
}

TEST(ElementMapStructure, HoldsOneReferenceOnItsPropertyForItsLifetime)
{
    // The property is shared by every test that uses this Meta, so the count is compared with its
    // value just before, not with a fixed number.
    const meta::Property& property = Meta::get().entries;
    const auto before = property.getImpl()->getRefCount();
    {
        // The inner scope ends the map before the last count is read; a reference not given back
        // would leave it at before + 1.
        auto map = makeCollection<IntMap>(nullptr, property);
        EXPECT_EQ(property.getImpl()->getRefCount(), before + 1);
    }
    EXPECT_EQ(property.getImpl()->getRefCount(), before);

    // A null property is accepted as well: there is nothing to count, and the map answers with a
    // null handle.
    auto withoutProperty = makeCollection<IntMap>(nullptr, meta::Property());
    EXPECT_FALSE(withoutProperty->getCollectionProperty());
}

TEST(ElementMapStructure, DestructionReleasesOneReferencePerEntryAndProxyAndDetachesNothing)
{
    Model model = Model::create();
    Holder<IntMap> holder = Holder<IntMap>::create(model);
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    Entry<int> b = makeEntry<Entry<int>>(model, 2);
    Entry<int> proxy = makeProxy<Entry<int>>(model, u"elsewhere");
    auto map = makeCollection<IntMap>(holder.getImpl(), Meta::get().entries);
    map->insert(a, RaiseOnCollision);
    map->insert(b, RaiseOnCollision);
    map->insert(proxy, RaiseOnCollision);
    // One handle is the local variable, the other the map's. A proxy waiting in the side table is
    // counted in the same way as a filed entry.
    ASSERT_EQ(handlesOn(a), 2);
    ASSERT_EQ(handlesOn(proxy), 2);

    // Recording starts after the inserts, so that their brackets do not count against the
    // destruction.
    observe::ScopedRecorder rec;
    // The holder outlives the map, so the container pointer compared below still points to a live
    // object.
    map.reset();
    EXPECT_EQ(handlesOn(a), 1);
    EXPECT_EQ(handlesOn(b), 1);
    EXPECT_EQ(handlesOn(proxy), 1);
    EXPECT_TRUE(a) << "entries live on while other handles hold them";
    EXPECT_EQ(a.impl()->basicContainer(), holder.getImpl()) << "destruction does not detach";
    EXPECT_TRUE(rec->events.empty()) << "destruction opens no bracket and announces nothing";
}

TEST(ElementMapStructure, DestroyingADetachedCopyLeavesTheLiveMapAndItsElementsAlone)
{
    Model model = Model::create();
    Holder<IntMap> holder = Holder<IntMap>::create(model);
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    entries(holder).insert(a, RaiseOnCollision);
    {
        // A null owner makes this a detached copy: it holds the elements but is not their
        // container.
        auto copy = makeCollection<IntMap>(nullptr, Meta::get().entries);
        ModelElement::Impl::_basicCopyValues(copy.get(), &entries(holder));
        EXPECT_EQ(copy->getAllValues().size(), 1u);
    }
    EXPECT_EQ(entries(holder).getAllValues(), std::vector<ModelElement>{a});
    EXPECT_EQ(a.impl()->basicContainer(), holder.getImpl());
    // The variable and the live map hold one handle each. A third would be one the copy kept, and
    // a count of 1 would mean the copy had released the live map's handle.
    EXPECT_EQ(handlesOn(a), 2);
}

TEST(ElementMapStructure, ClearingADetachedCopyLeavesTheLiveLinksAlone)
{
    Model model = Model::create();
    Holder<IntMap> holder = Holder<IntMap>::create(model);
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    entries(holder).insert(a, RaiseOnCollision);
    auto copy = makeCollection<IntMap>(nullptr, Meta::get().entries);
    ModelElement::Impl::_basicCopyValues(copy.get(), &entries(holder));
    // Clearing an owned collection unlinks its elements. This copy has no owner, so the links it
    // meets belong to someone else and must survive.
    copy->getGenericInterface()->genericClear();
    EXPECT_TRUE(copy->empty());
    EXPECT_EQ(a.impl()->basicContainer(), holder.getImpl()) << "the copy's elements are linked to the live owner";
}

TEST(ElementMapStructure, AnEmptyKeyFunctionIsAcceptedUntilTheFirstKeyedOperation)
{
    Model model = Model::create();
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    {
        // The constructor is called directly so that an empty key function can be passed.
        // Construction must succeed, since the function is needed only once a key has to be read.
        IntMap map(ModelElement::CollectionPrivateTag{}, IntMap::KeyFunction(), nullptr, nullptr, nullptr);
        EXPECT_THROW(map.insert(a, RaiseOnCollision), NoKeyFunctionError) << "a framework message, not std::bad_function_call";
        EXPECT_TRUE(map.empty());
    }
    // The map is gone by now, so a higher count would be a handle leaked by the insert that threw.
    EXPECT_EQ(handlesOn(a), 1) << "only the test's own handle";
}

} // namespace
