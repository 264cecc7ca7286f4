#pragma once
// The marshaler of an enumeration of another package, which that package's host layer
// registers with the framework where it runs: this host has no such layer, so a test that
// converts such values registers this one for as long as it runs. A value crosses as an
// object of the enumeration's host class over one int32.
#include "framework/values/value_cells.hpp"
#include "kobj/class_system.hpp"
#include "ky/ky_array.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/tvi/marshaler_registry.hpp"
#include "qf0/tvi/value_marshaler.hpp"

#include <memory>
#include <stdexcept>
#include <string>

namespace host_test {

class ImportedEnumerationMarshaler : public qf::zero::tvi::ValueMarshaler {
public:
    ImportedEnumerationMarshaler(const qf::zero::meta::Type& type, std::string hostClass)
        : m_type(type), m_hostClass(std::move(hostClass))
    {
    }

    kyArray_tag* convertToKyArray(const qf::zero::Value& value) override
    {
        ky::ArrayPtr storage(kyCreateNumericScalar(ky::INT32_CLASS, 0, qf::zero::values::readLow32(value)));
        return omCreateBuiltinBasedArrayFromUnderlyingArray(kobj::internal::makeInterned(m_hostClass), storage.get());
    }
    void releaseKyArray(void*, kyArray_tag* const& array) override { kyDestroyArray(array); }
    qf::zero::Value convertFromKyArray(kyArray_tag* const& array) override
    {
        const kyArray_tag* storage = array != nullptr && kyIsClass(array, m_hostClass.c_str()) ? omGetUnderlyingArray(array) : nullptr;
        if (storage == nullptr || storage->cells.size() != 1) {
            throw std::invalid_argument("not one " + m_hostClass);
        }
        return qf::zero::values::makeEnumeratorValue(m_type, static_cast<std::int32_t>(storage->cells[0]));
    }
    qf::zero::Value toUnmanagedSequenceValue(kyArray_tag*) override { throw std::logic_error("no collections of it"); }
    qf::zero::Value toUnmanagedSetValue(kyArray_tag*) override { throw std::logic_error("no collections of it"); }
    const char* getHostClassName() const override { return m_hostClass.c_str(); }
    qf::zero::meta::Type getType() const override { return m_type; }

private:
    qf::zero::meta::Type m_type;
    std::string m_hostClass;
};

// Registers the marshaler of the enumeration the registry holds under `name` (also its host
// class name) for the scope's lifetime.
class ImportedEnumerationRegistration {
public:
    explicit ImportedEnumerationRegistration(const std::string& name)
        : m_type(qf::zero::meta::MetaRegistry::getInstance()->getType(std::u16string(name.begin(), name.end())))
    {
        qf::zero::tvi::MetaMarshalerRegistry::getInstance().registerTypeMarshaler(
            m_type, std::make_unique<ImportedEnumerationMarshaler>(m_type, name));
    }
    ImportedEnumerationRegistration(const ImportedEnumerationRegistration&) = delete;
    ImportedEnumerationRegistration& operator=(const ImportedEnumerationRegistration&) = delete;
    ~ImportedEnumerationRegistration() { qf::zero::tvi::MetaMarshalerRegistry::getInstance().unregisterTypeMarshaler(m_type); }

private:
    qf::zero::meta::Type m_type;
};

} // namespace host_test
