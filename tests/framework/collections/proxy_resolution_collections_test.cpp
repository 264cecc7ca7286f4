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
    c.resolveAll();
    EXPECT_TRUE(this->lists(there));
    EXPECT_FALSE(this->waits(toThere));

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
    EXPECT_EQ(rival.getImpl()->basicContainer(), nullptr);
}
