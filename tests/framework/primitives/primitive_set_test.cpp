// The unordered collection of plain values: unique items in the item type's ascending order,
// every insert and erase announced, whether or not it changes anything.
#include "fixture.hpp"

#include "framework/values/exception.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace primitives_fixture;

namespace {

using CastError = foundation::core::except::Exception<qf0::messages::CannotCastIncompatibleTypes, std::exception, void>;
using InvalidValueError = foundation::core::except::Exception<qf0::messages::InvalidValue, std::exception, void>;

TEST(PrimitiveSet, HoldsEachItemOnceInAscendingOrder)
{
    PrimitiveSet<std::string> set(nullptr, meta::Property());
    // The second "b" finds its equal already in the set, so three inserts leave two items, and "a"
    // comes out first although it went in second.
    for (const char* item : {"b", "a", "b"}) {
        set.insert(item);
    }
    EXPECT_EQ(itemsOf<std::string>(set), (std::vector<std::string>{"a", "b"}));
    set.insert("ab");
    EXPECT_EQ(itemsOf<std::string>(set), (std::vector<std::string>{"a", "ab", "b"})) << "a prefix comes first";

    PrimitiveSet<std::u16string> wide(nullptr, meta::Property());
    // `u"a"` is code unit 97 and `u"B"` is 66, so the capital sorts first; an order that ignored
    // case would put "a" first.
    for (const char16_t* item : {u"a", u"B"}) {
        wide.insert(item);
    }
    EXPECT_EQ(itemsOf<std::u16string>(wide), (std::vector<std::u16string>{u"B", u"a"})) << "code unit order";
}

TEST(PrimitiveSet, InsertAndEraseAreAnnouncedEvenWhenNothingChanges)
{
    PrimitiveSet<unsigned long> set(nullptr, meta::Property());
    set.insert(5);
    // Recording starts after the first insert of 5, so the brackets counted below belong to the
    // repeated insert and to the erase of the absent 6.
    observe::ScopedRecorder rec;
    const auto [position, added] = set.insert(5);
    EXPECT_FALSE(added);
    EXPECT_EQ(*position, 5u);
    set.erase(6);
    EXPECT_EQ(Brackets::of(*rec, &set), (Brackets{2, 2, 0, 2}));
    EXPECT_EQ(itemsOf<unsigned long>(set), std::vector<unsigned long>{5});

    PrimitiveSet<unsigned long> empty(nullptr, meta::Property());
    // Cleared once `empty` is built, the recorder holds just what the erase announces.
    rec->clear();
    empty.erase(1);
    EXPECT_EQ(Brackets::of(*rec, &empty), kOneCommitted);
}

TEST(PrimitiveSet, GenericAddAndRemoveReadTheValue)
{
    PrimitiveSet<unsigned long> set(nullptr, meta::Property());
    set.genericAdd(valueOf(9UL));
    set.genericAdd(valueOf(2UL));
    set.genericRemove(valueOf(9UL));
    EXPECT_EQ(itemsOf<unsigned long>(set), std::vector<unsigned long>{2});

    observe::ScopedRecorder rec;
    // The text "2" is not turned into the number 2: the type mismatch throws before any bracket
    // opens, so observers see nothing of the failed call.
    EXPECT_THROW(set.genericAdd(valueOf(std::string("2"))), CastError);
    EXPECT_EQ(Brackets::of(*rec, &set), kNoBracket);
}

TEST(PrimitiveSet, AValueWithoutDataAddsTheDefaultItem)
{
    Meta& meta = Meta::get();
    PrimitiveSet<unsigned long> numbers(nullptr, meta::Property());
    // The value has a type but no data; the set takes in the item type's default, 0 here, instead
    // of refusing the call.
    numbers.genericAdd(emptyValueOf(primitive(u"UInteger64")));
    EXPECT_EQ(itemsOf<unsigned long>(numbers), std::vector<unsigned long>{0});

    PrimitiveSet<std::u16string> texts(nullptr, meta::Property());
    texts.genericAdd(emptyValueOf(primitive(u"String")));
    EXPECT_EQ(itemsOf<std::u16string>(texts), std::vector<std::u16string>{u""});

    PrimitiveSet<repo::QueueType> kinds(nullptr, meta::Property());
    kinds.genericAdd(emptyValueOf(meta.queueType));
    EXPECT_EQ(itemsOf<repo::QueueType>(kinds), std::vector<repo::QueueType>{repo::QueueType::Q_TYPE_FIFO});

    PrimitiveSet<repo::RateInfo> rates(nullptr, meta::Property());
    rates.genericAdd(emptyValueOf(meta.rateInfo));
    ASSERT_EQ(rates.size(), 1u);
    // A default record is not a zeroed one: its period starts at -1.0.
    EXPECT_EQ(rates.getItems().begin()->period, -1.0);
}

TEST(PrimitiveSet, RecordsAreOneItemOnlyWhenEveryFieldIsEqual)
{
    PrimitiveSet<repo::RateInfo> rates(nullptr, meta::Property());
    repo::RateInfo rate;
    rate.setPeriod(0.1).setRateIdx(1);
    rates.insert(rate);
    rates.insert(rate);
    EXPECT_EQ(rates.size(), 1u);
    repo::RateInfo other = rate;
    // Only this flag differs from `rate`; a comparison of period and index alone would merge the
    // two records.
    other.setNeedAbsoluteTime(true);
    rates.insert(other);
    EXPECT_EQ(rates.size(), 2u);
}

TEST(PrimitiveSet, EnumerationItemsOrderByValue)
{
    PrimitiveSet<repo::DataClass> set(nullptr, meta::Property());
    // Image goes in first, so finding Numeric in front below shows that the order comes from the
    // values and not from insertion.
    set.genericAdd(valueOf(repo::DataClass::Image, Meta::get().dataClass));
    set.insert(repo::DataClass::Numeric);
    const std::vector<Value> values = set.getAllValues();
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(internal::readItem<repo::DataClass>(values[0]), repo::DataClass::Numeric);
    EXPECT_EQ(internal::readItem<repo::DataClass>(values[1]), repo::DataClass::Image);
}

// A NaN has no place in the items' order: taken in, it would stand for the equal of every
// number and keep the next ones out.
TEST(PrimitiveSet, ANaNIsRefusedAndEqualsNoItem)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PrimitiveSet<double> set(nullptr, meta::Property());
    EXPECT_THROW(set.insert(nan), InvalidValueError);
    set.insert(1.0);
    // Zeros of either sign compare equal, so 0.0 is a duplicate of -0.0 and two items remain, not
    // three.
    set.insert(-0.0);
    set.insert(0.0);
    // Unlike insert, erase takes a NaN without throwing; it must match nothing, or an item would
    // be lost.
    set.erase(nan);
    EXPECT_EQ(itemsOf<double>(set), (std::vector<double>{-0.0, 1.0}));
}

} // namespace
