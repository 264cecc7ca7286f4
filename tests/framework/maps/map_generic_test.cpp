// The type-erased view of element maps: adding and testing elements given as ModelElement
// handles, lookup by a key given as a Value, and the listings of keys and values.
#include "brackets.hpp"
#include "fixture.hpp"

#include "framework/primitives/item_value.hpp"
#include "framework/values/exception.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace maps_fixture;

namespace {

using IncompatibleError = foundation::core::except::Exception<qf0::messages::CannotAddIncompatibleTypes, std::exception, void>;
using CastError = foundation::core::except::Exception<qf0::messages::CannotCastIncompatibleTypes, std::exception, void>;
using UniquenessError = foundation::core::except::Exception<qf0::messages::UniquenessConstraint, std::exception, void>;
using Args = resource_core::BaseMsgID::Arguments;

// The C++ type of the argument picks the type of the Value: keyValue(2) carries the integer type
// and keyValue(2.0) the real one, so a careless literal looks up with the wrong type.
template <class K>
Value keyValue(const K& key)
{
    return internal::makeItemValue<K>(internal::ItemTraits<K>::metaType(), key);
}

// Keeps the order in which genericKeys lists the keys and sorts nothing, so comparing the result
// with a vector also tests the map's own order. K has to be the key type of the map, because each
// Value is read back as a K.
template <class K>
std::vector<K> keysOf(const GenericMapInterface& view)
{
    std::vector<K> keys;
    for (const Value& v : view.genericKeys()) {
        keys.push_back(internal::readItem<K>(v));
    }
    return keys;
}

// The static_cast has no run-time check, so pass only a collection whose generic view really is a
// map view.
GenericMapInterface& viewOf(const ReferenceCollection& map) { return *static_cast<GenericMapInterface*>(map.getGenericInterface()); }

// The order of the members matters: the holder is created in the model, map refers to the
// collection inside the holder, and view is taken from map. Both references are good only as long
// as the holder lives.
struct IntMapView : ::testing::Test {
    Model model = Model::create();
    Holder<MapOf<int>> holder = Holder<MapOf<int>>::create(model);
    MapOf<int>& map = entries(holder);
    GenericMapInterface& view = viewOf(map);
};

TEST_F(IntMapView, GenericAddFilesAnEntryOfTheEntryClassOrASubclass)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    SpecialIntEntry special = makeEntry<SpecialIntEntry>(model, 2);
    view.genericAdd(a);
    map.genericAdd(special); // the collection's own member forwards to its view
    EXPECT_EQ(view.genericSize(), 2u);
    // The values come in key order, 1 before 2.
    EXPECT_EQ(map.getAllValues(), (std::vector<ModelElement>{a, special}));
    // The generic add also does the container upkeep, and does it for an instance of the subclass
    // too.
    EXPECT_EQ(special.impl()->basicContainer(), holder.getImpl());
}

TEST_F(IntMapView, GenericAddIgnoresEmptyAndInvalidElements)
{
    // The element has the right class and a free key, so only its being invalid can keep it out.
    Entry<int> dead = makeEntry<Entry<int>>(model, 1);
    dead.getImpl()->invalidate();
    observe::ScopedRecorder rec;
    view.genericAdd(ModelElement());
    view.genericAdd(dead);
    EXPECT_EQ(view.genericSize(), 0u);
    EXPECT_TRUE(rec->events.empty());
}

TEST_F(IntMapView, GenericAddAndRemoveRefuseAnElementOfAnotherClassNamingItFirst)
{
    Stranger stranger = Stranger::create(model);
    // Both members have the same signature, so one loop can hold add and remove to the same
    // refusal.
    for (auto call : {&GenericCollectionInterface::genericAdd, &GenericCollectionInterface::genericRemove}) {
        observe::ScopedRecorder rec;
        try {
            (view.*call)(stranger);
            FAIL() << "an element of another class must be refused";
        } catch (const IncompatibleError& e) {
            // The class of the refused element comes first, then the entry class the map takes.
            EXPECT_EQ(e.GetBaseMsgIDObj().arguments(), (Args{u"FrameworkFixtures.Stranger", u"FrameworkFixtures.IntEntry"}));
        }
        EXPECT_EQ(Brackets::of(*rec, &map), kNoBracket);
    }
    EXPECT_EQ(view.genericSize(), 0u);
}

