#pragma once
// The framework's type-erased value: one datum of any property type with its metamodel
// type and the functions that free, copy, compare, list and hash it through an untyped
// cell. The typed builders, readers and checks are member templates whose definitions
// belong to the library that knows the datum types.
#include "qf0/meta/data_type.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/meta/type.hpp"

#include <boost/optional.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <utility>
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

// The type a value carries: a counted handle, except where the value borrows a type that
// outlives every value of it (the types of a package's own attributes live as long as the
// package, and a built package is never unloaded). A borrowed type is held without taking
// or releasing a reference, so a read that hands out a value of it touches no shared count;
// copies borrow it too, and assigning any other handle holds that one counted. Copy it into
// a plain handle, never move it there: a moved borrowed type would be released uncounted.
class CarriedType : public meta::Type {
public:
    CarriedType() noexcept = default;
    CarriedType(const meta::Type& type) noexcept : meta::Type(type) {}
    CarriedType(meta::Type&& type) noexcept : meta::Type(std::move(type)) {}
    CarriedType(const CarriedType& other) noexcept : meta::Type(), m_borrowed(other.m_borrowed)
    {
        m_impl = other.m_impl;
        if (!m_borrowed) {
            addRef();
        }
    }
    CarriedType(CarriedType&& other) noexcept
        : meta::Type(std::move(static_cast<meta::Type&>(other))), m_borrowed(std::exchange(other.m_borrowed, false))
    {
    }
    CarriedType& operator=(const CarriedType& other) noexcept
    {
        CarriedType copy(other);
        swap(copy);
        return *this;
    }
    CarriedType& operator=(CarriedType&& other) noexcept
    {
        CarriedType moved(std::move(other));
        swap(moved);
        return *this;
    }
    CarriedType& operator=(const meta::Type& other) noexcept { return *this = CarriedType(other); }
    CarriedType& operator=(meta::Type&& other) noexcept { return *this = CarriedType(std::move(other)); }
    ~CarriedType()
    {
        if (m_borrowed) {
            m_impl = nullptr;
        }
    }

    // `type` held without a reference: only for a type that outlives every value of it.
    static CarriedType borrow(const meta::Type::Impl* type) noexcept
    {
        CarriedType held;
        held.m_impl = const_cast<meta::Type::Impl*>(type);
        held.m_borrowed = type != nullptr;
        return held;
    }
    bool isBorrowed() const noexcept { return m_borrowed; }
    void reset() noexcept { *this = CarriedType(); }

private:
    void swap(CarriedType& other) noexcept
    {
        std::swap(m_impl, other.m_impl);
        std::swap(m_borrowed, other.m_borrowed);
    }

    bool m_borrowed = false;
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

    CarriedType m_type;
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
    // Inline: most values die where a read or a check made them.
    ~Value() { destroyCell(); }

    // Equal when kind and type agree and the stored comparator says the cells are equal.
    friend bool operator==(const Value& a, const Value& b);
    std::uint64_t hash() const;
    // The items of a collection value; empty for single values.
    std::vector<Value> extract() const { return m_extractor ? m_extractor(*this) : std::vector<Value>{}; }

    // The datum; a small one lives inside the value, so its address is the value's own and
    // holds while the value neither moves nor goes.
    void* getCell() const noexcept { return m_cell; }
    bool hasCell() const noexcept { return m_cell != nullptr; }

    // A datum of at most this size that moves without throwing is held in the value itself:
    // a read hands out a value without allocating for it.
    static constexpr std::size_t kInPlaceSize = 32;
    template <class T>
    static constexpr bool fitsInPlace = sizeof(T) <= kInPlaceSize && alignof(T) <= alignof(std::uint64_t) &&
                                        std::is_nothrow_move_constructible_v<T>;

    // Makes a T from `args` the value's own cell, in place when it fits and on the heap
    // otherwise, after freeing the cell it had. Setting the functions is the caller's: the
    // deleter and cloner are those of a heap cell of T whatever the cell is, so a clone made
    // with them frees with them.
    template <class T, class... A>
    T* emplaceCell(A&&... args)
    {
        destroyCell();
        if constexpr (fitsInPlace<T>) {
            T* cell = ::new (static_cast<void*>(m_inPlace)) T(std::forward<A>(args)...);
            m_cell = cell;
            m_inPlaceFunctions = &InPlaceOf<T>::functions;
            return cell;
        } else {
            T* cell = new T(std::forward<A>(args)...);
            m_cell = cell;
            return cell;
        }
    }
    // Whether the value's own datum is held in the value itself.
    bool holdsInPlace() const noexcept { return m_inPlaceFunctions && m_cell == static_cast<const void*>(m_inPlace); }

    // --- typed members, defined by the library for its datum types ---
    template <class T>
    void checkCompatible() const;
    // A temporary value hands over its datum rather than a copy of it.
    template <class T>
    T getValue() const&;
    template <class T>
    T getValue() &&;
    template <class T>
    static Value createPrimitiveValue(const meta::Property& property, const T& datum);
    template <class T>
    static Value createPrimitiveValue(const meta::Type& type, const T& datum, bool);
    // The same of a type the value may borrow (CarriedType::borrow).
    template <class T>
    static Value createPrimitiveValue(const CarriedType& type, const T& datum, bool);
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
    // How a datum held in place is copied, moved (the source ends) and ended; a datum that is
    // trivially copied and ended is just its bytes.
    struct InPlaceFunctions {
        bool bytes;
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;
        void (*destroy)(void* cell) noexcept;
    };
    template <class T>
    struct InPlaceOf {
        static constexpr InPlaceFunctions functions{
            std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
            [](void* to, const void* from) { ::new (to) T(*static_cast<const T*>(from)); },
            [](void* to, void* from) noexcept {
                ::new (to) T(std::move(*static_cast<T*>(from)));
                static_cast<T*>(from)->~T();
            },
            [](void* cell) noexcept { static_cast<T*>(cell)->~T(); }};
    };

    void destroyCell() noexcept
    {
        if (holdsInPlace()) {
            if (!m_inPlaceFunctions->bytes) {
                m_inPlaceFunctions->destroy(m_inPlace);
            }
        } else if (m_cell && m_deleter) {
            // A cell without a deleter is not the value's own (a live collection it refers to).
            m_deleter(m_cell);
        }
        m_inPlaceFunctions = nullptr;
        m_cell = nullptr;
    }
    // Takes the cell of `other`, which is left without one; a datum held in place moves.
    void takeCell(Value& other) noexcept;

    const InPlaceFunctions* m_inPlaceFunctions = nullptr;
    alignas(std::uint64_t) unsigned char m_inPlace[kInPlaceSize];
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
