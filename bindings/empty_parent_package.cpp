// The library's own package description: the names of a package and its registration under
// its parents. Its registrar of type marshalers is the framework's.
#include "qf0/tvi/empty_parent_package.hpp"

#include "kobj/class_system.hpp"
#include "kobj/host_error.hpp"

qf::zero::tvi::EmptyParentPackage::EmptyParentPackage(const std::string& fullName)
{
    const auto dot = fullName.rfind('.');
    if (dot == std::string::npos) {
        m_name = fullName;
    } else {
        m_name = fullName.substr(dot + 1);
        m_parentName = fullName.substr(0, dot);
    }
}

bool qf::zero::tvi::EmptyParentPackage::registerPackage()
{
    std::unique_ptr<EmptyParentPackage> self(this);
    if (m_parentName.empty()) {
        return kobj::COSPackage::addPackage(self.release());
    }
    kobj::COSPackage* parent = kobj::COSPackage::getPackage(kobj::internal::makeInterned(m_parentName));
    if (parent == nullptr) {
        (new EmptyParentPackage(m_parentName))->registerPackage();
        parent = kobj::COSPackage::getPackage(kobj::internal::makeInterned(m_parentName));
    }
    if (parent == nullptr) {
        // The host took the parent but cannot find it: nothing to add this package to.
        throw kobj::HostError("Tarvo:class:PackageNotFound",
                              "Package '" + m_parentName + "' cannot be found after it was registered.");
    }
    return parent->addSubPackage(self.release());
}
