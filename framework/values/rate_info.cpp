#include "framework/values/rate_info.hpp"

#include <cstdint>

#include "framework/values/field_order.hpp"
#include "framework/values/hash_combine.hpp"

namespace ZodovIroInfoRepo {

bool RateInfo::operator==(const RateInfo& other) const
{
    return period == other.period && offset == other.offset && nonFcnCallPartitionName == other.nonFcnCallPartitionName &&
           clockedByExternalRuntimeEvent == other.clockedByExternalRuntimeEvent &&
           taskedExplicitly == other.taskedExplicitly && rateIdx == other.rateIdx && priority == other.priority &&
           compiled == other.compiled && needAbsoluteTime == other.needAbsoluteTime && isEmpty == other.isEmpty;
}

int RateInfo::compareWith(const RateInfo& other) const
{
    using qf::zero::values::compareField;
    int order = compareField(period, other.period);
    if (order == 0) {
        order = compareField(offset, other.offset);
    }
    if (order == 0) {
        order = compareField(nonFcnCallPartitionName, other.nonFcnCallPartitionName);
    }
    if (order == 0) {
        order = compareField(clockedByExternalRuntimeEvent, other.clockedByExternalRuntimeEvent);
    }
    if (order == 0) {
        order = compareField(taskedExplicitly, other.taskedExplicitly);
    }
    if (order == 0) {
        order = compareField(rateIdx, other.rateIdx);
    }
    if (order == 0) {
        order = compareField(priority, other.priority);
    }
    if (order == 0) {
        order = compareField(compiled, other.compiled);
    }
    if (order == 0) {
        order = compareField(needAbsoluteTime, other.needAbsoluteTime);
    }
    if (order == 0) {
        order = compareField(isEmpty, other.isEmpty);
    }
    return order;
}

} // namespace ZodovIroInfoRepo

std::size_t std::hash<ZodovIroInfoRepo::RateInfo>::operator()(const ZodovIroInfoRepo::RateInfo& rate) const
{
    using qf::zero::values::hashCombine;
    std::uint64_t seed = 0;
    hashCombine(seed, std::hash<double>()(rate.period));
    hashCombine(seed, std::hash<double>()(rate.offset));
    hashCombine(seed, std::hash<std::u16string>()(rate.nonFcnCallPartitionName));
    hashCombine(seed, std::hash<bool>()(rate.clockedByExternalRuntimeEvent));
    hashCombine(seed, std::hash<bool>()(rate.taskedExplicitly));
    hashCombine(seed, std::hash<int>()(rate.rateIdx));
    hashCombine(seed, std::hash<int>()(rate.priority));
    hashCombine(seed, std::hash<bool>()(rate.compiled));
    hashCombine(seed, std::hash<bool>()(rate.needAbsoluteTime));
    hashCombine(seed, std::hash<bool>()(rate.isEmpty));
    return seed;
}
