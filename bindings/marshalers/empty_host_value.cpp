#include "bindings/marshalers/empty_host_value.hpp"

#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"
#include "kobj/class_system.hpp"
#include "ky/ky_array.hpp"

namespace {
const std::string kTextType = "KobjFactoryString scalar";
const std::string kScalarSuffix = " scalar";
} // namespace

kyArray_tag* tvi::createEmptyHostValue(kobj::InternedName name)
{
    if (name.str() == kTextType) {
        return kyCreateString("");
    }
    return omCreateKOBJEmpty(name);
}

std::string tvi::hostTypeNameOf(const std::string& name)
{
    if (name == kTextType || name.size() <= kScalarSuffix.size()) {
        return name;
    }
    if (name.compare(name.size() - kScalarSuffix.size(), kScalarSuffix.size(), kScalarSuffix) == 0) {
        return name.substr(0, name.size() - kScalarSuffix.size());
    }
    return name;
}

void tvi::refuseHostValue(const char* hostClassName)
{
    qf::zero::reportException(qf0::messages::CannotCastIncompatibleTypes(std::string(hostClassName ? hostClassName : "")));
}
