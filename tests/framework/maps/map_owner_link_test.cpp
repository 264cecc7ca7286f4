// A keyed collection clears a leaving entry's container link only while the link names its
// owner and once no other entry holds the element: an element that a raw add filed while
// another holder contains it keeps that holder, and an element the multimap's raw add files
// twice under its key keeps its container while one entry stays.
#include "fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

using namespace maps_fixture;

namespace {

// A keyed collection of an owner that reaches the container's iterators, which the typed
// erase members take; the owner's own inverse calls go to its own map, which these cases
// never reach.
template <class M>
class Probed : public M {
public:
    explicit Probed(ModelElement::Impl* owner)
        : M(ModelElement::CollectionPrivateTag{}, keyFunction<M>(), owner, Meta::get().entries.impl(), nullptr)
    {
    }
    auto first() { return this->elements.begin(); }
    auto last() { return this->elements.end(); }
};

using IntMap = Probed<MapOf<int>>;
using Multimap = Probed<IntMultimap>;

struct MapRemoval {
    const char* name;
    std::function<void(IntMap&, const Model&)> remove;
};

void PrintTo(const MapRemoval& r, std::ostream* os) { *os << r.name; }

class MapRemovalLinks : public ::testing::TestWithParam<MapRemoval> {
protected:
    Model model = Model::create();
    Holder<MapOf<int>> owner = Holder<MapOf<int>>::create(model);
    Holder<MapOf<int>> second = Holder<MapOf<int>>::create(model);
    IntMap map{owner.getImpl()};
    Entry<int> target = makeEntry<Entry<int>>(model, 1);
};

} // namespace

TEST_P(MapRemovalLinks, AnEntryAnotherHolderContainsKeepsItsContainer)
{
    entries(second).insert(target, RaiseOnCollision);
    map.basicAdd(target);
    ASSERT_EQ(map[1], target) << "the raw add filed the target";

    GetParam().remove(map, model);

    EXPECT_NE(map[1], target);
    EXPECT_EQ(target.impl()->basicContainer(), second.getImpl());
    EXPECT_EQ(target.impl()->containmentFeature(), Meta::get().entries);
}

TEST_P(MapRemovalLinks, AnEntryThisHolderContainsIsDetached)
{
    map.insert(target, RaiseOnCollision);

    GetParam().remove(map, model);

    EXPECT_NE(map[1], target);
    EXPECT_EQ(target.impl()->basicContainer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Removals, MapRemovalLinks,
    ::testing::Values(
        MapRemoval{"Erase", [](IntMap& m, const Model&) { m.erase(m.first()); }},
        MapRemoval{"EraseRange", [](IntMap& m, const Model&) { m.erase(m.first(), m.last()); }},
        MapRemoval{"GenericRemove", [](IntMap& m, const Model&) { m.getGenericInterface()->genericRemove(m[1]); }},
        MapRemoval{"GenericClear", [](IntMap& m, const Model&) { m.getGenericInterface()->genericClear(); }},
        MapRemoval{"ReplacedOnInsert",
                   [](IntMap& m, const Model& model) { m.insert(makeEntry<Entry<int>>(model, 1), ReplaceExisting); }}),
    [](const ::testing::TestParamInfo<MapRemoval>& param) { return std::string(param.param.name); });

TEST(MultimapRemovalLinks, AnElementFiledTwiceKeepsItsContainerUntilBothEntriesLeave)
{
    Model model = Model::create();
    Holder<IntMultimap> holder = Holder<IntMultimap>::create(model);
    Multimap multimap{holder.getImpl()};
    Entry<int> twice = makeEntry<Entry<int>>(model, 1);
    Entry<int> other = makeEntry<Entry<int>>(model, 1);
    multimap.insert(other);
    multimap.insert(twice);
    multimap.basicAdd(twice);
    ASSERT_EQ(multimap.getAllValues(), (std::vector<ModelElement>{other, twice, twice}));

    multimap.erase(std::next(multimap.first()));
    EXPECT_EQ(twice.impl()->basicContainer(), holder.getImpl()) << "one entry still files it";

    multimap.basicAdd(twice);
    multimap.erase(std::next(multimap.first()), multimap.last());
    EXPECT_EQ(multimap.getAllValues(), std::vector<ModelElement>{other});
    EXPECT_EQ(twice.impl()->basicContainer(), nullptr) << "both entries left";

    multimap.insert(twice);
    multimap.basicAdd(twice);
    multimap.erase(multimap.first(), std::next(multimap.first(), 2));
    EXPECT_EQ(multimap.getAllValues(), std::vector<ModelElement>{twice});
    EXPECT_EQ(twice.impl()->basicContainer(), holder.getImpl()) << "the entry after the run still files it";
    EXPECT_EQ(other.impl()->basicContainer(), nullptr);
}
