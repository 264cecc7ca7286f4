#pragma once
// Factory-made properties: the descriptor base answering the host's questions from the
// attribute word, and the descriptor that reads and writes through a getter and a setter.
// Everything here is built where it is used: the descriptor base's operations are a
// library's, so the host keeps no code of its own for the descriptors.
#include "kobj/cos_interface.hpp"
#include "kobj/descriptions.hpp"
#include "kobj/factory/binding_registry.hpp"
#include "kobj/host_error.hpp"
#include "kobj/factory/scalars.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace kobj::factory::impl {

// The descriptor base: it answers the host's questions from the attribute word. Its
// operations are the binding library's (bindings/host/property_impl_base.cpp).
class PropertyImplBase : public COSPropInfo {
public:
    PropertyImplBase(const std::string& name, int attributes, const char* description);

    const char* getName() const override;
    const char* getDescription() const override;
    int getGetAccess() const override;
    int getSetAccess() const override;
    bool attributeFlag(unsigned bit) const override;
    std::uint32_t attributeWord() const noexcept { return m_attributes; }

private:
    std::string m_name;
    std::string m_description;
    std::uint32_t m_attributes;
};

class Getter {
public:
    virtual ~Getter() = default;
    virtual kyArray_tag* get(COSInterface* self) const = 0;
};

class Setter {
public:
    virtual ~Setter() = default;
    virtual void set(COSInterface* self, const kyArray_tag* value) const = 0;
};

class PropertyImpl : public PropertyImplBase {
public:
    PropertyImpl(const std::string& name, const char* description, int attributes, std::string dataType,
                 std::unique_ptr<Getter> getter, std::unique_ptr<Setter> setter)
        : PropertyImplBase(name, attributes, description), m_dataType(std::make_shared<const COSDataType>(COSDataType{std::move(dataType)})),
          m_getter(std::move(getter)), m_setter(std::move(setter))
    {
    }

    COSDataTypePtr getDataType() const override { return m_dataType; }
    kyArray_tag* getValue(COSInterface* self) override
    {
        if (!m_getter) {
            throw HostError("Tarvo:class:NoGetAccess", std::string("Property '") + getName() + "' cannot be read.");
        }
        return m_getter->get(self);
    }
    void setValue(COSInterface* self, const kyArray_tag* value) override
    {
        if (!m_setter) {
            throw HostError("Tarvo:class:NoSetAccess", std::string("Property '") + getName() + "' cannot be set.");
        }
        m_setter->set(self, value);
    }
    void releaseValue(void*, kyArray_tag* array) override { kyDestroyArray(array); }

private:
    COSDataTypePtr m_dataType;
    std::unique_ptr<Getter> m_getter;
    std::unique_ptr<Setter> m_setter;
};

// The native record of `self` bound under the class name; the host error for none.
template <class Record>
Record& boundRecord(COSInterface* self, InternedName className)
{
    void* native = self ? self->getNativeObject(className) : nullptr;
    validateSelfPointer(native, nullptr);
    return *static_cast<Record*>(native);
}

// Reads one field of a record bound to the host object.
template <class Field, class Record>
class AdaptedClassGetter final : public Getter {
public:
    using Function = Field (*)(const Record&);
    AdaptedClassGetter(InternedName className, Function function) : m_className(className), m_function(function) {}
    kyArray_tag* get(COSInterface* self) const override
    {
        return toHostArray(m_function(boundRecord<Record>(self, m_className)));
    }

private:
    InternedName m_className;
    Function m_function;
};

// Writes one field: the host value is converted, and so checked, before the record changes.
template <class Field, class Record>
class AdaptedClassSetter final : public Setter {
public:
    using Function = void (*)(Record&, Field);
    AdaptedClassSetter(InternedName className, Function function) : m_className(className), m_function(function) {}
    void set(COSInterface* self, const kyArray_tag* value) const override
    {
        Record& record = boundRecord<Record>(self, m_className);
        m_function(record, fromHostArray<Field>(value));
    }

private:
    InternedName m_className;
    Function m_function;
};

} // namespace kobj::factory::impl
