#pragma once
// One rate of a model or of one of its root ports. A plain record: no identity, no model,
// no change tracking; any combination of fields may be stored.
#include <cstddef>
#include <functional>
#include <string>

namespace ZodovIroInfoRepo {

class RateInfo {
public:
    // Fields in declaration order, which is also the order of equality, comparison, hash
    // and the value type's registered properties.
    double period = -1.0;
    double offset = 0.0;
    std::u16string nonFcnCallPartitionName;
    bool clockedByExternalRuntimeEvent = false;
    bool taskedExplicitly = false;
    int rateIdx = -1;
    int priority = -1;
    bool compiled = false;
    bool needAbsoluteTime = false;
    bool isEmpty = false;

    // Reals compare with ==, so a NaN period is unequal to itself and 0.0 equals -0.0.
    bool operator==(const RateInfo& other) const;
    bool operator!=(const RateInfo& other) const { return !(*this == other); }
    bool operator<(const RateInfo& other) const { return compareWith(other) < 0; }

    // -1, 0 or 1, field by field. A NaN is neither less nor greater than anything, so a
    // NaN field leaves the decision to the next field.
    int compareWith(const RateInfo& other) const;

    RateInfo& setPeriod(double value) { period = value; return *this; }
    RateInfo& setOffset(double value) { offset = value; return *this; }
    RateInfo& setNonFcnCallPartitionName(const std::u16string& value) { nonFcnCallPartitionName = value; return *this; }
    RateInfo& setClockedByExternalRuntimeEvent(bool value) { clockedByExternalRuntimeEvent = value; return *this; }
    RateInfo& setTaskedExplicitly(bool value) { taskedExplicitly = value; return *this; }
    RateInfo& setRateIdx(int value) { rateIdx = value; return *this; }
    RateInfo& setPriority(int value) { priority = value; return *this; }
    RateInfo& setCompiled(bool value) { compiled = value; return *this; }
    RateInfo& setNeedAbsoluteTime(bool value) { needAbsoluteTime = value; return *this; }
    RateInfo& setIsEmpty(bool value) { isEmpty = value; return *this; }
};

} // namespace ZodovIroInfoRepo

template <>
struct std::hash<ZodovIroInfoRepo::RateInfo> {
    std::size_t operator()(const ZodovIroInfoRepo::RateInfo& rate) const;
};
