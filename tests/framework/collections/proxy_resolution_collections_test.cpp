// The resolution members as the concrete collections inherit them: an unordered set, an
// element map and the multimap, each filing resolved elements through its own resolveAdd.
#include "resolution_fixture.hpp"

#include "framework/maps/element_map.hpp"
#include "framework/maps/element_multimap.hpp"
#include "framework/sets/unordered_element_set.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace resolution_fixture;

namespace {

int keyOf(Item::Impl* item) { return item->getKey(); }

struct SetKind {
    using Collection = UnorderedElementSet<Item>;
    static constexpr bool refusesTakenKey = false;
    static std::unique_ptr<Collection> make(ModelElement::Impl* owner)
    {
        return std::make_unique<Collection>(owner, Meta::get().items, nullptr);
    }
};

struct MapKind {
    using Collection = ElementMap<int, Item>;
    static constexpr bool refusesTakenKey = true;
    static std::unique_ptr<Collection> make(ModelElement::Impl* owner)
    {
        return std::make_unique<Collection>(ModelElement::CollectionPrivateTag{}, keyOf, owner, Meta::get().items.impl(),
                                            nullptr);
    }
};

struct MultimapKind {
    using Collection = ElementMultimap<int, Item>;
    static constexpr bool refusesTakenKey = false;
    static std::unique_ptr<Collection> make(ModelElement::Impl* owner)
    {
        return std::make_unique<Collection>(ModelElement::CollectionPrivateTag{}, keyOf, owner, Meta::get().items.impl(),
                                            nullptr);
    }
};

template <class Kind>
class ConcreteResolution : public ::testing::Test, protected Scene {
protected:
    std::unique_ptr<typename Kind::Collection> collection = Kind::make(owner.getImpl());

    bool lists(const ModelElement& element) const
    {
        const std::vector<ModelElement> values = collection->getAllValues();
        return std::find(values.begin(), values.end(), element) != values.end();
    }
    bool waits(const ModelElement& proxy) const
    {
        const std::vector<ModelElement> all = collection->getAllValuesAndProxies();
        return std::find(all.begin(), all.end(), proxy) != all.end();
    }
};

using ConcreteKinds = ::testing::Types<SetKind, MapKind, MultimapKind>;
TYPED_TEST_SUITE(ConcreteResolution, ConcreteKinds);

} // namespace

TYPED_TEST(ConcreteResolution, EachMemberFilesThroughTheCollectionsOwnRule)
{
    auto& c = *this->collection;
    const Item here = makeItem(this->model, 2);
    const Item there = makeItem(this->peer, 3);
    const Item toHere = this->proxyFor(here);
    const Item toThere = this->proxyFor(there, kPeer);
    c.addProxy(toHere);
    c.addProxy(toThere);

    c.resolveLocal();
    EXPECT_TRUE(this->lists(here));
    EXPECT_TRUE(this->waits(toThere));
    // Filed by the full pass, but an element of another model gets no container link here.
    c.resolveAll();
    EXPECT_TRUE(this->lists(there));
    EXPECT_FALSE(this->waits(toThere));
    EXPECT_EQ(there.getImpl()->basicContainer(), nullptr);

    const Item later = makeItem(this->model, 4);
    c.addProxy(this->proxyFor(later));
    c.replaceProxy(later, 0);
    EXPECT_TRUE(this->lists(later));
    EXPECT_EQ(later.getImpl()->basicContainer(), this->owner.getImpl());

    // Another element under the key `here` was filed with.
    const Item rival = makeItem(this->model, 2);
    const Item toRival = this->proxyFor(rival);
    c.addProxy(toRival);
    EXPECT_EQ(c.basicContainsProxyTo(rival), !TypeParam::refusesTakenKey);
    EXPECT_EQ(this->waits(toRival), TypeParam::refusesTakenKey);
    EXPECT_EQ(this->lists(rival), !TypeParam::refusesTakenKey);
    EXPECT_EQ(rival.getImpl()->basicContainer(), TypeParam::refusesTakenKey ? nullptr : this->owner.getImpl());
}

namespace {

// The ways a collection resolves a proxy: in place (the two passes, the lookup) or by
// replacing it.
template <class Collection>
struct Path {
    const char* name;
    void (*resolve)(Collection&, const Item& target);
    bool replaces;
};

template <class Collection>
const Path<Collection> kPaths[] = {
    {"resolveLocal", [](Collection& c, const Item&) { c.resolveLocal(); }, false},
    {"resolveAll", [](Collection& c, const Item&) { c.resolveAll(); }, false},
    {"basicContainsProxyTo", [](Collection& c, const Item& target) { c.basicContainsProxyTo(target); }, false},
    {"replaceProxy", [](Collection& c, const Item& target) { c.replaceProxy(target, 0); }, true},
};

} // namespace

