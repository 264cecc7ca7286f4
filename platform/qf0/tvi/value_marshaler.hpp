#pragma once
// The framework's converter between values of one metamodel type and host arrays. One
// object per type, found through the marshaler registry by the type of the value in hand.
#include "qf0/meta/type.hpp"
#include "qf0/value/value.hpp"

#include <vector>

struct kyArray_tag;

namespace qf::zero {
class AbstractPrimitiveCollection;
}

namespace qf::zero::tvi {

class ValueMarshaler {
public:
    virtual ~ValueMarshaler() = default;

    // Work a marshaler needs done once before first use; nothing by default.
    virtual void initializeDependencies();
    // A collection as one host array (new, the caller's): its values converted one by one.
    virtual kyArray_tag* fromCollection(const AbstractPrimitiveCollection& collection);
    // Values as one 1xN object array of the host class; an empty object for none.
    virtual kyArray_tag* fromValueVector(const std::vector<Value>& values);
    // One value as a new host array.
    virtual kyArray_tag* convertToKyArray(const Value& value) = 0;
    virtual kyArray_tag* toKyArray(const Value& value) { return convertToKyArray(value); }
    // Destroys an array this marshaler handed out.
    virtual void releaseKyArray(void* context, kyArray_tag* const& array) = 0;
    // A host array (only read) as one value.
    virtual Value convertFromKyArray(kyArray_tag* const& array) = 0;
    virtual Value fromKyArray(kyArray_tag* array) { return convertFromKyArray(array); }
    // Gives back what a value this marshaler made from a host array holds beyond the value
    // itself, once its receiver has taken its own copy (a host array made for the
    // conversion); nothing by default.
    virtual void releaseConverted(const Value& value);
    // One value per element of an object array, each converted on its own.
    virtual std::vector<Value> toValueVector(kyArray_tag* array);
    virtual Value toUnmanagedSequenceValue(kyArray_tag* array) = 0;
    virtual Value toUnmanagedSetValue(kyArray_tag* array) = 0;
    virtual const char* getHostClassName() const = 0;
    // An object array of the host class (an empty one included).
    virtual bool isCorrectType(kyArray_tag* array) const;
    virtual meta::Type getType() const = 0;
};

// Gives values converted from host arrays back to their marshaler at the end of the scope,
// however the scope ends: the receiver of a value copies what it keeps.
class ConvertedValues {
public:
    ConvertedValues(ValueMarshaler& marshaler, const std::vector<Value>& values) noexcept : m_marshaler(marshaler), m_values(values) {}
    ConvertedValues(const ConvertedValues&) = delete;
    ConvertedValues& operator=(const ConvertedValues&) = delete;
    ~ConvertedValues()
    {
        for (const Value& value : m_values) {
            m_marshaler.releaseConverted(value);
        }
    }

private:
    ValueMarshaler& m_marshaler;
    const std::vector<Value>& m_values;
};

} // namespace qf::zero::tvi
