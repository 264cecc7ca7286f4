#pragma once
// Identifies a service port. A plain record, like RateInfo, but every field defaults to
// zero or empty.
#include <cstddef>
#include <functional>
#include <string>

namespace ZodovIroInfoRepo {

class ServicePortKey {
public:
    // Fields in declaration order: the order of equality, comparison, hash and properties.
    int portIdx = 0;
    std::u16string portType;
    std::u16string blockPath;
    int startElemIdx = 0;

    bool operator==(const ServicePortKey& other) const;
    bool operator!=(const ServicePortKey& other) const { return !(*this == other); }
    bool operator<(const ServicePortKey& other) const { return compareWith(other) < 0; }

    // -1, 0 or 1, field by field.
    int compareWith(const ServicePortKey& other) const;

    ServicePortKey& setPortIdx(int value) { portIdx = value; return *this; }
    ServicePortKey& setPortType(const std::u16string& value) { portType = value; return *this; }
    ServicePortKey& setBlockPath(const std::u16string& value) { blockPath = value; return *this; }
    ServicePortKey& setStartElemIdx(int value) { startElemIdx = value; return *this; }
};

} // namespace ZodovIroInfoRepo

template <>
struct std::hash<ZodovIroInfoRepo::ServicePortKey> {
    std::size_t operator()(const ZodovIroInfoRepo::ServicePortKey& key) const;
};