TEST_F(IntMapView, GenericAddOfASecondElementUnderATakenKeyIsRefused)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    view.genericAdd(a);
    view.genericAdd(a); // already filed: nothing
    // Identity decides, not the key alone: a offered again under 1 passes quietly, while a new
    // element with the same key 1 raises.
    EXPECT_THROW(view.genericAdd(makeEntry<Entry<int>>(model, 1)), UniquenessError);
    EXPECT_EQ(map.getAllValues(), std::vector<ModelElement>{a});
}

TEST_F(IntMapView, AProxyGoesToTheSideTableAndIsNeitherCountedNorFound)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    Entry<int> proxy = makeProxy<Entry<int>>(model, u"later");
    view.genericAdd(a);
    view.genericAdd(proxy);
    EXPECT_EQ(view.genericSize(), 1u);
    EXPECT_EQ(keysOf<int>(view), std::vector<int>{1});
    EXPECT_EQ(map.getAllValues(), std::vector<ModelElement>{a});
    EXPECT_FALSE(view.genericContains(proxy));
    // The proxy comes after the filed entry, and this is the one listing here that shows it.
    EXPECT_EQ(map.getAllValuesAndProxies(), (std::vector<ModelElement>{a, proxy}));
}

TEST_F(IntMapView, GenericEnsureAtIgnoresTheIndex)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    // Position 5 lies far past the end of an empty map, yet the call succeeds: the entry's place
    // follows from its key 1.
    view.genericEnsureAt(a, 5);
    EXPECT_EQ(map[1], a);
}

// The key the element has now selects an entry, and that entry must then be this very element.
// sameKey reaches the entry under 1 but is not the element found there; once its key reads 9, a no
// longer reaches any entry.
TEST_F(IntMapView, GenericContainsFindsOnlyThisElementUnderItsCurrentKey)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    Entry<int> sameKey = makeEntry<Entry<int>>(model, 1);
    view.genericAdd(a);
    EXPECT_TRUE(view.genericContains(a));
    EXPECT_FALSE(view.genericContains(sameKey)) << "another element with a stored key";
    EXPECT_FALSE(view.genericContains(Stranger::create(model))) << "another class: false, no message";
    EXPECT_FALSE(view.genericContains(ModelElement()));
    rawKey(a) = 9; // changed behind the map's back: filed under 1, looked for under 9
    EXPECT_FALSE(view.genericContains(a));
}

TEST_F(IntMapView, GenericGetFindsByKeyValue)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 3);
    view.genericAdd(a);
    EXPECT_EQ(view.genericGet(keyValue(3)), a);
    EXPECT_FALSE(view.genericGet(keyValue(4)));
    // An entry under 0 must exist, or the lookup below could not be told from a miss.
    Entry<int> zero = makeEntry<Entry<int>>(model, 0);
    view.genericAdd(zero);
    Value noData;
    // Type and kind are filled in so that the data is the only thing the Value lacks; a Value of
    // another type would be refused as a key.
    noData.m_type = meta::internal::getIntegerType();
    noData.m_kind = VALUE_SINGLE;
    EXPECT_EQ(view.genericGet(noData), zero) << "a Value without data looks up 0";
}

TEST_F(IntMapView, GenericKeysListsStoredKeysInOrder)
{
    EXPECT_TRUE(view.genericKeys().empty());
    // Added out of order on purpose: 3, -1, 2 must be listed as -1, 2, 3.
    for (int key : {3, -1, 2}) {
        view.genericAdd(makeEntry<Entry<int>>(model, key));
    }
    const std::vector<Value> keys = view.genericKeys();
    EXPECT_EQ(keysOf<int>(view), (std::vector<int>{-1, 2, 3}));
    for (const Value& key : keys) {
        EXPECT_EQ(key.getType(), meta::internal::getIntegerType());
        EXPECT_EQ(key.getKind(), VALUE_SINGLE);
        EXPECT_TRUE(key.isManaged());
    }
}

TEST_F(IntMapView, ListingsAreCopiesThatOutliveLaterChanges)
{
    Entry<int> a = makeEntry<Entry<int>>(model, 1);
    view.genericAdd(a);
    const std::vector<ModelElement> values = map.getAllValues();
    const std::vector<Value> keys = view.genericKeys();
    // The map is emptied after both listings were taken, so a listing that still read from the
    // tree would now have nothing to show.
    view.genericClear();
    EXPECT_EQ(values, std::vector<ModelElement>{a});
    EXPECT_EQ(internal::readItem<int>(keys.at(0)), 1);
}

