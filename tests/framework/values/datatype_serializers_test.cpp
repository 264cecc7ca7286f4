/*
 * Checks how the records RateInfo and ServicePortKey pass through dynamically typed Values. Small
 * helpers build single values, values without a cell and reflective records. Most tests hand these
 * to a datatype serializer, which reads a field, returns a copy with one field replaced, or
 * combines single values into a sequence or a set. The reflective tests first register both
 * serializers, once per process, and then read a record with getValue, which relies on that
 * registration. Refusals are compared by the names they report, so type and property names are
 * part of what is tested.
 */
#include "framework/values/rate_info_datatype_serializer.hpp"
#include "framework/values/service_port_key_datatype_serializer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "expect_message.hpp"
#include "fixture_meta.hpp"
#include "framework/values/typed_values.hpp"
#include "qf0/registry/property_serializer_registry.hpp"

namespace {

using qf::zero::Value;
using values_fixture::FixtureMeta;
namespace meta = qf::zero::meta;
using ZodovIroInfoRepo::RateInfo;
using ZodovIroInfoRepo::RateInfoDatatypeSerializer;
using ZodovIroInfoRepo::ServicePortKey;
using ZodovIroInfoRepo::ServicePortKeyDatatypeSerializer;

const FixtureMeta& fx() { return FixtureMeta::get(); }

// Each enumerator is the index of its property in the fixture's rateInfoFields, so the order must
// follow that array. The enumeration is unscoped so that it converts to an index without a cast.
enum RateField { Period, Offset, Partition, Clocked, Tasked, RateIdx, Priority, Compiled, NeedAbsoluteTime, IsEmpty };
// Indexes servicePortKeyFields in the same manner; moving an enumerator would pair a test with
// another property.
enum KeyField { PortIdx, PortType, BlockPath, StartElemIdx };

Value rateValue(const RateInfo& rate) { return qf::zero::values::makeSingleValue<RateInfo>(fx().rateInfo, rate); }
Value keyValue(const ServicePortKey& key) { return qf::zero::values::makeSingleValue<ServicePortKey>(fx().servicePortKey, key); }

// Sets type and kind but no cell: the type is known while no datum is stored. The serializers
// accept this and read it as the type's default, so it is valid input and not an error.
Value cellless(const meta::Type& type, qf::zero::ValueFlags kind = qf::zero::VALUE_SINGLE)
{
    Value value;
    value.m_type = type;
    value.m_kind = kind;
    return value;
}

Value enumValue(std::int32_t enumerator)
{
    // The type is the QueueType enumeration and the cell holds the enumerator, so this is not an
    // Integer value although integer fields accept it.
    return Value(fx().enumNamed(u"QueueType").type, qf::zero::values::enumeratorCell(enumerator), qf::zero::VALUE_SINGLE);
}

Value intValue(int datum) { return Value::createPrimitiveValue<int>(FixtureMeta::primitive(u"Integer"), datum, true); }

// Period and offset differ, as do rate index and priority, so a getter that swaps two of them is
// noticed. 0.25 and 0.5 are exact in binary, which lets the tests compare doubles for equality.
const RateInfo kRate = RateInfo()
                           .setPeriod(0.25)
                           .setOffset(0.5)
                           .setNonFcnCallPartitionName(u"part")
                           .setClockedByExternalRuntimeEvent(true)
                           .setTaskedExplicitly(false)
                           .setRateIdx(4)
                           .setPriority(-9)
                           .setCompiled(true)
                           .setNeedAbsoluteTime(false)
                           .setIsEmpty(true);

TEST(RateInfoSerializerGet, AnswersEveryFieldAsASingleValueOfItsStandardType)
{
    const RateInfoDatatypeSerializer serializer;
    const Value record = rateValue(kRate);
    auto get = [&](RateField field) { return serializer.getPropertyValue(record, fx().rateInfoFields[field]); };
    EXPECT_EQ(get(Period).getValue<double>(), 0.25);
    EXPECT_EQ(get(Offset).getValue<double>(), 0.5);
    EXPECT_EQ(get(Partition).getValue<std::u16string>(), u"part");
    EXPECT_TRUE(get(Clocked).getValue<bool>());
    EXPECT_FALSE(get(Tasked).getValue<bool>());
    EXPECT_EQ(get(RateIdx).getValue<int>(), 4);
    EXPECT_EQ(get(Priority).getValue<int>(), -9);
    EXPECT_TRUE(get(Compiled).getValue<bool>());
    EXPECT_FALSE(get(NeedAbsoluteTime).getValue<bool>());
    EXPECT_TRUE(get(IsEmpty).getValue<bool>());
    // Types are compared by implementation pointer, so the field's value has to carry the standard
    // Real type itself, not another type that also holds a double.
    EXPECT_EQ(get(Period).m_type.getImpl(), FixtureMeta::primitive(u"Real").getImpl());
}

TEST(RateInfoSerializerGet, AValueWithoutCellReadsAsTheDefaultRecord)
{
    const Value field = RateInfoDatatypeSerializer().getPropertyValue(cellless(fx().rateInfo), fx().rateInfoFields[RateIdx]);
    EXPECT_EQ(field.m_kind, qf::zero::VALUE_SINGLE);
    // A default record has rate index -1. A 0 would mean that the field type's default was
    // returned instead of the record's.
    EXPECT_EQ(field.getValue<int>(), -1);
}

TEST(RateInfoSerializerGet, RefusesAValueOfAnotherType)
{
    // The name expected in the refusal is that of the value's actual type, not of the type the
    // serializer serves.
    values_fixture::expectCastRefused(
        [] { (void)RateInfoDatatypeSerializer().getPropertyValue(keyValue(ServicePortKey()), fx().rateInfoFields[Period]); },
        u"ZodovIroInfoRepo.ServicePortKey");
}

TEST(RateInfoSerializerSet, ReplacesOneFieldOfACopy)
{
    const RateInfoDatatypeSerializer serializer;
    const Value record = rateValue(kRate);
    const Value changed = serializer.setPropertyValue(record, fx().rateInfoFields[Partition],
                                                      Value::createPrimitiveValue<std::u16string>(fx().noteText, u"other"));
    // The input is left untouched: the new text appears only in the returned value, so callers
    // must use that.
    EXPECT_EQ(record.getValue<RateInfo>(), kRate);
    RateInfo expected = kRate;
    expected.setNonFcnCallPartitionName(u"other");
    EXPECT_EQ(changed.getValue<RateInfo>(), expected);
    EXPECT_EQ(changed.m_type.getImpl(), fx().rateInfo.getImpl());
    EXPECT_TRUE(changed.isManaged());
    EXPECT_EQ(changed.m_comparator, &Value::genericComparator<RateInfo>);
}

TEST(RateInfoSerializerSet, TakesAnEnumerationValueAsAnInteger)
{
    // Enumerator 2 arrives in the field as the integer 2, though the value's type is not Integer.
    const Value changed = RateInfoDatatypeSerializer().setPropertyValue(rateValue(RateInfo()), fx().rateInfoFields[Priority], enumValue(2));
    EXPECT_EQ(changed.getValue<RateInfo>().priority, 2);
}

TEST(RateInfoSerializerSet, ANewValueWithoutCellGivesTheFieldTypesZero)
{
    const Value changed =
        RateInfoDatatypeSerializer().setPropertyValue(rateValue(kRate), fx().rateInfoFields[RateIdx], cellless(FixtureMeta::primitive(u"Integer")));
    // The result tells three outcomes apart: 0 is the Integer type's default, 4 would mean the old
    // value stayed, and -1 that the record's default was taken.
    EXPECT_EQ(changed.getValue<RateInfo>().rateIdx, 0);
}

TEST(RateInfoSerializerSet, RefusesANewValueThatDoesNotFitTheField)
{
    // An Integer is not widened to the Real that the period holds, so even 1 is refused, and the
    // refusal names the type offered.
    values_fixture::expectCastRefused(
        [] { (void)RateInfoDatatypeSerializer().setPropertyValue(rateValue(RateInfo()), fx().rateInfoFields[Period], intValue(1)); },
        u"Integer");
}

struct NoSuchPropertyCase {
    const char* label;
    // A function rather than a handle, so the metadata is looked up when the case runs and not
    // when the parameter list is built.
    std::function<meta::Property()> property;
    std::u16string reportedName;
};

class RateInfoSerializerUnknownProperty : public testing::TestWithParam<NoSuchPropertyCase> {};

TEST_P(RateInfoSerializerUnknownProperty, IsRefusedOnGetAndSetBeforeTheNewValueIsRead)
{
    const NoSuchPropertyCase& c = GetParam();
    const std::vector<resource_core::BaseMsgID::Argument> arguments{c.reportedName, std::u16string(u"ZodovIroInfoRepo.RateInfo")};
    const RateInfoDatatypeSerializer serializer;
    values_fixture::expectMessage<qf0::messages::NoSuchProperty>(
        [&] { (void)serializer.getPropertyValue(rateValue(RateInfo()), c.property()); }, arguments);
    // The new value is of a type no field takes: the property is still what is reported.
    values_fixture::expectMessage<qf0::messages::NoSuchProperty>(
        [&] { (void)serializer.setPropertyValue(rateValue(RateInfo()), c.property(), cellless(fx().shape)); }, arguments);
}

INSTANTIATE_TEST_SUITE_P(Properties, RateInfoSerializerUnknownProperty,
                         testing::Values(NoSuchPropertyCase{"OfAClass", [] { return fx().noteText; }, u"text"},
                                         // Fields are told apart by handle, never by name.
                                         NoSuchPropertyCase{"NamedLikeAField", [] { return fx().strayPeriod; }, u"period"},
                                         NoSuchPropertyCase{"OfTheOtherValueType", [] { return fx().servicePortKeyFields[PortIdx]; },
                                                            u"portIdx"},
                                         NoSuchPropertyCase{"NullHandle", [] { return meta::Property(); }, u""}),
                         [](const testing::TestParamInfo<NoSuchPropertyCase>& param) { return std::string(param.param.label); });

TEST(RateInfoSerializerValues, DefaultAndEmptyOptionalAreOfTheValueType)
{
    const RateInfoDatatypeSerializer serializer;
    const Value defaultValue = serializer.createDefaultValue();
    EXPECT_EQ(defaultValue.m_type.getImpl(), fx().rateInfo.getImpl());
    EXPECT_EQ(defaultValue.m_kind, qf::zero::VALUE_SINGLE);
    EXPECT_EQ(defaultValue.getValue<RateInfo>(), RateInfo());

    const Value empty = serializer.createEmptyOptionalValue();
    EXPECT_EQ(empty.m_type.getImpl(), fx().rateInfo.getImpl());
    EXPECT_EQ(empty.m_kind, qf::zero::VALUE_OPTIONAL);
    // An empty optional has a type and a kind but no cell, and so nothing to delete; it still
    // counts as managed and passes the check for boost::optional.
    EXPECT_FALSE(empty.hasCell());
    EXPECT_EQ(empty.m_deleter, nullptr);
    EXPECT_TRUE(empty.isManaged());
    EXPECT_NO_THROW(empty.checkCompatible<boost::optional<RateInfo>>());
}

TEST(RateInfoSerializerValues, OptionalConversionsAreTheBasesDefaults)
{
    const RateInfoDatatypeSerializer serializer;
    // The input holds a full record and still the conversion yields nothing, while the opposite
    // one hands back an equal value: neither builds or unpacks an optional.
    EXPECT_FALSE(serializer.fromOptionalValue(rateValue(kRate)).has_value());
    EXPECT_EQ(serializer.toOptionalValue(rateValue(kRate)), rateValue(kRate));
}

TEST(RateInfoSerializerCombine, SequenceKeepsOrderAndDuplicatesSetKeepsEachOnceInOrder)
{
    const RateInfoDatatypeSerializer serializer;
    const RateInfo late = RateInfo().setPeriod(3.0);
    const RateInfo early = RateInfo().setPeriod(1.0);
    // The list has both a duplicate and a descending step. The sequence must keep the periods 3.0,
    // 1.0, 3.0, while the set must hold 1.0, 3.0.
    const std::vector<Value> items{rateValue(late), rateValue(early), rateValue(late)};

    const Value sequence = serializer.combineAsUnmanagedSequenceValue(fx().rateInfo, items);
    EXPECT_EQ(sequence.m_kind, qf::zero::VALUE_SEQUENCE);
    EXPECT_FALSE(sequence.isManaged());
    EXPECT_EQ(sequence.m_extractor, &Value::typeMapperBasedExtractor<std::vector<RateInfo>>);
    // The cell is untyped, so the cast must name the exact container the serializer stored; the
    // kind checked above tells which it is.
    EXPECT_EQ(*static_cast<const std::vector<RateInfo>*>(sequence.getCell()), (std::vector<RateInfo>{late, early, late}));

    const Value set = serializer.combineAsUnmanagedSetValue(fx().rateInfo, items);
    EXPECT_EQ(set.m_kind, qf::zero::VALUE_SET);
    EXPECT_FALSE(set.isManaged());
    EXPECT_EQ(set.m_extractor, &Value::typeMapperBasedExtractor<std::set<RateInfo>>);
    const std::set<RateInfo>& records = *static_cast<const std::set<RateInfo>*>(set.getCell());
    EXPECT_EQ(std::vector<RateInfo>(records.begin(), records.end()), (std::vector<RateInfo>{early, late}));
}

TEST(RateInfoSerializerCombine, SetKeepsTheFirstOfRecordsThatCompareEqual)
{
    // 0.0 and -0.0 are the same period, so only the later fields decide.
    const RateInfo first = RateInfo().setPeriod(-0.0);
    const RateInfo second = RateInfo().setPeriod(0.0);
    const Value set = RateInfoDatatypeSerializer().combineAsUnmanagedSetValue(fx().rateInfo, {rateValue(first), rateValue(second)});
    const std::set<RateInfo>& records = *static_cast<const std::set<RateInfo>*>(set.getCell());
    ASSERT_EQ(records.size(), 1u);
    // -0.0 == 0.0 holds, so comparing the periods could not tell the two records apart. The sign
    // bit can: it is set only if the first one was kept.
    EXPECT_TRUE(std::signbit(records.begin()->period));
}

TEST(RateInfoSerializerCombine, SetKeepsANaNPeriodApartAfterEveryNumber)
{
    // compareWith lets a NaN period pass to the later fields, which would make the set's
    // equivalence intransitive; the set order puts NaN after every number instead.
    const RateInfo nan = RateInfo().setPeriod(std::numeric_limits<double>::quiet_NaN());
    const RateInfo five = RateInfo().setPeriod(5.0);
    // Negating flips the sign bit of the NaN, a mark by which the two NaN records can be told
    // apart afterwards.
    const RateInfo alsoNan = RateInfo().setPeriod(-std::numeric_limits<double>::quiet_NaN());
    const Value set = RateInfoDatatypeSerializer().combineAsUnmanagedSetValue(
        fx().rateInfo, {rateValue(nan), rateValue(five), rateValue(alsoNan)});
    const std::set<RateInfo>& records = *static_cast<const std::set<RateInfo>*>(set.getCell());
    // The first NaN goes in, 5.0 is ordered before it, and the negated NaN counts as equal to the
    // first and is dropped. That leaves 5.0 and then the NaN whose sign bit is clear.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records.begin()->period, 5.0);
    EXPECT_TRUE(std::isnan(std::next(records.begin())->period));
    EXPECT_FALSE(std::signbit(std::next(records.begin())->period)) << "of two NaN periods the first stays";
}

TEST(RateInfoSerializerCombine, ListedItemsCombineToAnEqualCollection)
{
    const RateInfoDatatypeSerializer serializer;
    const std::vector<Value> items{rateValue(kRate), rateValue(RateInfo())};
    const Value sequence = serializer.combineAsUnmanagedSequenceValue(fx().rateInfo, items);
    // extract() lists one single value per record, so feeding its result back in must build an
    // equal collection.
    const Value again = serializer.combineAsUnmanagedSequenceValue(fx().rateInfo, sequence.extract());
    EXPECT_EQ(again, sequence);
    const Value set = serializer.combineAsUnmanagedSetValue(fx().rateInfo, items);
    EXPECT_EQ(serializer.combineAsUnmanagedSetValue(fx().rateInfo, set.extract()), set);
}

TEST(RateInfoSerializerCombine, AnEmptyListGivesAnEmptyCollectionThatPassesItsCheck)
{
    const Value sequence = RateInfoDatatypeSerializer().combineAsUnmanagedSequenceValue(fx().rateInfo, {});
    EXPECT_NO_THROW(sequence.checkCompatible<std::vector<RateInfo>>());
    EXPECT_TRUE(static_cast<const std::vector<RateInfo>*>(sequence.getCell())->empty());
    EXPECT_EQ(sequence.hash(), 0u);
    // Being empty does not loosen the check: the value passes as a vector of RateInfo but is
    // refused as a set and as a primitive collection.
    values_fixture::expectCastRefused([&] { sequence.checkCompatible<std::set<RateInfo>>(); }, u"ZodovIroInfoRepo.RateInfo");
    values_fixture::expectCastRefused([&] { sequence.checkCompatible<qf::zero::AbstractPrimitiveCollection&>(); },
                                      u"ZodovIroInfoRepo.RateInfo");
}

TEST(RateInfoSerializerCombine, RefusesAnItemThatIsNoSingleRecord)
{
    const RateInfoDatatypeSerializer serializer;
    // The second item has the right type, but its kind is optional, so it is no single record. One
    // such item is enough to refuse the whole list.
    values_fixture::expectCastRefused(
        [&] { (void)serializer.combineAsUnmanagedSequenceValue(fx().rateInfo, {rateValue(kRate), serializer.createEmptyOptionalValue()}); },
        u"ZodovIroInfoRepo.RateInfo");
    values_fixture::expectCastRefused(
        [&] { (void)serializer.combineAsUnmanagedSetValue(fx().rateInfo, {intValue(1)}); }, u"Integer");
}

TEST(RateInfoSerializerCombine, RefusesACollectionTypeOtherThanTheValueType)
{
    // The item is a proper RateInfo; what does not fit is the type argument, and so the message
    // names that.
    values_fixture::expectCastRefused(
        [] { (void)RateInfoDatatypeSerializer().combineAsUnmanagedSequenceValue(fx().servicePortKey, {rateValue(kRate)}); },
        u"ZodovIroInfoRepo.ServicePortKey");
}

// The registry owns what it takes, so the fixture's value types get their serializers once.
void registerFixtureSerializers()
{
    // A function-local static is initialized once per process, so tests may call this helper in
    // any order without registering twice.
    static const bool registered = [] {
        auto* registry = meta::PropertySerializerRegistry::getInstance();
        return registry->registerDatatypeSerializer(fx().rateInfo, std::make_unique<RateInfoDatatypeSerializer>()) &&
               registry->registerDatatypeSerializer(fx().servicePortKey, std::make_unique<ServicePortKeyDatatypeSerializer>());
    }();
    // ASSERT_TRUE returns from the function it stands in and needs one without a result, so the
    // helper has to stay void.
    ASSERT_TRUE(registered);
}

// Builds a value whose cell holds pairs of property and value instead of the C++ record. The
// cell's type and the value's type are separate arguments so that a test can make them disagree.
Value reflective(const meta::DataType& cellType, const meta::Type& valueType,
                 std::vector<std::pair<meta::Property, Value>> fields)
{
    qf::zero::ReflectiveDataType record(cellType);
    for (auto& [property, fieldValue] : fields) {
        record.fields().emplace(property, std::move(fieldValue));
    }
    Value value;
    value.m_type = valueType;
    value.m_kind = qf::zero::VALUE_SINGLE;
    // As the framework's loader holds a record before its type is known to it.
    value.m_cell = new qf::zero::ReflectiveDataType(std::move(record));
    // The cell is untyped, so the deleter and the cloner each cast it back to ReflectiveDataType,
    // the type allocated above; all three must change together. The cloner allocates a new record,
    // so a clone and its source never delete the same one.
    value.m_deleter = [](void* cell) { delete static_cast<qf::zero::ReflectiveDataType*>(cell); };
    value.m_cloner = [](void* cell) -> void* { return new qf::zero::ReflectiveDataType(*static_cast<qf::zero::ReflectiveDataType*>(cell)); };
    value.m_reflective = true;
    return value;
}

TEST(ReflectiveRecords, ReadThroughTheRegisteredSerializer)
{
    registerFixtureSerializers();
    const Value value = reflective(fx().rateInfo, fx().rateInfo,
                                   {{fx().rateInfoFields[Priority], intValue(7)},
                                    {fx().rateInfoFields[Partition], Value::createPrimitiveValue<std::u16string>(fx().noteText, u"p")}});
    // Only priority and partition name were given. The other fields come from the default record,
    // so the result equals a default RateInfo with those two set.
    const RateInfo rate = value.getValue<RateInfo>();
    EXPECT_EQ(rate, RateInfo().setPriority(7).setNonFcnCallPartitionName(u"p"));
    EXPECT_EQ(Value::toNonReflective<RateInfo>(value.getCell(), value), rate);

    const Value key = reflective(fx().servicePortKey, fx().servicePortKey, {{fx().servicePortKeyFields[StartElemIdx], intValue(3)}});
    EXPECT_EQ(key.getValue<ServicePortKey>(), ServicePortKey().setStartElemIdx(3));
}

TEST(ReflectiveRecords, AFieldOfAnotherTypeIsRefusedByTheSerializer)
{
    registerFixtureSerializers();
    // Building the record with a foreign property succeeds; the refusal comes when the record is
    // read and the serializer is asked for that property.
    const Value value = reflective(fx().rateInfo, fx().rateInfo, {{fx().noteText, intValue(7)}});
    values_fixture::expectMessage<qf0::messages::NoSuchProperty>([&] { (void)value.getValue<RateInfo>(); },
                                                                 {std::u16string(u"text"), std::u16string(u"ZodovIroInfoRepo.RateInfo")});
}

TEST(ReflectiveRecords, ARecordWithoutSerializerCannotBeRead)
{
    // The cell is of type loose while the value claims RateInfo. An earlier test may have
    // registered a serializer for RateInfo, so the record's own type must decide; the refusal
    // still names the value's type.
    const Value value = reflective(fx().loose, fx().rateInfo, {});
    values_fixture::expectCastRefused([&] { (void)value.getValue<RateInfo>(); }, u"ZodovIroInfoRepo.RateInfo");
}

TEST(NonReflectiveRecords, ReadAsACopyOfTheCell)
{
    const Value value = keyValue(ServicePortKey().setPortType(u"t"));
    EXPECT_EQ(Value::toNonReflective<ServicePortKey>(value.getCell(), value), ServicePortKey().setPortType(u"t"));
}

// ------------------------------------------------------------------ ServicePortKey

TEST(ServicePortKeySerializer, ReadsAndWritesEveryField)
{
    const ServicePortKeyDatatypeSerializer serializer;
    Value key = serializer.createDefaultValue();
    EXPECT_EQ(key.getValue<ServicePortKey>(), ServicePortKey());
    EXPECT_EQ(key.m_type.getImpl(), fx().servicePortKey.getImpl());
    // Each call returns a changed copy and leaves its argument alone, so the result is assigned
    // back; without that the fields set before would be lost.
    key = serializer.setPropertyValue(key, fx().servicePortKeyFields[PortIdx], intValue(3));
    key = serializer.setPropertyValue(key, fx().servicePortKeyFields[PortType],
                                      Value::createPrimitiveValue<std::u16string>(fx().noteText, u"Inport"));
    key = serializer.setPropertyValue(key, fx().servicePortKeyFields[BlockPath],
                                      Value::createPrimitiveValue<std::u16string>(fx().noteText, u"m/b"));
    key = serializer.setPropertyValue(key, fx().servicePortKeyFields[StartElemIdx], intValue(-2));
    EXPECT_EQ(key.getValue<ServicePortKey>(), ServicePortKey().setPortIdx(3).setPortType(u"Inport").setBlockPath(u"m/b").setStartElemIdx(-2));
    EXPECT_EQ(serializer.getPropertyValue(key, fx().servicePortKeyFields[BlockPath]).getValue<std::u16string>(), u"m/b");
    EXPECT_EQ(serializer.getPropertyValue(key, fx().servicePortKeyFields[StartElemIdx]).getValue<int>(), -2);
}

TEST(ServicePortKeySerializer, TakesAnEnumerationForAnIndexButNoIntegerForAText)
{
    const ServicePortKeyDatatypeSerializer serializer;
    // Enumerator 1 is accepted for the integer index. An integer offered to a text field gets no
    // such conversion and is refused below.
    const Value key = serializer.setPropertyValue(keyValue(ServicePortKey()), fx().servicePortKeyFields[PortIdx], enumValue(1));
    EXPECT_EQ(key.getValue<ServicePortKey>().portIdx, 1);
    values_fixture::expectCastRefused(
        [&] { (void)serializer.setPropertyValue(keyValue(ServicePortKey()), fx().servicePortKeyFields[PortType], intValue(1)); },
        u"Integer");
}

TEST(ServicePortKeySerializer, APropertyOfRateInfoIsNoSuchProperty)
{
    values_fixture::expectMessage<qf0::messages::NoSuchProperty>(
        [] { (void)ServicePortKeyDatatypeSerializer().getPropertyValue(keyValue(ServicePortKey()), fx().rateInfoFields[Period]); },
        {std::u16string(u"period"), std::u16string(u"ZodovIroInfoRepo.ServicePortKey")});
    values_fixture::expectMessage<qf0::messages::NoSuchProperty>(
        [] { (void)ServicePortKeyDatatypeSerializer().setPropertyValue(keyValue(ServicePortKey()), meta::Property(), intValue(1)); },
        {std::u16string(), std::u16string(u"ZodovIroInfoRepo.ServicePortKey")});
}

TEST(ServicePortKeySerializer, CombinesAsRateInfoDoes)
{
    const ServicePortKeyDatatypeSerializer serializer;
    const ServicePortKey key = ServicePortKey().setPortIdx(1).setBlockPath(u"b");
    const Value set = serializer.combineAsUnmanagedSetValue(fx().servicePortKey, {keyValue(key), keyValue(key)});
    EXPECT_EQ(static_cast<const std::set<ServicePortKey>*>(set.getCell())->size(), 1u);
    EXPECT_NO_THROW(set.checkCompatible<std::set<ServicePortKey>>());
    const Value sequence = serializer.combineAsUnmanagedSequenceValue(fx().servicePortKey, {keyValue(key), keyValue(key)});
    EXPECT_EQ(static_cast<const std::vector<ServicePortKey>*>(sequence.getCell())->size(), 2u);
    EXPECT_EQ(sequence.extract().size(), 2u);

    const Value empty = serializer.createEmptyOptionalValue();
    EXPECT_EQ(empty.m_kind, qf::zero::VALUE_OPTIONAL);
    EXPECT_FALSE(empty.hasCell());
    // The empty optional is of the right type but is no single record, so it cannot become an item
    // of a set either.
    values_fixture::expectCastRefused([&] { (void)serializer.combineAsUnmanagedSetValue(fx().servicePortKey, {empty}); },
                                      u"ZodovIroInfoRepo.ServicePortKey");
}

} // namespace
