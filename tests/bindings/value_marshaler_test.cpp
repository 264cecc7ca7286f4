/*
 * Checks how records of two types, RateInfo and ServicePortKey, travel between framework values
 * and host arrays. The tests get a marshaler for a record type from the fixture, wrap records as
 * values, convert them to a host object or an array of objects, and read the result back as a
 * single value or as a detached set or sequence. Input that does not fit is expected to raise one
 * framework error, compared by its identifier. The final test leaves arrays aside and runs the
 * record copier on raw storage.
 */
#include "bindings/host/marshaler.hpp"
#include "marshaler_fixture.hpp"

#include <cmath>
#include <limits>

using namespace host_test;
using ZodovIroInfoRepo::RateInfo;
using ZodovIroInfoRepo::ServicePortKey;

namespace {

using ValueMarshaler = MarshalerFixture;

qf::zero::Value rateValue(const RateInfo& rate)
{
    return qf::zero::Value::createPrimitiveValue<RateInfo>(tvi::metaTypeOf<RateInfo>(), rate, true);
}

TEST_F(ValueMarshaler, NamesTheValueClass)
{
    EXPECT_STREQ(marshalerOf<RateInfo>().getHostClassName(), full("RateInfo").c_str());
    EXPECT_STREQ(marshalerOf<ServicePortKey>().getHostClassName(), full("ServicePortKey").c_str());
    EXPECT_EQ(marshalerOf<RateInfo>().getType(), tvi::metaTypeOf<RateInfo>());
}

TEST_F(ValueMarshaler, RecordToHostObjectAndBack)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<RateInfo>();
    RateInfo rate;
    rate.setPeriod(0.5).setRateIdx(3).setNonFcnCallPartitionName(u"p");
    const ky::ArrayPtr object(marshaler.convertToKyArray(rateValue(rate)));
    EXPECT_TRUE(kyIsClass(object.get(), full("RateInfo").c_str()));
    EXPECT_EQ(numberOf(kobj::script::getProperty(object.get(), "period").get()), 0.5);
    // The host object holds its own copy.
    rate.setPeriod(9);
    EXPECT_EQ(numberOf(kobj::script::getProperty(object.get(), "period").get()), 0.5);

    const qf::zero::Value back = marshaler.convertFromKyArray(object.get());
    EXPECT_EQ(back.getKind(), qf::zero::VALUE_SINGLE);
    // The expected record is built afresh, because rate now has period 9 while the object was made
    // when it was 0.5.
    EXPECT_EQ(back.getValue<RateInfo>(), RateInfo().setPeriod(0.5).setRateIdx(3).setNonFcnCallPartitionName(u"p"));
}

TEST_F(ValueMarshaler, NoValueAndEmptyValues)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<ServicePortKey>();
    // An optional without a value becomes an array with no elements that still carries the
    // record's class.
    const ky::ArrayPtr none(
        marshaler.convertToKyArray(qf::zero::values::makeEmptyOptionalValue(tvi::metaTypeOf<ServicePortKey>())));
    EXPECT_TRUE(kyIsEmpty(none.get()));
    EXPECT_TRUE(kyIsClass(none.get(), full("ServicePortKey").c_str()));

    // Unlike the empty optional, this value claims the kind of a single record but has none put
    // into it. It converts to an object with default fields, so portIdx reads 0.
    qf::zero::Value holdsNothing;
    holdsNothing.m_type = tvi::metaTypeOf<ServicePortKey>();
    holdsNothing.m_kind = qf::zero::VALUE_SINGLE;
    const ky::ArrayPtr defaults(marshaler.convertToKyArray(holdsNothing));
    EXPECT_EQ(numberOf(kobj::script::getProperty(defaults.get(), "portIdx").get()), 0);

    // In the other direction an empty array counts as no value even though it is a double and not
    // of the record's class. A double scalar is refused further down.
    const ky::ArrayPtr empty = emptyDouble();
    EXPECT_EQ(marshaler.convertFromKyArray(empty.get()).getKind(), qf::zero::VALUE_OPTIONAL);
}

TEST_F(ValueMarshaler, OnlyElementZeroOfALargerArrayIsRead)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<RateInfo>();
    const ky::ArrayPtr list(marshaler.fromValueVector(
        {rateValue(RateInfo().setRateIdx(1)), rateValue(RateInfo().setRateIdx(2)), rateValue(RateInfo().setRateIdx(3))}));
    EXPECT_EQ(list->dims, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(marshaler.convertFromKyArray(list.get()).getValue<RateInfo>().rateIdx, 1);
}

