/*
 * Keeps serializers in two maps keyed by type and hands out raw pointers to them, taking the meta
 * registry's mutex around the table accesses. A registration checks its arguments, adds the entry
 * and then logs an undo step. If the logging throws, the new serializer is taken out again before
 * the exception goes on.
 */
#include "qf0/registry/property_serializer_registry.hpp"

#include "qf0/model/model_impl.hpp"
#include "qf0/observe/fault.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <algorithm>
#include <functional>
#include <mutex>

namespace qf::zero::meta {
namespace {


// Registrations belong to the metamodel build under way in the meta registry's model.
void logUndo(std::function<void()> restore)
{
    Model::Impl* model = MetaRegistry::getInstance()->getModel().getImpl();
    // Outside a transaction nothing is logged and the registration simply stays; while undo steps
    // are running, no new step is added.
    if (model->inTransaction() && !model->isUndoing()) {
        model->logUndo(std::make_unique<RestoreUndo<>>(std::move(restore)));
    }
}

std::recursive_mutex& registryMutex() { return MetaRegistry::getInstance()->getMutex(); }

} // namespace

PropertySerializerRegistry* PropertySerializerRegistry::getInstance()
{
    static PropertySerializerRegistry* const registry = new PropertySerializerRegistry(); // lives until the process ends
    return registry;
}

bool PropertySerializerRegistry::registerDatatypeSerializer(const DataType& type, std::unique_ptr<DatatypeSerializer> serializer)
{
    observe::faultPoint("registerDatatypeSerializer");
    if (!type.getImpl() || !serializer) {
        return false;
    }
    std::lock_guard lock(registryMutex());
    // A type that is already present keeps its serializer, because try_emplace adds a null slot
    // only for a new key.
    auto [it, inserted] = m_datatypeSerializers.try_emplace(type);
    if (!inserted) {
        return false;
    }
    it->second = std::move(serializer);
    try {
        // The map is keyed by Type, so the step keeps its own Type made from the DataType. It
        // locks for itself because it can run after this call has released the mutex, which is
        // re-entrant, so a thread already holding it does not block.
        logUndo([this, key = Type(type)] {
            std::lock_guard relock(registryMutex());
            m_datatypeSerializers.erase(key);
        });
    } catch (...) {
        m_datatypeSerializers.erase(it);
        throw;
    }
    return true;
}

bool PropertySerializerRegistry::registerPropertySerializer(const Type& type, std::unique_ptr<PropertySerializer> serializer,
                                                            const std::string& key)
{
    observe::faultPoint("registerPropertySerializer");
    if (!type.getImpl() || !serializer) {
        return false;
    }
    std::lock_guard lock(registryMutex());
    Keyed& keyed = m_propertySerializers[type];
    const auto taken = std::find_if(keyed.begin(), keyed.end(), [&](const auto& entry) { return entry.first == key; });
    if (taken != keyed.end()) {
        return false;
    }
    keyed.emplace_back(key, std::move(serializer));
    try {
        // Searches by type and key again, since positions in the vector can shift before a
        // rollback. With keys "" and "x", undoing "x" leaves ""; undoing "" then drops the type's
        // whole entry.
        logUndo([this, owner = type, key] {
            std::lock_guard relock(registryMutex());
            auto found = m_propertySerializers.find(owner);
            if (found == m_propertySerializers.end()) {
                return;
            }
            Keyed& entries = found->second;
            entries.erase(std::remove_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; }),
                          entries.end());
            if (entries.empty()) {
                m_propertySerializers.erase(found);
            }
        });
    } catch (...) {
        keyed.pop_back();
        throw;
    }
    return true;
}

// The registry keeps ownership, and the pointer is good only until its registration is undone.
DatatypeSerializer* PropertySerializerRegistry::getDatatypeSerializer(const Type& type) const
{
    std::lock_guard lock(registryMutex());
    auto it = m_datatypeSerializers.find(type);
    return it == m_datatypeSerializers.end() ? nullptr : it->second.get();
}

PropertySerializer* PropertySerializerRegistry::getPropertySerializer(const Type& type, const std::string& key) const
{
    std::lock_guard lock(registryMutex());
    auto it = m_propertySerializers.find(type);
    if (it == m_propertySerializers.end()) {
        return nullptr;
    }
    // Registration refuses a taken key, so the first match is the only one.
    for (const auto& [k, serializer] : it->second) {
        if (k == key) {
            return serializer.get();
        }
    }
    return nullptr;
}

std::vector<std::string> PropertySerializerRegistry::getPropertySerializerKeys(const Type& type) const
{
    std::lock_guard lock(registryMutex());
    std::vector<std::string> keys;
    auto it = m_propertySerializers.find(type);
    if (it != m_propertySerializers.end()) {
        for (const auto& entry : it->second) {
            keys.push_back(entry.first);
        }
    }
    return keys;
}

} // namespace qf::zero::meta
