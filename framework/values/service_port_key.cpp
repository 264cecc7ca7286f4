#include "framework/values/service_port_key.hpp"

#include <cstdint>

#include "framework/values/field_order.hpp"
#include "framework/values/hash_combine.hpp"

namespace ZodovIroInfoRepo {

bool ServicePortKey::operator==(const ServicePortKey& other) const
{
    return portIdx == other.portIdx && portType == other.portType && blockPath == other.blockPath &&
           startElemIdx == other.startElemIdx;
}

int ServicePortKey::compareWith(const ServicePortKey& other) const
{
    using qf::zero::values::compareField;
    int order = compareField(portIdx, other.portIdx);
    if (order == 0) {
        order = compareField(portType, other.portType);
    }
    if (order == 0) {
        order = compareField(blockPath, other.blockPath);
    }
    if (order == 0) {
        order = compareField(startElemIdx, other.startElemIdx);
    }
    return order;
}

} // namespace ZodovIroInfoRepo

std::size_t std::hash<ZodovIroInfoRepo::ServicePortKey>::operator()(const ZodovIroInfoRepo::ServicePortKey& key) const
{
    using qf::zero::values::hashCombine;
    std::uint64_t seed = 0;
    hashCombine(seed, std::hash<int>()(key.portIdx));
    hashCombine(seed, std::hash<std::u16string>()(key.portType));
    hashCombine(seed, std::hash<std::u16string>()(key.blockPath));
    hashCombine(seed, std::hash<int>()(key.startElemIdx));
    return seed;
}
