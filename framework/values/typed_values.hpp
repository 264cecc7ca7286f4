#pragma once
// The typed builders and readers of qf::zero::Value for this library's datum types. Every
// builder checks the value it made and every reader checks before it reads, so a value of
// the wrong type is refused at the first place it is used as a T.
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/values/datum_kinds.hpp"
#include "framework/values/messages.hpp"
#include "framework/values/report_exception.hpp"
#include "framework/values/value_cells.hpp"
#include "framework/values/value_checks.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/value/value.hpp"

namespace qf::zero::values {

// The declared type of a property; empty for a null property.
inline meta::Type declaredType(const meta::Property& property)
{
    return property ? property.impl()->getType() : meta::Type();
}

// A detached collection value of `itemType`, marked unmanaged and listed by its extractor;
// not yet checked.
template <DetachedCollectionType C>
Value makeDetachedCollectionValue(const meta::Type& itemType, C&& items)
{
    Value value;
    value.m_type = itemType;
    value.m_kind = DetachedCollection<C>::ordered ? VALUE_SEQUENCE : VALUE_SET;
    attachCell<C>(value, std::move(items));
    value.setUnmanaged();
    value.m_extractor = &Value::typeMapperBasedExtractor<C>;
    return value;
}

} // namespace qf::zero::values

namespace qf::zero {

template <class T>
Value Value::createElementValue(const meta::Property& property, const T& element)
{
    static_assert(values::ElementHandle<T>, "element values hold handles of element classes");
    // A value of a subclass instance carries the subclass; an empty or dead handle the
    // property's declared type.
    Value value = values::makeSingleValue<T>(
        element ? meta::Type(element.getImpl()->getMetaClass()) : values::declaredType(property), element);
    value.checkCompatible<T>();
    return value;
}

template <class T>
Value Value::createPrimitiveValue(const meta::Property& property, const T& datum)
{
    if constexpr (values::OptionalOf<T>::value) {
        using P = typename values::OptionalOf<T>::Inner;
        static_assert(values::OptionalPrimitive<P>, "no optional values of this type");
        if (datum) {
            Value value = values::makeSingleValue<P>(values::declaredType(property), *datum);
            value.checkCompatible<T>();
            return value;
        }
        // Only an optional property may be left without a value.
        if (!property || property.impl()->getValueFlags() != 0) {
            reportException(qf0::messages::InvalidValue());
        }
        return values::makeEmptyOptionalValue(values::declaredType(property));
    } else {
        return createPrimitiveValue<T>(values::declaredType(property), datum, true);
    }
}

template <class T>
Value Value::createPrimitiveValue(const meta::Type& type, const T& datum, bool)
{
    static_assert(values::StandardPrimitive<T> || values::ValueRecord<T>, "no plain values of this type");
    Value value = values::makeSingleValue<T>(type, datum);
    value.checkCompatible<T>();
    return value;
}

template <class T>
Value Value::createPrimitiveValue(const CarriedType& type, const T& datum, bool)
{
    static_assert(values::StandardPrimitive<T> || values::ValueRecord<T>, "no plain values of this type");
    Value value = values::makeSingleValue<T>(type, datum);
    value.checkCompatible<T>();
    return value;
}

template <class T>
T Value::toNonReflective(const void* cell, const Value& owner)
{
    static_assert(values::ValueRecord<T>, "only value-type records have a reflective form");
    if (!owner.m_reflective) {
        return *static_cast<const T*>(cell);
    }
    const ReflectiveDataType fields(*static_cast<const ReflectiveDataType*>(cell));
    const boost::optional<Value> plain = fields.toNonReflectiveDataTypeValue();
    if (!plain) {
        // Without a serializer for its type the record cannot be read; say which type.
        values::refuseCast(owner);
    }
    return plain->getValue<T>();
}

template <class T>
T Value::getValue() const&
{
    checkCompatible<T>();
    if constexpr (values::OptionalOf<T>::value) {
        using P = typename values::OptionalOf<T>::Inner;
        static_assert(values::OptionalPrimitive<P>, "no optional values of this type");
        // Only a single value holds the datum; any other kind reads as no value.
        if (!m_cell || m_kind != VALUE_SINGLE) {
            return T();
        }
        return T(values::readPrimitiveCell<P>(*this));
    } else if constexpr (values::StandardPrimitive<T>) {
        return m_cell ? values::readPrimitiveCell<T>(*this) : T();
    } else if constexpr (values::ValueRecord<T>) {
        return m_cell ? toNonReflective<T>(m_cell, *this) : T();
    } else {
        static_assert(values::ElementHandle<T>, "no typed read for this type");
        // The copy holds its own reference.
        return m_cell ? T(*static_cast<const T*>(m_cell)) : T();
    }
}

// A datum the value owns and holds as a T (a text, a plain record) is moved out; anything
// else reads as from a lasting value. Element handles are copied: a value of a subclass
// instance may hold a handle of another class than the one read.
template <class T>
T Value::getValue() &&
{
    constexpr bool movable = std::is_same_v<T, std::u16string> || std::is_same_v<T, std::string> || values::ValueRecord<T>;
    if constexpr (movable) {
        checkCompatible<T>();
        const bool owned = m_deleter != nullptr || holdsInPlace();
        if (m_cell && owned && !m_reflective) {
            return std::move(*static_cast<T*>(m_cell));
        }
    }
    return static_cast<const Value&>(*this).getValue<T>();
}

template <class C>
std::vector<Value> Value::typeMapperBasedExtractor(const Value& value)
{
    static_assert(values::DetachedCollectionType<C>, "only detached collections are listed");
    using I = typename values::DetachedCollection<C>::Item;
    const C items = value.m_cell ? *static_cast<const C*>(value.m_cell) : C();
    std::vector<Value> result;
    result.reserve(items.size());
    for (const I& item : items) {
        Value single;
        if constexpr (values::PackageEnumeration<I>) {
            single = values::makeEnumeratorValue(value.m_type, static_cast<std::int32_t>(item));
        } else {
            single = values::makeSingleValue<I>(value.m_type, item);
        }
        single.checkCompatible<I>();
        result.push_back(std::move(single));
    }
    return result;
}

} // namespace qf::zero

namespace qf::zero::values {

// One item of a detached collection, read out of a single value that is checked as an I.
template <CollectionItem I>
I readItem(const Value& item)
{
    if constexpr (PackageEnumeration<I>) {
        item.checkCompatible<I>();
        return static_cast<I>(readLow32(item));
    } else {
        return item.getValue<I>();
    }
}

// A checked detached collection of `itemType` made of single item values, the first item
// that does not fit refusing the whole list. A sequence keeps every item in order; a set
// keeps each item once, the first of those that compare equal.
template <DetachedCollectionType C>
Value combineItems(const meta::Type& itemType, const std::vector<Value>& items)
{
    using I = typename DetachedCollection<C>::Item;
    C collected;
    if constexpr (DetachedCollection<C>::ordered) {
        collected.reserve(items.size());
        for (const Value& item : items) {
            collected.push_back(readItem<I>(item));
        }
    } else {
        for (const Value& item : items) {
            collected.insert(readItem<I>(item));
        }
    }
    Value value = makeDetachedCollectionValue(itemType, std::move(collected));
    value.checkCompatible<C>();
    return value;
}

} // namespace qf::zero::values
