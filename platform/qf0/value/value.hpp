#pragma once
// The framework's type-erased value: one datum of any property type with its metamodel
// type and the functions that free, copy, compare, list and hash it through an untyped
// cell. The typed builders, readers and checks are member templates whose definitions
// belong to the library that knows the datum types.
#include "qf0/meta/data_type.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/meta/type.hpp"

#include <boost/optional.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qf::zero {

class Value;

// Kind of datum a value carries.
enum ValueFlags : std::int32_t {
    VALUE_OPTIONAL = 0, // optional without a value
    VALUE_SINGLE = 1,
    VALUE_SEQUENCE = 2,
    VALUE_SET = 3,
};

class ValueMeta {
public:
    ValueMeta() = default;
    // Starts a value that refers to the live collection of `property`.
    explicit ValueMeta(const meta::Property& property);

    const meta::Type& getType() const noexcept { return m_type; }
    const meta::Type& getSecondType() const noexcept { return m_secondType; }
    const meta::Property& getProperty() const noexcept { return m_property; }
    ValueFlags getKind() const noexcept { return m_kind; }
    bool isReflective() const noexcept { return m_reflective; }
    bool isManaged() const noexcept { return m_managed; }
    // Marks a value whose cell owns a detached container rather than a live collection.
    void setUnmanaged() noexcept { m_managed = false; }

    meta::Type m_type;
    meta::Type m_secondType;
    meta::Property m_property;
    ValueFlags m_kind = VALUE_OPTIONAL;
    bool m_reflective = false;
    bool m_managed = true;
};

class Value : public ValueMeta {
public:
    using Deleter = void (*)(void*);
    using Cloner = void* (*)(void*);
    using Comparator = bool (*)(void*, void*);
    using Extractor = std::vector<Value> (*)(const Value&);
    using Hasher = unsigned long (*)(void*);

    Value() = default;
    using ValueMeta::ValueMeta;
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    // Equal when kind and type agree and the stored comparator says the cells are equal.
    friend bool operator==(const Value& a, const Value& b);
    std::uint64_t hash() const;
    // The items of a collection value; empty for single values.
    std::vector<Value> extract() const { return m_extractor ? m_extractor(*this) : std::vector<Value>{}; }

    void* getCell() const noexcept { return m_cell; }
    bool hasCell() const noexcept { return m_cell != nullptr; }

    // --- typed members, defined by the library for its datum types ---
    template <class T>
    void checkCompatible() const;
    template <class T>
    T getValue() const;
    template <class T>
    static Value createPrimitiveValue(const meta::Property& property, const T& datum);
    template <class T>
    static Value createPrimitiveValue(const meta::Type& type, const T& datum, bool);
    template <class T>
    static Value createElementValue(const meta::Property& property, const T& element);
    template <class T>
    Value(const meta::Type& type, const T& datum, ValueFlags kind);
    template <class T>
    static T toNonReflective(const void* cell, const Value& owner);
    template <class T>
    static bool genericComparator(void* a, void* b);
    template <class T>
    static unsigned long genericHasher(void* cell);
    template <class T>
    static void* genericCloner(void* cell);
    template <class T>
    static void genericDeleter(void* cell);
    template <class C>
    static std::vector<Value> typeMapperBasedExtractor(const Value& value);

    void* m_cell = nullptr;
    Deleter m_deleter = nullptr;
    Cloner m_cloner = nullptr;
    Comparator m_comparator = nullptr;
    Extractor m_extractor = nullptr;
    Hasher m_hasher = nullptr;

private:
    void destroyCell() noexcept;
};

// A value-type record held field by field, as a loader produces it before the record's own
// type is known to it.
class ReflectiveDataType {
public:
    ReflectiveDataType() = default;
    explicit ReflectiveDataType(const meta::DataType& type) : m_type(type) {}

    const meta::DataType& getType() const noexcept { return m_type; }
    std::unordered_map<meta::Property, Value>& fields() noexcept { return m_fields; }
    const std::unordered_map<meta::Property, Value>& fields() const noexcept { return m_fields; }

    // The plain value of the record, made by the datatype serializer registered for its
    // type; none when no serializer is registered.
    boost::optional<Value> toNonReflectiveDataTypeValue() const;

    friend bool operator==(const ReflectiveDataType& a, const ReflectiveDataType& b) { return a.m_type == b.m_type && a.m_fields == b.m_fields; }

private:
    meta::DataType m_type;
    std::unordered_map<meta::Property, Value> m_fields;
};

} // namespace qf::zero
