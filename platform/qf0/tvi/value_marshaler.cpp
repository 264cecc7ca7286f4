/*
 * Default conversions between host object arrays and lists of framework values, built on the
 * one-value conversions a concrete marshaler supplies. A collection goes out through getAllValues
 * and fromValueVector; an object array comes in through toValueVector, which checks the whole
 * array before it converts an element. A mismatch in either direction raises
 * CannotCastIncompatibleTypes with the host class name.
 */
#include "qf0/tvi/value_marshaler.hpp"

#include "kobj/class_system.hpp"
#include "foundation/i18n/utf.hpp"
#include "qf0/errors/framework_error.hpp"
#include "ky/ky_array.hpp"
#include "qf0/collections/abstract_primitive_collection.hpp"

namespace {

// What a conversion wanted and did not get: the framework's message naming the host class.
[[noreturn]] void refuse(const char* hostClassName)
{
    qf::zero::raiseFrameworkError("CannotCastIncompatibleTypes", {fl::i18n::utf8_to_ustring(hostClassName ? hostClassName : "")});
}

} // namespace

void qf::zero::tvi::ValueMarshaler::initializeDependencies() {}

void qf::zero::tvi::ValueMarshaler::releaseConverted(const Value&) {}

kyArray_tag* qf::zero::tvi::ValueMarshaler::fromCollection(const AbstractPrimitiveCollection& collection)
{
    return fromValueVector(collection.getAllValues());
}

kyArray_tag* qf::zero::tvi::ValueMarshaler::fromValueVector(const std::vector<Value>& values)
{
    const kobj::InternedName className = kobj::internal::makeInterned(std::string(getHostClassName()));
    ky::ArrayPtr result(omCreateKOBJEmpty(className));
    for (const Value& value : values) {
        ky::ArrayPtr item(convertToKyArray(value));
        // The item's object is put into the joined array below, so a conversion must yield an
        // object array of exactly one element.
        if (!omIsKOBJ(item.get()) || item->objects.size() != 1) {
            refuse(getHostClassName());
        }
        result->objects.push_back(item->objects[0]);
    }
    // Three values give 1x3, none gives 0x0.
    result->dims = {result->objects.empty() ? 0u : 1u, result->objects.size()};
    return result.release();
}

std::vector<qf::zero::Value> qf::zero::tvi::ValueMarshaler::toValueVector(kyArray_tag* array)
{
    if (!isCorrectType(array)) {
        refuse(getHostClassName());
    }
    std::vector<Value> values;
    values.reserve(array->objects.size());
    for (const auto& object : array->objects) {
        // convertFromKyArray takes an array, not an object, so the element is wrapped for one pass
        // of the loop.
        ky::ArrayPtr single(omWrapInstance(object));
        kyArray_tag* item = single.get();
        values.push_back(convertFromKyArray(item));
    }
    return values;
}

bool qf::zero::tvi::ValueMarshaler::isCorrectType(kyArray_tag* array) const
{
    return array != nullptr && omIsKOBJ(array) && kyIsA(array, getHostClassName());
}
