// Every item type the package's attributes and factories hold: items go out of a sequence
// and a set as Values of their meta type and come back in unchanged.
#include "fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace primitives_fixture;

namespace {

// Two distinct items of each type, the second out of the first's order, so that a set has
// to sort them.
template <class E>
struct Samples;
// In ascending order false comes before true, so the set has to swap the two.
template <>
struct Samples<bool> {
    static std::vector<bool> get() { return {true, false}; }
};
template <>
struct Samples<int> {
    // The negative item shows whether the sign survives the way through a Value.
    static std::vector<int> get() { return {7, -5}; }
};
template <>
struct Samples<unsigned int> {
    // The first item is above 2147483647, the largest 32-bit signed int, so a detour through int
    // would not give it back by value.
    static std::vector<unsigned int> get() { return {4000000000u, 1u}; }
};
template <>
struct Samples<unsigned long> {
    // The first item needs more than 32 bits: cut down to 32 it would be 0.
    static std::vector<unsigned long> get() { return {1UL << 40, 3UL}; }
};
template <>
struct Samples<std::string> {
    // The text holds a two-byte UTF-8 character after the z, so the string is three bytes long and
    // must come back byte for byte.
    static std::vector<std::string> get() { return {"z\xC3\xA9", "a"}; }
};
template <>
struct Samples<std::u16string> {
    // The first item is code unit 233 and Z is 90, so the set must put Z first.
    static std::vector<std::u16string> get() { return {u"\u00e9", u"Z"}; }
};
template <>
struct Samples<repo::RateInfo> {
    static std::vector<repo::RateInfo> get()
    {
        // One record with fields set and one left at its defaults: a field lost on the way would
        // make the first differ from its sample.
        repo::RateInfo slow;
        slow.setPeriod(1.0).setNonFcnCallPartitionName(u"p").setRateIdx(2);
        return {slow, repo::RateInfo()};
    }
};
template <>
struct Samples<repo::ServicePortKey> {
    static std::vector<repo::ServicePortKey> get()
    {
        repo::ServicePortKey key;
        key.setPortIdx(2).setPortType(u"server").setBlockPath(u"m/s");
        return {key, repo::ServicePortKey()};
    }
};
// Serves every enumeration in the type list. The items are cast from numbers, so they need not be
// named enumerators, and -2 checks that the sign is kept.
template <class E>
    requires std::is_enum_v<E>
struct Samples<E> {
    static std::vector<E> get() { return {static_cast<E>(1), static_cast<E>(-2)}; }
};

// Holds no state; it only gives the typed tests a suite, which runs each of them once for every
// type in Items.
template <class E>
struct ItemTypes : ::testing::Test {};
using Items = ::testing::Types<bool, int, unsigned int, unsigned long, std::string, std::u16string, repo::RateInfo,
                               repo::ServicePortKey, repo::DataClass, repo::DenormalBehavior, repo::MessagePortType,
                               repo::ModelWideEventType, repo::QueuePriorityOrder, repo::QueueType, repo::SolverMode>;
TYPED_TEST_SUITE(ItemTypes, Items);

TYPED_TEST(ItemTypes, SequenceItemsRoundTripThroughValues)
{
    using E = TypeParam;
    const std::vector<E> samples = Samples<E>::get();
    const meta::Type type = internal::ItemTraits<E>::metaType();
    // Without a meta type no Value could be typed, so the test stops here instead of failing at
    // every later check.
    ASSERT_TRUE(type);
    auto source = sequenceOf<E>(Meta::get().attribute(type, 1));
    for (const E& item : samples) {
        source.push_back(item);
    }
    EXPECT_EQ(source.getCollectionType(), type);
    // This sequence has no property, so it has to accept the Values by the item type alone.
    auto copy = sequenceOf<E>();
    for (const Value& value : source.getAllValues()) {
        EXPECT_EQ(value.getType(), type);
        copy.genericAdd(value);
    }
    EXPECT_EQ(itemsOf<E>(copy), samples);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(internal::readItem<E>(source.getGenericInterface()->genericAt(i)), samples[i]);
        // The two samples of a type differ, so the first match for sample i is at position i.
        EXPECT_EQ(source.getGenericInterface()->genericIndexOf(valueOf<E>(samples[i])), static_cast<int>(i));
    }
}

TYPED_TEST(ItemTypes, SetItemsRoundTripInAscendingOrder)
{
    using E = TypeParam;
    std::vector<E> samples = Samples<E>::get();
    PrimitiveSet<E> source(nullptr, meta::Property());
    for (const E& item : samples) {
        source.genericAdd(valueOf(item));
    }
    // The expected order comes from the type's own less-than, so the set must sort by the same
    // rule.
    std::sort(samples.begin(), samples.end());
    PrimitiveSet<E> copy(nullptr, meta::Property());
    for (const Value& value : source.getAllValues()) {
        copy.genericAdd(value);
    }
    EXPECT_EQ(itemsOf<E>(copy), samples);
    // The samples are sorted by now, so front is the smallest item and the rest of the vector is
    // what the set must still hold.
    copy.genericRemove(valueOf<E>(samples.front()));
    EXPECT_EQ(itemsOf<E>(copy), std::vector<E>(samples.begin() + 1, samples.end()));
}

} // namespace
