/*
 * Pins down the clone, compare, hash and delete functions that Value offers for a datum reached
 * through an untyped pointer, called a cell here. The caller names the type as template argument,
 * and it has to be the type the cell was allocated with. Small data go through equalCells and
 * hashOf, which put the arguments in cells on the stack, while the ownership tests allocate a
 * cell, clone it and delete both. The rule running through the tests is that data comparing equal
 * also hash alike, with 0 as the hash of a null cell.
 */
#include "framework/values/generic_functions.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "fixture_elements.hpp"
#include "framework/values/enumerations.hpp"
#include "qf0/element/element_impl.hpp"

namespace {

using qf::zero::Value;
using ZodovIroInfoRepo::DataClass;
using ZodovIroInfoRepo::QueueType;
using ZodovIroInfoRepo::RateInfo;

template <class T>
bool equalCells(T a, T b)
{
    // Both parameters are copies, so the comparator sees two different addresses, and a true
    // result cannot come from comparing the pointers.
    return Value::genericComparator<T>(&a, &b);
}

template <class T>
std::uint64_t hashOf(T datum)
{
    // T is deduced from the argument, so the type of a literal picks the instantiation: hashOf(-1)
    // tests int, hashOf(4294967295u) unsigned int.
    return Value::genericHasher<T>(&datum);
}

TEST(GenericComparator, CellsWithoutDatumAreEqualOnlyToEachOther)
{
    int datum = 0;
    EXPECT_TRUE(Value::genericComparator<int>(nullptr, nullptr));
    EXPECT_FALSE(Value::genericComparator<int>(&datum, nullptr));
    std::u16string empty;
    // An empty string is still a datum, so its cell differs from a null one.
    EXPECT_FALSE(Value::genericComparator<std::u16string>(nullptr, &empty));
}

TEST(GenericComparator, RealsCompareAsIeeeValues)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    double a = nan;
    // The same address is passed twice on purpose: a shortcut that returns true for identical
    // pointers would break the rule that NaN is unequal to itself.
    EXPECT_FALSE(Value::genericComparator<double>(&a, &a));
    // The two zeros differ in their sign bit yet compare equal, so they must share one hash;
    // hashing the raw bits would separate them.
    EXPECT_TRUE(equalCells(0.0, -0.0));
    EXPECT_EQ(hashOf(0.0), 0u);
    EXPECT_EQ(hashOf(-0.0), 0u);
    EXPECT_NE(hashOf(1.5), 0u);
}

