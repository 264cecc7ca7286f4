// The hashes and equalities the collections file their entries by. Boost's own
// hash_combine and hash_range serve as the independent reference for the proxy hash.
#include "fixture_elements.hpp"

#include "framework/collections/element_handle_hash.hpp"
#include "framework/collections/proxy_id_hash.hpp"

#include <boost/container_hash/hash.hpp>
#include <gtest/gtest.h>

#include <unordered_map>
#include <unordered_set>

using namespace qf::zero;
using collections_fixture::Item;
using collections_fixture::makeItem;

namespace {

// Leaving `model` out gives an id without a model part, which is a different value from passing an
// empty string for it; the equality test below relies on that difference.
ProxyId id(std::u16string first, std::u16string second = u"", boost::optional<std::u16string> model = boost::none)
{
    return ProxyId{ElementId{std::move(first), std::move(second)}, std::move(model)};
}

// The second part is hashed on its own as a range and the result is combined once into the first
// part's hash. An empty second part therefore still costs one combining step, with zero as the
// value mixed in.
std::size_t boostReference(const ProxyId& proxy)
{
    std::size_t seed = std::hash<std::u16string>()(proxy.element.first);
    boost::hash_combine(seed, boost::hash_range(proxy.element.second.begin(), proxy.element.second.end()));
    return seed;
}

#if defined(__GLIBCXX__)
// The trait is internal to libstdc++, hence the guard around it. With the code kept in each node,
// a rehash need not go back to the elements to hash them again.
static_assert(std::__cache_default<Item, std::hash<Item>>::value, "hash sets of elements keep each entry's hash code");
#endif

} // namespace

TEST(ProxyIdHash, FoldsTheSecondPartIntoTheStandardHashOfTheFirstAsBoostDoes)
{
    // The cases cover a missing second part, a missing first part, both missing, and raw code
    // units outside ASCII, including a surrogate pair and 0xffff.
    const ProxyId cases[] = {
        id(u"8f1c0b52-aaaa-4b7e-9d7e-0123456789ab"),
        id(u"a", u"b"),
        id(u"", u"only the second part"),
        id(u"", u""),
        id(u"\u00e9l\u00e9ment", u"\xd83d\xde00 surrogates and \xffff"),
    };
    for (const ProxyId& proxy : cases) {
        EXPECT_EQ(std::hash<ProxyId>()(proxy), boostReference(proxy));
    }
}

TEST(ProxyIdHash, AnEmptySecondPartGivesOneMixingStepOverTheFirstPartsHash)
{
    const std::u16string first = u"target";
#if defined(__GLIBCXX__)
    // The first part's hash is the byte hash over its code units with the library's seed.
    const std::uint64_t h = std::_Hash_bytes(first.data(), first.size() * sizeof(char16_t), 0xc70f6907UL);
#else
    // With another library the starting value comes from std::hash itself, so only the mixing step
    // is checked independently there.
    const std::uint64_t h = std::hash<std::u16string>()(first);
#endif
    // Mixing in a zero leaves h as it is, so only the multiplication and the addition remain, both
    // wrapping modulo 2^64.
    EXPECT_EQ(std::hash<ProxyId>()(id(first)), h * 0xc6a4a7935bd1e995ULL + 0xe6546b64ULL);
}

TEST(ProxyIdHash, TheModelPartIsLeftOutOfTheHashButDecidesEquality)
{
    const ProxyId local = id(u"x", u"y");
    const ProxyId emptyModel = id(u"x", u"y", std::u16string());
    const ProxyId modelA = id(u"x", u"y", std::u16string(u"A"));
    const ProxyId modelB = id(u"x", u"y", std::u16string(u"B"));

    // All four ids land on one hash code, so a table holding several of them depends on equality
    // alone to keep them apart. An absent model part and an empty one count as different.
    for (const ProxyId* other : {&emptyModel, &modelA, &modelB}) {
        EXPECT_EQ(std::hash<ProxyId>()(*other), std::hash<ProxyId>()(local));
        EXPECT_FALSE(*other == local);
    }
    EXPECT_FALSE(modelA == modelB);
    EXPECT_TRUE(modelA == id(u"x", u"y", std::u16string(u"A")));
    EXPECT_TRUE(local == id(u"x", u"y"));
}

TEST(ProxyIdHash, PartsCompareByCodeUnitsWithoutCaseFolding)
{
    EXPECT_FALSE(id(u"Target") == id(u"target"));
    EXPECT_FALSE(id(u"t", u"Second") == id(u"t", u"second"));
    EXPECT_FALSE(id(u"ab", u"") == id(u"a", u"b")) << "the parts are not concatenated";
}

TEST(ElementHandleHash, AnEmptyHandleHashesToZeroAndAnElementToItsUuidHash)
{
    Model model = Model::create();
    Item item = makeItem(model);
    EXPECT_EQ(std::hash<Item>()(Item()), 0u);
    const services::hashers::QF0Hasher<boost::uuids::uuid, void> uuidHash;
    EXPECT_EQ(std::hash<Item>()(item), uuidHash(item.getImpl()->getUuid()));
}

TEST(ElementHandleHash, ElementsWithEqualUuidsShareAHashButStayTwoEntries)
{
    Model first = Model::create();
    Model second = Model::create();
    Item a = makeItem(first);
    Item b = makeItem(second, 0);
    // The twin is built straight from an implementation object with a's uuid, in the other model,
    // to get two distinct elements under one uuid.
    Item twin(new Item::Impl(second, a.getImpl()->getUuid()));
    ASSERT_EQ(twin.getImpl()->getUuid(), a.getImpl()->getUuid());

    // Three handles go in but name only two implementation objects: Item(a) is a second handle on
    // a and is dropped as a duplicate, while twin stays.
    std::unordered_set<Item> set{a, twin, Item(a)};
    EXPECT_EQ(std::hash<Item>()(a), std::hash<Item>()(twin));
    EXPECT_EQ(set.size(), 2u) << "entries are told apart by the implementation object, not the uuid";
    EXPECT_EQ(set.bucket(a), set.bucket(twin));
    EXPECT_EQ(set.count(b), 0u);
}
