#pragma once
// A scratch area in the meta registry: holds the registry's lock, keeps its model thawed
// and keeps a transaction of it open, which the destructor abandons, so whatever a test
// creates or registers there is gone afterwards.
#include "qf0/errors/framework_error.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/registry/abstract_meta_package.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace qf::zero::meta::test {

struct TestMetaPackage : AbstractMetaPackage {};

class RegistryScratch {
public:
    RegistryScratch()
        : m_registry(*MetaRegistry::getInstance()),
          m_lock(m_registry.getMutex()),
          m_thawer(m_registry.getFreezer().thaw()),
          m_transaction(m_registry.getModel().getImpl()->beginTransaction(true))
    {
    }

    MetaRegistry& registry() { return m_registry; }
    TestMetaPackage& meta() { return m_meta; }
    const Model& model() const { return m_registry.getModel(); }

    // A root package (unnamed, of `uri`) holding one named package.
    Package rootWithPackage(const std::u16string& uri, const std::u16string& name)
    {
        Package root = m_meta.createPackage(u"", uri);
        Package package = m_meta.createPackage(name, uri + u"/" + name);
        package.impl()->setParentPackage(root);
        return root;
    }

    Class classIn(const Package& package, const std::u16string& name, const Class& super = Class())
    {
        Class type = m_meta.createClass(name, "", false, "");
        type.impl()->setOwningPackage(package);
        type.impl()->setSuperclass(super ? super : ModelElement::metaClass());
        return type;
    }

private:
    MetaRegistry& m_registry;
    std::lock_guard<std::recursive_mutex> m_lock;
    Model::Thawer m_thawer;
    Transaction m_transaction;
    TestMetaPackage m_meta;
};

// Runs `call` and returns the id of the framework error it raised ("" when none).
template <class F>
std::string frameworkErrorOf(F&& call)
{
    try {
        call();
    } catch (const FrameworkError& e) {
        return e.id();
    }
    return "";
}

} // namespace qf::zero::meta::test
