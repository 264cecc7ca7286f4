#pragma once
// A host package description that holds only its names, and the registrar through which
// libraries hand their type marshalers to the framework. The framework declares both; a
// library that describes packages brings the description's members (this one's are in
// bindings/empty_parent_package.cpp), the framework the registrar's.
#include "kobj/descriptions.hpp"
#include "qf0/meta/type.hpp"
#include "qf0/tvi/value_marshaler.hpp"

#include <memory>
#include <string>

namespace qf::zero::tvi {

class EmptyParentPackage : public kobj::COSPackageInfo {
public:
    static void* operator new(std::size_t size) { return kobj::allocateZeroFilled(size); }
    static void operator delete(void* block) noexcept { kobj::releaseZeroFilled(block); }

    // Splits the dotted full name at its last dot: "a.b.c" is "c" in "a.b"; a name without a
    // dot is a top-level package.
    explicit EmptyParentPackage(const std::string& fullName);

    const char* getName() const override { return m_name.c_str(); }
    void initializePackage(kobj::COSPackage*) override {}

    const std::string& name() const noexcept { return m_name; }
    const std::string& parentName() const noexcept { return m_parentName; }

    // Hands this package to the host under its parent, registering missing parents first;
    // the package belongs to the host from the call on, also when the call fails. Returns
    // the host's answer of the add.
    bool registerPackage();

    class Registrar {
    public:
        static void registerTypeMarshaler(const meta::Type& type, std::unique_ptr<ValueMarshaler> marshaler);
        static void unregisterTypeMarshaler(const meta::Type& type) noexcept;
    };

private:
    std::string m_name;
    std::string m_parentName;
};

} // namespace qf::zero::tvi
