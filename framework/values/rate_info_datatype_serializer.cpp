#include "framework/values/rate_info_datatype_serializer.hpp"

#include <set>
#include <string>

#include "framework/values/datatype_serializer_support.hpp"
#include "framework/values/typed_values.hpp"
#include "framework/values/value_type_meta.hpp"

namespace ZodovIroInfoRepo {
namespace {

using qf::zero::Value;
namespace meta = qf::zero::meta;
namespace values = qf::zero::values;

enum RateInfoField : std::size_t {
    Period,
    Offset,
    NonFcnCallPartitionName,
    ClockedByExternalRuntimeEvent,
    TaskedExplicitly,
    RateIdx,
    Priority,
    Compiled,
    NeedAbsoluteTime,
    IsEmpty,
};

std::size_t rateInfoFieldOf(const meta::Property& property)
{
    return values::fieldOf(property, value_type_meta::kRateInfoFieldCount, &value_type_meta::rateInfoProperty,
                           &value_type_meta::rateInfoType);
}

} // namespace

Value RateInfoDatatypeSerializer::getPropertyValue(const Value& value, const meta::Property& property) const
{
    return doGetPropertyValue(value.getValue<RateInfo>(), property);
}

Value RateInfoDatatypeSerializer::setPropertyValue(const Value& value, const meta::Property& property, const Value& newValue) const
{
    RateInfo record = value.getValue<RateInfo>();
    doSetPropertyValue(record, property, newValue);
    return Value::createPrimitiveValue<RateInfo>(value_type_meta::rateInfoType(), record, true);
}

Value RateInfoDatatypeSerializer::createEmptyOptionalValue() const
{
    return values::makeEmptyOptionalValue(value_type_meta::rateInfoType());
}

Value RateInfoDatatypeSerializer::createDefaultValue() const
{
    return Value::createPrimitiveValue<RateInfo>(value_type_meta::rateInfoType(), RateInfo(), true);
}

Value RateInfoDatatypeSerializer::combineAsUnmanagedSequenceValue(const meta::Type& type, const std::vector<Value>& items) const
{
    return values::combineItems<std::vector<RateInfo>>(type, items);
}

Value RateInfoDatatypeSerializer::combineAsUnmanagedSetValue(const meta::Type& type, const std::vector<Value>& items) const
{
    return values::combineItems<std::set<RateInfo>>(type, items);
}

Value RateInfoDatatypeSerializer::doGetPropertyValue(const RateInfo& record, const meta::Property& property) const
{
    switch (rateInfoFieldOf(property)) {
    case Period:
        return Value::createPrimitiveValue<double>(property, record.period);
    case Offset:
        return Value::createPrimitiveValue<double>(property, record.offset);
    case NonFcnCallPartitionName:
        return Value::createPrimitiveValue<std::u16string>(property, record.nonFcnCallPartitionName);
    case ClockedByExternalRuntimeEvent:
        return Value::createPrimitiveValue<bool>(property, record.clockedByExternalRuntimeEvent);
    case TaskedExplicitly:
        return Value::createPrimitiveValue<bool>(property, record.taskedExplicitly);
    case RateIdx:
        return Value::createPrimitiveValue<int>(property, record.rateIdx);
    case Priority:
        return Value::createPrimitiveValue<int>(property, record.priority);
    case Compiled:
        return Value::createPrimitiveValue<bool>(property, record.compiled);
    case NeedAbsoluteTime:
        return Value::createPrimitiveValue<bool>(property, record.needAbsoluteTime);
    case IsEmpty:
    default: // fieldOf answers only the fields above
        return Value::createPrimitiveValue<bool>(property, record.isEmpty);
    }
}

void RateInfoDatatypeSerializer::doSetPropertyValue(RateInfo& record, const meta::Property& property, const Value& newValue) const
{
    switch (rateInfoFieldOf(property)) {
    case Period:
        record.setPeriod(newValue.getValue<double>());
        break;
    case Offset:
        record.setOffset(newValue.getValue<double>());
        break;
    case NonFcnCallPartitionName:
        record.setNonFcnCallPartitionName(newValue.getValue<std::u16string>());
        break;
    case ClockedByExternalRuntimeEvent:
        record.setClockedByExternalRuntimeEvent(newValue.getValue<bool>());
        break;
    case TaskedExplicitly:
        record.setTaskedExplicitly(newValue.getValue<bool>());
        break;
    case RateIdx:
        record.setRateIdx(newValue.getValue<int>());
        break;
    case Priority:
        record.setPriority(newValue.getValue<int>());
        break;
    case Compiled:
        record.setCompiled(newValue.getValue<bool>());
        break;
    case NeedAbsoluteTime:
        record.setNeedAbsoluteTime(newValue.getValue<bool>());
        break;
    case IsEmpty:
    default:
        record.setIsEmpty(newValue.getValue<bool>());
        break;
    }
}

} // namespace ZodovIroInfoRepo
