#pragma once
// The framework's positional view of a collection of plain values: items travel as Values
// and places as indexes counted from 0.
#include <cstdint>

namespace qf::zero {

class Value;

class GenericPrimitiveInterface {
public:
    GenericPrimitiveInterface() = default;
    GenericPrimitiveInterface(const GenericPrimitiveInterface&) = delete;
    GenericPrimitiveInterface& operator=(const GenericPrimitiveInterface&) = delete;
    virtual ~GenericPrimitiveInterface() = default;
};

class GenericPrimitiveSequenceInterface : public GenericPrimitiveInterface {
public:
    virtual Value genericAt(std::uint64_t index) = 0;
    virtual void genericInsert(const Value& value, std::uint64_t index) = 0;
    virtual void genericReplace(const Value& value, std::uint64_t index) = 0;
    virtual void genericRemoveAt(std::uint64_t index) = 0;
    // -1 when no item equals the value.
    virtual std::int32_t genericIndexOf(const Value& value) const = 0;
};

} // namespace qf::zero
