#include "kobj/script_driver.hpp"

#include "kobj/class_system.hpp"
#include "kobj/host_error.hpp"

namespace {

kobj::COSPropInfo& propertyOf(const kyArray_tag* object, const std::string& name, kobj::COSInterface*& self)
{
    self = omGetArrayElement(object, 0);
    if (self == nullptr) {
        throw kobj::HostError("Tarvo:class:InvalidHandle", "Invalid or deleted object.");
    }
    kobj::COSClass* cls = kobj::COSClass::getClass(kobj::internal::makeInterned(object->className), nullptr);
    kobj::COSPropInfo* property = cls->findProperty(name);
    if (property == nullptr) {
        throw kobj::HostError("Tarvo:class:UnknownProperty", "No property '" + name + "' in class '" + object->className + "'.");
    }
    return *property;
}

// Inputs are only read; the host's call convention just does not say so in the type.
std::vector<kobj::COSValue> asInputs(const std::vector<const kyArray_tag*>& inputs)
{
    std::vector<kobj::COSValue> arguments;
    for (const kyArray_tag* input : inputs) {
        arguments.push_back(const_cast<kyArray_tag*>(input));
    }
    return arguments;
}

} // namespace

ky::ArrayPtr kobj::script::construct(const std::string& className, const std::vector<const kyArray_tag*>& inputs)
{
    std::vector<COSValue> arguments = asInputs(inputs);
    static const COSClient client;
    return ky::ArrayPtr(omConstructObjectWithClient(internal::makeInterned(className), static_cast<int>(arguments.size()),
                                                    arguments.data(), &client));
}

ky::ArrayPtr kobj::script::getProperty(const kyArray_tag* object, const std::string& name)
{
    COSInterface* self = nullptr;
    COSPropInfo& property = propertyOf(object, name, self);
    kyArray_tag* value = property.getValue(self);
    // The script keeps a copy; the descriptor takes its own array back.
    ky::ArrayPtr copy(value ? new kyArray_tag(*value) : nullptr);
    property.releaseValue(nullptr, value);
    return copy;
}

void kobj::script::setProperty(const kyArray_tag* object, const std::string& name, const kyArray_tag* value)
{
    COSInterface* self = nullptr;
    propertyOf(object, name, self).setValue(self, value);
}

std::vector<ky::ArrayPtr> kobj::script::call(const std::string& className, const std::string& method, int nlhs,
                                              const std::vector<const kyArray_tag*>& inputs)
{
    COSClass* cls = COSClass::getClass(internal::makeInterned(className), nullptr);
    COSMethodInfo* info = cls->findMethod(method);
    if (info == nullptr) {
        throw HostError("Tarvo:class:UnknownMethod", "No method '" + method + "' in class '" + className + "'.");
    }
    checkInputCount(*info, static_cast<int>(inputs.size()));
    std::vector<COSValue> arguments = asInputs(inputs);
    std::vector<COSValue> outputs(static_cast<std::size_t>(std::max(nlhs, 1)), nullptr);
    static const COSClient client;
    int count = nlhs;
    try {
        info->invoke(&client, count, outputs.data(), static_cast<int>(arguments.size()), arguments.data());
    } catch (...) {
        for (COSValue output : outputs) {
            kyDestroyArray(output);
        }
        throw;
    }
    std::vector<ky::ArrayPtr> results;
    for (COSValue output : outputs) {
        results.emplace_back(output);
    }
    return results;
}
