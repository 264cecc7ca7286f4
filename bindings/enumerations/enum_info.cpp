#include "bindings/enumerations/enum_info.hpp"

std::string qf::zero::tvi::storageClassOf(const std::string& storageTypeName)
{
    static const std::string suffix = " scalar";
    if (storageTypeName.size() > suffix.size() &&
        storageTypeName.compare(storageTypeName.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return storageTypeName.substr(0, storageTypeName.size() - suffix.size());
    }
    return storageTypeName;
}
