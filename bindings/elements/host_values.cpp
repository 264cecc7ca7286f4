#include "bindings/elements/host_values.hpp"

double tvi::element_host::wholeNumber(const kyArray_tag* array, double low, double high, const char* wanted)
{
    if (array == nullptr || !kyIsNumeric(array) || kyGetNumberOfElements(array) != 1 || array->cells.size() != 1) {
        refuse("InvalidPropertyValue", std::string("The value must be one ") + wanted + ".");
    }
    const double value = array->cells[0];
    if (!std::isfinite(value) || value != std::trunc(value) || value < low || value > high) {
        refuse("InvalidPropertyValue", std::string("The value is out of range for ") + wanted + ".");
    }
    return value;
}

std::string tvi::element_host::HostValue<std::string>::from(const kyArray_tag* a)
{
    char* text = kyArrayToString_UTF8(a);
    if (text == nullptr) {
        refuse("InvalidPropertyValue", "The value must be a character array.");
    }
    std::string value(text);
    kyFree(text);
    return value;
}

std::string tvi::element_host::registeredHostName(const char16_t* qualifiedName)
{
    const qf::zero::meta::Type type = qf::zero::values::registryType(qualifiedName);
    const char* name = type ? type.impl()->getHostClassName() : nullptr;
    return name ? std::string(name) : std::string();
}
