#pragma once
// The element's own copy of a host array: made for containment when assigned, released
// when replaced or destroyed. Elements, storages and builders each hold one.
#include "kobj/property_array_deleter.hpp"
#include "ky/ky_array.hpp"

#include <utility>

namespace cv::element {

class HostArrayCopy {
public:
    HostArrayCopy() noexcept = default;
    HostArrayCopy(const HostArrayCopy& other) : m_array(copyOf(other.m_array)) {}
    HostArrayCopy& operator=(const HostArrayCopy& other)
    {
        reset(other.m_array);
        return *this;
    }
    ~HostArrayCopy() { kobj::property_array_deleter()(m_array); }

    // Holds a copy of `array`, or nothing for null; the copy is made before the old one goes.
    void reset(const kyArray_tag* array)
    {
        kyArray_tag* copy = copyOf(array);
        std::swap(copy, m_array);
        kobj::property_array_deleter()(copy);
    }
    kyArray_tag* get() const noexcept { return m_array; }

private:
    static kyArray_tag* copyOf(const kyArray_tag* array) { return array ? omCopyArrayForPropertyContainment(array) : nullptr; }
    kyArray_tag* m_array = nullptr;
};

} // namespace cv::element