TEST(GenericHasher, WidensIntegersAsTheirSignednessSays)
{
    // The int is sign-extended, so -1 becomes 64 one bits. The unsigned value below has the same
    // 32 bits but is zero-extended and stays 4294967295.
    EXPECT_EQ(hashOf(-1), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(hashOf(4294967295u), 4294967295u);
    EXPECT_EQ(hashOf(0xffffffffffffffffUL), 0xffffffffffffffffUL);
    EXPECT_EQ(hashOf(true), 1u);
    EXPECT_EQ(hashOf(false), 0u);
    // An enumeration value's 64-bit cell holds the enumerator widened with its sign.
    EXPECT_EQ(hashOf(static_cast<unsigned long>(static_cast<std::int64_t>(-1))), std::numeric_limits<std::uint64_t>::max());
}

TEST(GenericHasher, TextsHashByTheirCodeUnits)
{
    EXPECT_EQ(hashOf(std::u16string(u"ab")), std::hash<std::u16string>()(u"ab"));
    EXPECT_EQ(hashOf(std::string("ab")), std::hash<std::string>()("ab"));
    EXPECT_TRUE(equalCells(std::u16string(u"ab"), std::u16string(u"ab")));
    // The explicit length keeps the inner NUL, giving three code units against two. A comparison
    // that stops at the first NUL would call them equal.
    EXPECT_FALSE(equalCells(std::u16string(u"ab"), std::u16string(u"ab\0", 3)));
}

TEST(GenericFunctions, HostArrayCellsCopyThePointerNotTheArray)
{
    // The address is made up and nothing may follow it. Cloning, comparing, hashing and deleting
    // must touch only the cell that stores the pointer.
    auto* array = reinterpret_cast<kyArray_tag*>(std::uintptr_t{0x1000});
    void* cell = new kyArray_tag*(array);
    void* clone = Value::genericCloner<kyArray_tag*>(cell);
    EXPECT_NE(clone, cell);
    EXPECT_EQ(*static_cast<kyArray_tag**>(clone), array);
    EXPECT_TRUE(Value::genericComparator<kyArray_tag*>(cell, clone));
    EXPECT_EQ(Value::genericHasher<kyArray_tag*>(cell), Value::genericHasher<kyArray_tag*>(clone));
    Value::genericDeleter<kyArray_tag*>(clone);
    Value::genericDeleter<kyArray_tag*>(cell);
}

TEST(GenericFunctions, NullCellsCloneToNullAndDeleteQuietly)
{
    EXPECT_EQ(Value::genericCloner<RateInfo>(nullptr), nullptr);
    Value::genericDeleter<RateInfo>(nullptr);
    Value::genericDeleter<values_fixture::Shape>(nullptr);
    EXPECT_EQ(Value::genericHasher<int>(nullptr), 0u);
}

TEST(GenericFunctions, RecordCellsUseTheRecordsEqualityAndHash)
{
    const RateInfo rate = RateInfo().setPeriod(2.0);
    void* cell = new RateInfo(rate);
    void* clone = Value::genericCloner<RateInfo>(cell);
    EXPECT_TRUE(Value::genericComparator<RateInfo>(cell, clone));
    EXPECT_EQ(Value::genericHasher<RateInfo>(clone), std::hash<RateInfo>()(rate));
    // Changing the clone from 2.0 to 3.0 must leave the source cell alone, which shows that the
    // clone is a record of its own.
    static_cast<RateInfo*>(clone)->setPeriod(3.0);
    EXPECT_FALSE(Value::genericComparator<RateInfo>(cell, clone));
    Value::genericDeleter<RateInfo>(clone);
    Value::genericDeleter<RateInfo>(cell);
}

TEST(GenericFunctions, CollectionsFoldItemHashesFromZero)
{
    // Fixed values saved data relies on.
    EXPECT_EQ(hashOf(std::vector<QueueType>{QueueType::Q_TYPE_FIFO, QueueType::Q_TYPE_PRIORITY}), 0x82dd87c0404c7690ULL);
    // The fold depends on order, so the same two items reversed give a different hash.
    EXPECT_EQ(hashOf(std::vector<QueueType>{QueueType::Q_TYPE_PRIORITY, QueueType::Q_TYPE_FIFO}), 0x0faae3bd75cf61f0ULL);
    // A set iterates in ascending order whatever the insertion order, so this one folds FIFO
    // before PRIORITY and matches the first vector.
    EXPECT_EQ(hashOf(std::set<QueueType>{QueueType::Q_TYPE_PRIORITY, QueueType::Q_TYPE_FIFO}), 0x82dd87c0404c7690ULL);
    EXPECT_EQ(hashOf(std::vector<QueueType>{}), 0u);
    EXPECT_EQ(hashOf(std::set<RateInfo>{}), 0u);
    EXPECT_EQ(hashOf(std::vector<RateInfo>{}), 0u);
}

TEST(GenericFunctions, SequencesCompareInOrderSetsAscending)
{
    using Q = QueueType;
    EXPECT_FALSE(equalCells(std::vector<Q>{Q::Q_TYPE_FIFO, Q::Q_TYPE_PRIORITY}, std::vector<Q>{Q::Q_TYPE_PRIORITY, Q::Q_TYPE_FIFO}));
    // One sequence is a prefix of the other, so comparing only the common items would wrongly
    // report equality.
    EXPECT_FALSE(equalCells(std::vector<Q>{Q::Q_TYPE_FIFO}, std::vector<Q>{Q::Q_TYPE_FIFO, Q::Q_TYPE_FIFO}));
    EXPECT_TRUE(equalCells(std::set<Q>{Q::Q_TYPE_PRIORITY, Q::Q_TYPE_FIFO}, std::set<Q>{Q::Q_TYPE_FIFO, Q::Q_TYPE_PRIORITY}));
    EXPECT_TRUE(equalCells(std::vector<RateInfo>{RateInfo()}, std::vector<RateInfo>{RateInfo()}));
}

TEST(GenericFunctions, EnumerationSetsOrderBySignedValue)
{
    // Compared as unsigned numbers, -1 would become the largest value and come last; the expected
    // order is -1, 0, 2.
    const std::set<DataClass> values{static_cast<DataClass>(2), static_cast<DataClass>(-1), static_cast<DataClass>(0)};
    const std::vector<DataClass> listed(values.begin(), values.end());
    EXPECT_EQ(listed, (std::vector<DataClass>{static_cast<DataClass>(-1), DataClass::Inherit, DataClass::Enum}));
}

// GoogleTest builds a new fixture object for each test, so elements of one test live in a
// different model from those of another.
class ElementGenericFunctions : public testing::Test {
protected:
    qf::zero::Model model = qf::zero::Model::create();
};

TEST_F(ElementGenericFunctions, HandlesCompareByIdentityAndHashByUuid)
{
    const values_fixture::Shape a = values_fixture::createElement<values_fixture::Shape>(model);
    // A second handle on the same implementation object: equality has to hold between distinct
    // handles as long as they refer to one element.
    const values_fixture::Shape sameAsA(static_cast<const values_fixture::Shape::Impl*>(a.getImpl()));
    const values_fixture::Shape b = values_fixture::createElement<values_fixture::Shape>(model);
    EXPECT_TRUE(equalCells(a, sameAsA));
    EXPECT_FALSE(equalCells(a, b));
    EXPECT_EQ(hashOf(a), hashOf(sameAsA));
    const qf::zero::services::hashers::QF0Hasher<boost::uuids::uuid, void> uuidHash;
    EXPECT_EQ(hashOf(a), uuidHash(a.getImpl()->getUuid()));
    // A handle without an element hashes to 0, like a null cell, and equals another empty handle.
    EXPECT_EQ(hashOf(values_fixture::Shape()), 0u);
    EXPECT_TRUE(equalCells(values_fixture::Shape(), values_fixture::Shape()));
    EXPECT_FALSE(equalCells(a, values_fixture::Shape()));
}

TEST_F(ElementGenericFunctions, CellsHoldExactlyOneReferenceEach)
{
    const values_fixture::Shape element = values_fixture::createElement<values_fixture::Shape>(model);
    // Counts are checked relative to this one, so the test does not depend on how many references
    // creation leaves behind.
    const std::int32_t before = element.getImpl()->getRefCount();
    void* cell = new values_fixture::Shape(element);
    void* clone = Value::genericCloner<values_fixture::Shape>(cell);
    // The cell and its clone add one reference each. Hashing must not leave a further one, and the
    // two deleters must give both back.
    EXPECT_EQ(element.getImpl()->getRefCount(), before + 2);
    (void)Value::genericHasher<values_fixture::Shape>(cell);
    EXPECT_EQ(element.getImpl()->getRefCount(), before + 2);
    Value::genericDeleter<values_fixture::Shape>(clone);
    Value::genericDeleter<values_fixture::Shape>(cell);
    EXPECT_EQ(element.getImpl()->getRefCount(), before);
}

} // namespace
