#include "bindings/elements/host_values.hpp"

#include "framework/values/report_exception.hpp"
#include "kobj/class_system.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/registry/meta_registry.hpp"
#include "qf0/tvi/marshaler_registry.hpp"

#include <set>
#include <vector>

namespace {

// The framework's host package: its model, element and collection classes.
constexpr std::string_view kFrameworkHostPackage = "qf.zero.";

bool isElementHostClass(const qf::zero::meta::Package& package, const std::string& name)
{
    const qf::zero::meta::Package::Impl* impl = package.impl();
    if (impl == nullptr) {
        return false;
    }
    for (const qf::zero::meta::Type& type : impl->getTypes()) {
        const auto* cls = dynamic_cast<const qf::zero::meta::Class::Impl*>(type.getImpl());
        if (cls != nullptr && name == cls->getHostClassName()) {
            return true;
        }
    }
    for (const qf::zero::meta::Package& nested : impl->getSubpackages()) {
        if (isElementHostClass(nested, name)) {
            return true;
        }
    }
    return false;
}

// Whether objects of the class hold a model: the framework's classes and those derived from
// them, and the host class of an element class of any registered package (whatever the host
// knows of its superclasses).
bool holdsModel(const std::string& className)
{
    const qf::zero::meta::MetaRegistry& registry = *qf::zero::meta::MetaRegistry::getInstance();
    std::lock_guard lock(registry.getMutex());
    const std::vector<qf::zero::meta::Package> roots = registry.getRootPackages();
    const kobj::COSClass* cls = kobj::COSClass::findClass(className);
    for (std::string name = className; !name.empty();) {
        if (name.starts_with(kFrameworkHostPackage)) {
            return true;
        }
        for (const qf::zero::meta::Package& root : roots) {
            if (isElementHostClass(root, name)) {
                return true;
            }
        }
        cls = cls != nullptr ? cls->getSuperclass() : nullptr;
        name = cls != nullptr ? cls->getFullName() : std::string();
    }
    return false;
}

} // namespace

bool tvi::element_host::holdsModelObject(const kyArray_tag* array)
{
    // Arrays nest as deep as script code makes them: walked without recursion.
    std::vector<const kyArray_tag*> pending{array};
    std::set<std::string> harmless;
    while (!pending.empty()) {
        const kyArray_tag* next = pending.back();
        pending.pop_back();
        if (next == nullptr) {
            continue;
        }
        for (const auto& object : next->objects) {
            if (object != nullptr && harmless.count(object->getClassName()) == 0) {
                if (holdsModel(object->getClassName())) {
                    return true;
                }
                harmless.insert(object->getClassName());
            }
        }
        for (const auto& element : next->elements) {
            pending.push_back(element.get());
        }
        pending.push_back(next->underlying.get());
    }
    return false;
}

qf::zero::tvi::ValueMarshaler& tvi::element_host::marshalerOf(const qf::zero::meta::Type& type)
{
    qf::zero::tvi::ValueMarshaler* found = qf::zero::tvi::MetaMarshalerRegistry::getInstance().getPropertyMarshaler(type);
    if (found == nullptr) {
        qf::zero::reportException(qf0::messages::NoSuchType(type ? type.impl()->getQualifiedName() : std::u16string()));
    }
    return *found;
}
