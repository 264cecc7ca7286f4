// What sequences and sets of plain values share: kinds, item meta types, listing as Values,
// clearing and whole-content copying, each change inside one bracket.
#include "fixture.hpp"

#include "framework/values/std_string_type.hpp"

#include "qf0/registry/standard_types.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace primitives_fixture;

namespace {

// Unpacks listed Values into plain items, so that a whole listing can be compared with one vector,
// order and duplicates included.
template <class E>
std::vector<E> readAll(const std::vector<Value>& values)
{
    std::vector<E> items;
    for (const Value& v : values) {
        items.push_back(internal::readItem<E>(v));
    }
    return items;
}

TEST(PrimitiveCollections, SequencesAreKindOneWithAViewSetsKindZeroWithout)
{
    auto seq = sequenceOf<int>();
    PrimitiveSet<int> set(nullptr, meta::Property());
    // The kinds are asked through the shared base, as code would that does not know the item type.
    const AbstractPrimitiveCollection& asSequence = seq;
    const AbstractPrimitiveCollection& asSet = set;
    EXPECT_EQ(asSequence.getKind(), 1);
    EXPECT_EQ(asSet.getKind(), 0);
    EXPECT_NE(seq.getGenericInterface(), nullptr);
    // A set has no positions to edit and answers null, so a caller has to test the view before
    // using it.
    EXPECT_EQ(asSet.getGenericInterface(), nullptr);
}

// One cached type per primitive, the registry's type of its name and the framework's standard
// handle of it, whatever the collection or key list that asks first.
TEST(PrimitiveMetaTypes, EachIsTheStandardHandleOfItsRegistryName)
{
    // Pairs the function that yields a type with the framework's standard handle and the registry
    // name. The handle is kept by reference, so it is read where it lives and not copied into the
    // table.
    struct Case {
        meta::Type (*accessor)();
        const meta::PrimitiveType& standard;
        const char16_t* name;
    };
    // The StdString row wraps its accessor in a lambda that converts the result to meta::Type,
    // because the function pointer in Case demands exactly that return type.
    const Case cases[] = {
        {&meta::internal::getBooleanType, meta::StandardTypes::booleanMeta, u"Boolean"},
        {&meta::internal::getIntegerType, meta::StandardTypes::integerMeta, u"Integer"},
        {&meta::internal::getUnlimitedNaturalType, meta::StandardTypes::unlimitedNaturalMeta, u"UnlimitedNatural"},
        {&meta::internal::getUInteger64Type, meta::StandardTypes::uinteger64Meta, u"UInteger64"},
        {&meta::internal::getRealType, meta::StandardTypes::realMeta, u"Real"},
        {[] { return meta::Type(meta::internal::getStdStringType()); }, meta::StandardTypes::stdstringMeta, u"StdString"},
        {&meta::internal::getStringType, meta::StandardTypes::stringMeta, u"String"},
    };
    for (const Case& c : cases) {
        const meta::Type type = c.accessor();
        // Narrows the name one character at a time, which works because the names are plain ASCII.
        // It serves only the failure messages.
        const std::string name(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        ASSERT_TRUE(type) << name;
        EXPECT_EQ(type, primitive(c.name)) << name;
        // Compares the implementation pointers, so an equal-looking second object for the same
        // type would not pass.
        EXPECT_EQ(type.getImpl(), c.standard.getImpl()) << name;
        EXPECT_EQ(c.accessor(), type) << name << ": later uses give the same type";
    }
}

TEST(PrimitiveCollections, TheItemMetaTypeIsTheItemsNotTheProperty)
{
    Meta& meta = Meta::get();
    // The property is typed by an enumeration while the items are ints, and the collection still
    // reports Integer. Single Values are another matter: they may carry the property's enumeration
    // type.
    auto seq = sequenceOf<int>(meta.attribute(meta.dataClass, 1));
    EXPECT_EQ(seq.getCollectionType(), primitive(u"Integer"));
    PrimitiveSet<repo::RateInfo> rates(nullptr, meta::Property());
    EXPECT_EQ(rates.getCollectionType(), meta.rateInfo);
}

TEST(PrimitiveCollections, ValuesListTheItemsInContainerOrder)
{
    auto seq = sequenceOf<int>();
    EXPECT_TRUE(seq.getAllValues().empty());
    // The input has a duplicate and is not sorted, so the listing shows that a sequence neither
    // merges nor reorders.
    for (int i : {3, 3, 1}) {
        seq.push_back(i);
    }
    const std::vector<Value> values = seq.getAllValues();
    EXPECT_EQ(readAll<int>(values), (std::vector<int>{3, 3, 1}));
    // Each listed Value stands alone: it has the item's type, is a single managed value and names
    // no property.
    for (const Value& v : values) {
        EXPECT_EQ(v.getType(), primitive(u"Integer"));
        EXPECT_EQ(v.getKind(), VALUE_SINGLE);
        EXPECT_TRUE(v.isManaged());
        EXPECT_FALSE(v.getProperty());
    }

    PrimitiveSet<std::u16string> names(nullptr, meta::Property());
    // Inserted in the order b, a and listed as a, b: for a set, container order is ascending
    // order.
    names.insert(u"b");
    names.insert(u"a");
    EXPECT_EQ(readAll<std::u16string>(names.getAllValues()), (std::vector<std::u16string>{u"a", u"b"}));
}

TEST(PrimitiveCollections, RecordsAreListedWhole)
{
    PrimitiveSet<repo::ServicePortKey> keys(nullptr, meta::Property());
    repo::ServicePortKey key;
    // Several fields are set, so a record that lost any of them on the way would not equal the
    // key.
    key.setPortIdx(4).setPortType(u"client").setBlockPath(u"m/b").setStartElemIdx(2);
    keys.insert(key);
    EXPECT_EQ(readAll<repo::ServicePortKey>(keys.getAllValues()), std::vector<repo::ServicePortKey>{key});
}

TEST(PrimitiveCollections, ClearAndCopyAreAlwaysAnnounced)
{
    auto seq = sequenceOf<int>();
    auto filled = sequenceOf<int>();
    // The same item twice, so that the last check can tell a faithful copy from one that merged
    // equal items.
    filled.push_back(4);
    filled.push_back(4);
    PrimitiveSet<int> set(nullptr, meta::Property());
    // Each change is paired with the address of the collection it acts on, because brackets are
    // counted per address. The pointer is untyped since a sequence and a set share the list. The
    // changes build on one another, so their order matters.
    const std::vector<std::pair<const void*, std::function<void()>>> changes = {
        {&seq, [&] { seq.clear(); }},                  // already empty
        {&seq, [&] { seq.copyValues(seq); }},          // onto itself
        {&seq, [&] { seq.copyValues(filled); }},
        {&seq, [&] { seq.copyValues(filled); }},       // the same items again
        {&set, [&] { set.clear(); }},
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        // A new recorder for each change keeps the count at one. Even a change with no visible
        // effect, such as clearing an empty sequence, must open and commit its bracket.
        observe::ScopedRecorder rec;
        changes[i].second();
        EXPECT_EQ(Brackets::of(*rec, changes[i].first), kOneCommitted) << "change " << i;
    }
    EXPECT_EQ(itemsOf<int>(seq), (std::vector<int>{4, 4})) << "copies keep duplicates";
}

TEST(PrimitiveCollections, CopyContentsCopiesFromACollectionOfTheSameKind)
{
    PrimitiveSet<std::string> source(nullptr, meta::Property());
    source.insert("x");
    PrimitiveSet<std::string> target(nullptr, meta::Property());
    target.insert("y");
    // Called through the base, which knows nothing of strings. The copy replaces the content, so
    // the y that was there before is gone.
    static_cast<AbstractOwnedCollection&>(target).copyContents(source);
    EXPECT_EQ(itemsOf<std::string>(target), std::vector<std::string>{"x"});
}

TEST(PrimitiveCollections, HoldOneReferenceOnTheirProperty)
{
    Meta& meta = Meta::get();
    // The property is made for this test alone, so no other collection can move its count.
    meta::Property property = meta.attribute(primitive(u"String"), 2, false, true);
    const auto before = property.getImpl()->getRefCount();
    {
        auto seq = sequenceOf<std::u16string>(property);
        PrimitiveSet<std::u16string> set(nullptr, property);
        // The sequence and the set hold one reference each, which makes two; both are given back
        // when the scope ends.
        EXPECT_EQ(property.getImpl()->getRefCount(), before + 2);
    }
    EXPECT_EQ(property.getImpl()->getRefCount(), before);
}

} // namespace