TEST_F(ValueMarshaler, WrongValuesAndArraysWithoutARecordAreRefused)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<RateInfo>();
    // The record type is right here and the kind is wrong: a collection value is refused where a
    // single record is expected.
    const qf::zero::Value sequence =
        qf::zero::values::makeDetachedCollectionValue(tvi::metaTypeOf<RateInfo>(), std::vector<RateInfo>{RateInfo()});
    EXPECT_EQ(frameworkErrorOf([&] { ky::ArrayPtr(marshaler.convertToKyArray(sequence)); }),
              "qf0:messages:CannotCastIncompatibleTypes");
    const qf::zero::Value key = qf::zero::Value::createPrimitiveValue<ServicePortKey>(tvi::metaTypeOf<ServicePortKey>(),
                                                                                       ServicePortKey(), true);
    EXPECT_EQ(frameworkErrorOf([&] { ky::ArrayPtr(marshaler.convertToKyArray(key)); }), "qf0:messages:CannotCastIncompatibleTypes");

    const ky::ArrayPtr number = doubleScalar(1);
    const ky::ArrayPtr otherClass(marshalerOf<ServicePortKey>().convertToKyArray(key));
    // This object has the right class but was not produced by the marshaler, so a matching class
    // name alone does not make an array convertible.
    const ky::ArrayPtr hollow(omCreateInstanceArray(full("RateInfo")));
    // The cast gives the null pointer the same type as the others, without which the element type
    // of the braced list could not be deduced.
    for (kyArray_tag* bad : {number.get(), otherClass.get(), hollow.get(), static_cast<kyArray_tag*>(nullptr)}) {
        EXPECT_EQ(frameworkErrorOf([&] { marshaler.convertFromKyArray(bad); }), "qf0:messages:CannotCastIncompatibleTypes");
    }
}

TEST_F(ValueMarshaler, DetachedSetsDropEquivalentRecordsAndSequencesKeepAll)
{
    qf::zero::tvi::ValueMarshaler& marshaler = marshalerOf<RateInfo>();
    // a2 equals a, while b differs from a only in rateIdx. The four inputs therefore give a set of
    // three, ordered a, b, c, and a sequence of four.
    const RateInfo a = RateInfo().setPeriod(1).setRateIdx(0);
    const RateInfo b = RateInfo().setPeriod(1).setRateIdx(5);
    const RateInfo a2 = a;
    // A NaN period is a value of its own in a set's order: it sorts after every number.
    const RateInfo c = RateInfo().setPeriod(std::numeric_limits<double>::quiet_NaN()).setRateIdx(0);
    const ky::ArrayPtr objects(marshaler.fromValueVector({rateValue(a), rateValue(b), rateValue(a2), rateValue(c)}));

    const qf::zero::Value set = marshaler.toUnmanagedSetValue(objects.get());
    EXPECT_EQ(set.getKind(), qf::zero::VALUE_SET);
    EXPECT_FALSE(set.isManaged());
    // static_cast checks nothing at run time, so the container type named here must be the one the
    // marshaler stored.
    const auto& records = *static_cast<const std::set<RateInfo>*>(set.getCell());
    // This has to stop the test on failure, since the lines below dereference the first, second
    // and last records.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records.begin()->rateIdx, 0);
    EXPECT_EQ(records.begin()->period, 1);
    EXPECT_EQ(std::next(records.begin())->rateIdx, 5);
    EXPECT_TRUE(std::isnan(std::prev(records.end())->period));

    const qf::zero::Value sequence = marshaler.toUnmanagedSequenceValue(objects.get());
    EXPECT_EQ(sequence.getKind(), qf::zero::VALUE_SEQUENCE);
    const auto& listed = *static_cast<const std::vector<RateInfo>*>(sequence.getCell());
    ASSERT_EQ(listed.size(), 4u);
    // The sequence keeps input order, so c, passed fourth, is found at index 3.
    EXPECT_TRUE(std::isnan(listed[3].period));

    const ky::ArrayPtr number = doubleScalar(1);
    EXPECT_EQ(frameworkErrorOf([&] { marshaler.toUnmanagedSetValue(number.get()); }), "qf0:messages:CannotCastIncompatibleTypes");
}

TEST_F(ValueMarshaler, CopierCopiesEveryField)
{
    const RateInfo source = RateInfo().setPeriod(2).setOffset(1).setNonFcnCallPartitionName(u"x").setCompiled(true).setPriority(7);
    // No RateInfo lives in these bytes until the copier constructs one, so the buffer needs the
    // record's size and alignment.
    alignas(RateInfo) unsigned char storage[sizeof(RateInfo)];
    kobj::factory::Marshaler<kobj::factory::DataTypePolicy>::copier<RateInfo>(storage, const_cast<RateInfo*>(&source));
    auto* copy = std::launder(reinterpret_cast<RateInfo*>(storage));
    EXPECT_EQ(*copy, source);
    // The compiler sees only a byte array here, so the record must be destroyed by hand or
    // whatever its fields own would not be released.
    copy->~RateInfo();
}

} // namespace