TEST(ElementMapView, QualifierTypeIsTheKeyPropertysTypeOrTheKeysOwn)
{
    // A map without an owner will do, since no element is filed. With a key property the qualifier
    // type is that property's type; with an empty Property it falls back to the primitive type of
    // the key, here real for double.
    auto withProperty = makeCollection<MapOf<std::u16string>>(nullptr, Meta::get().entries);
    EXPECT_EQ(viewOf(*withProperty).getQualifierType(), Meta::get().keyType);
    auto withoutProperty = makeCollection<MapOf<double>>(nullptr, meta::Property());
    EXPECT_EQ(viewOf(*withoutProperty).getQualifierType(), meta::internal::getRealType());
}

// Keys order as the standard less-than of their type: text code unit by code unit as
// unsigned values (so "B" before "a"), a prefix before what it begins.
template <class K>
struct TextKeyedView : ::testing::Test {};
using TextKeys = ::testing::Types<std::string, std::u16string>;
// Has to come before the TYPED_TEST below, which then runs once for each key type in the list.
TYPED_TEST_SUITE(TextKeyedView, TextKeys);

TYPED_TEST(TextKeyedView, KeysOrderByUnsignedCodeUnits)
{
    using K = TypeParam;
    // Building from a range lets one narrow literal serve both widths. For std::u16string each
    // char is converted to one code unit and nothing is decoded as UTF-8; where char is signed,
    // "\xC3" becomes 0xFFC3, still above the ASCII letters.
    auto text = [](const char* s) { return K(s, s + std::char_traits<char>::length(s)); };
    Model model = Model::create();
    Holder<MapOf<K>> holder = Holder<MapOf<K>>::create(model);
    GenericMapInterface& view = viewOf(entries(holder));
    for (const char* key : {"b", "a", "B", "ab", "\xC3\xA9"}) {
        view.genericAdd(makeEntry<Entry<K>>(model, text(key)));
    }
    // "B" is 0x42, "a" 0x61 and "b" 0x62, so "ab" falls between "a" and "b". The key starting with
    // 0xC3 comes last; comparing narrow text as signed values would put it first.
    EXPECT_EQ(keysOf<K>(view), (std::vector<K>{text("B"), text("a"), text("ab"), text("b"), text("\xC3\xA9")}));
    EXPECT_TRUE(view.genericGet(keyValue(text("B"))));
    EXPECT_FALSE(view.genericGet(keyValue(text("A")))) << "case makes another key";
}

// A key Value must be of the key's own primitive type; neither the other text width nor the
// other number kind passes, and the refusal names the Value's type.
TEST(ElementMapView, GenericGetRefusesAKeyValueOfAnotherType)
{
    // Empty maps are enough here: a key Value of the wrong type is refused even when there is no
    // entry to compare it with.
    auto narrow = makeCollection<MapOf<std::string>>(nullptr, meta::Property());
    auto wide = makeCollection<MapOf<std::u16string>>(nullptr, meta::Property());
    auto real = makeCollection<MapOf<double>>(nullptr, meta::Property());
    auto integer = makeCollection<MapOf<int>>(nullptr, meta::Property());
    // The map pointer is borrowed, so the collections above must outlive the table. typeName is
    // the one argument the error is expected to carry.
    struct Case {
        const ReferenceCollection* map;
        Value key;
        std::u16string typeName;
    };
    const Case cases[] = {
        {narrow.get(), keyValue(std::u16string(u"a")), u"String"},
        {wide.get(), keyValue(std::string("a")), u"StdString"},
        {real.get(), keyValue(2), u"Integer"},
        {integer.get(), keyValue(2.0), u"Real"},
    };
    for (const Case& c : cases) {
        try {
            viewOf(*c.map).genericGet(c.key);
            // ADD_FAILURE does not leave the function, so the remaining cases still run. Copying
            // the name char by char is enough because the names in the table are ASCII.
            ADD_FAILURE() << "a " << std::string(c.typeName.begin(), c.typeName.end()) << " Value was taken as a key";
        } catch (const CastError& e) {
            EXPECT_EQ(e.GetBaseMsgIDObj().arguments(), Args{c.typeName});
        }
    }
}

TEST(ElementMapView, NegativeZeroFindsTheEntryFiledUnderZero)
{
    Model model = Model::create();
    Holder<MapOf<double>> holder = Holder<MapOf<double>>::create(model);
    Entry<double> zero = makeEntry<Entry<double>>(model, 0.0);
    viewOf(entries(holder)).genericAdd(zero);
    // Neither 0.0 nor -0.0 is less than the other, so an ordered lookup takes them for the same
    // key.
    EXPECT_EQ(viewOf(entries(holder)).genericGet(keyValue(-0.0)), zero);
}

} // namespace