// Replacing the proxy moves the child, as an insert does (the holders' own tests show it:
// the owners here have no collection to take it out of).
TYPED_TEST(ConcreteResolution, AProxyOfAChildAnotherOwnerContainsStaysAProxy)
{
    for (const auto& path : kPaths<typename TypeParam::Collection>) {
        if (path.replaces) {
            continue;
        }
        SCOPED_TRACE(path.name);
        this->collection = TypeParam::make(this->owner.getImpl());
        auto& c = *this->collection;
        const Item second = makeItem(this->model, 50);
        const Item target = makeItem(this->model, 1);
        target.getImpl()->basicSetContainer(second.getImpl(), Meta::get().items, ModelElement::Impl::NO_INDEX);
        const Item proxy = this->proxyFor(target);
        c.addProxy(proxy);

        path.resolve(c, target);
        EXPECT_TRUE(this->waits(proxy));
        EXPECT_FALSE(this->lists(target));
        EXPECT_EQ(target.getImpl()->basicContainer(), second.getImpl());
    }
}

TYPED_TEST(ConcreteResolution, AChildNothingContainsIsContainedByTheOwnerOnceFiled)
{
    for (const auto& path : kPaths<typename TypeParam::Collection>) {
        SCOPED_TRACE(path.name);
        this->collection = TypeParam::make(this->owner.getImpl());
        auto& c = *this->collection;
        const Item target = makeItem(this->model, 1);
        c.addProxy(this->proxyFor(target));

        path.resolve(c, target);
        EXPECT_TRUE(this->lists(target));
        EXPECT_EQ(target.getImpl()->basicContainer(), this->owner.getImpl());
        EXPECT_EQ(target.getImpl()->containmentFeature(), Meta::get().items);
    }
}

TYPED_TEST(ConcreteResolution, AMapWhoseKeyIsTakenLeavesTheChildUncontained)
{
    if constexpr (TypeParam::refusesTakenKey) {
        for (const auto& path : kPaths<typename TypeParam::Collection>) {
            SCOPED_TRACE(path.name);
            this->collection = TypeParam::make(this->owner.getImpl());
            auto& c = *this->collection;
            c.insert(makeItem(this->model, 1), RaiseOnCollision);
            const Item target = makeItem(this->model, 1);
            const Item proxy = this->proxyFor(target);
            c.addProxy(proxy);

            path.resolve(c, target);
            EXPECT_TRUE(this->waits(proxy));
            EXPECT_EQ(target.getImpl()->basicContainer(), nullptr);
        }
    }
}

TYPED_TEST(ConcreteResolution, AProxyOfTheOwnerOrOfItsContainerStaysAProxy)
{
    const Item outer = makeItem(this->model, 7);
    this->owner.getImpl()->basicSetContainer(outer.getImpl(), Meta::get().items, ModelElement::Impl::NO_INDEX);
    for (const auto& path : kPaths<typename TypeParam::Collection>) {
        if (path.replaces) {
            continue; // replacing refuses the cycle with an error of the tree's own
        }
        for (const Item& target : {this->owner, outer}) {
            SCOPED_TRACE(path.name);
            this->collection = TypeParam::make(this->owner.getImpl());
            auto& c = *this->collection;
            const Item proxy = this->proxyFor(target);
            c.addProxy(proxy);

            path.resolve(c, target);
            EXPECT_TRUE(this->waits(proxy));
            EXPECT_TRUE(c.getAllValues().empty());
        }
    }
    EXPECT_EQ(this->owner.getImpl()->basicContainer(), outer.getImpl());
    EXPECT_EQ(outer.getImpl()->basicContainer(), nullptr);
}

TYPED_TEST(ConcreteResolution, AProxyOfAnElementTheCollectionHoldsStaysAProxy)
{
    for (const auto& path : kPaths<typename TypeParam::Collection>) {
        SCOPED_TRACE(path.name);
        this->collection = TypeParam::make(this->owner.getImpl());
        auto& c = *this->collection;
        const Item target = makeItem(this->model, 1);
        c.getGenericInterface()->genericAdd(target);
        const Item proxy = this->proxyFor(target);
        c.addProxy(proxy);

        path.resolve(c, target);
        EXPECT_EQ(c.getAllValues(), std::vector<ModelElement>{target});
        EXPECT_EQ(c.getGenericInterface()->genericSize(), 1u);
        EXPECT_TRUE(this->waits(proxy));
        EXPECT_EQ(target.getImpl()->basicContainer(), this->owner.getImpl());
    }
}
