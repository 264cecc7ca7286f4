/*
 * Holds one marshaler per metamodel type in a table that is filled lazily. Libraries queue a pair
 * of callbacks; a lookup first registers the standard marshalers if that is still to do, runs the
 * callbacks still waiting, and only then searches. m_deferredMutex guards the queue and stays held
 * while callbacks run, and m_mutex guards the table for short stretches. Where both are held,
 * m_deferredMutex is taken first, since callbacks register through the table.
 */
#include "qf0/tvi/marshaler_registry.hpp"

#include "qf0/tvi/empty_parent_package.hpp"
#include "qf0/tvi/standard_marshalers.hpp"

#include <algorithm>

qf::zero::tvi::MetaMarshalerRegistry& qf::zero::tvi::MetaMarshalerRegistry::getInstance()
{
    // Never destroyed: libraries withdraw their marshalers while statics go away.
    static MetaMarshalerRegistry* const instance = new MetaMarshalerRegistry;
    return *instance;
}

qf::zero::tvi::ValueMarshaler* qf::zero::tvi::MetaMarshalerRegistry::getPropertyMarshaler(const meta::Type& type) const
{
    runPendingRegistrations();
    return find(type);
}

qf::zero::tvi::ValueMarshaler* qf::zero::tvi::MetaMarshalerRegistry::find(const meta::Type& type) const
{
    std::lock_guard lock(m_mutex);
    // Types match by the identity of their implementation object, not by name. The returned
    // pointer stays the registry's and is good only until the type's marshaler is replaced or
    // unregistered.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const Entry& entry) { return entry.type.getImpl() == type.getImpl(); });
    return found == m_entries.end() ? nullptr : found->marshaler.get();
}

void qf::zero::tvi::MetaMarshalerRegistry::registerTypeMarshaler(const meta::Type& type, std::unique_ptr<ValueMarshaler> marshaler)
{
    // Declared outside the locked block so that the old marshaler is destroyed after m_mutex is
    // released; a destructor that calls back into the table then does not deadlock on it.
    std::unique_ptr<ValueMarshaler> replaced;
    {
        std::lock_guard lock(m_mutex);
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [&](const Entry& entry) { return entry.type.getImpl() == type.getImpl(); });
        if (found != m_entries.end()) {
            replaced = std::move(found->marshaler);
            found->marshaler = std::move(marshaler);
        } else {
            m_entries.push_back(Entry{type, std::move(marshaler)});
        }
    }
}

void qf::zero::tvi::MetaMarshalerRegistry::unregisterTypeMarshaler(const meta::Type& type) noexcept
{
    Entry removed;
    {
        std::lock_guard lock(m_mutex);
        const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                        [&](const Entry& entry) { return entry.type.getImpl() == type.getImpl(); });
        if (found == m_entries.end()) {
            return;
        }
        removed = std::move(*found);
        m_entries.erase(found);
    }
}

std::vector<qf::zero::meta::Type> qf::zero::tvi::MetaMarshalerRegistry::registeredTypes() const
{
    // Must come before the lock: the registrations take m_mutex themselves, and it is not
    // recursive.
    runPendingRegistrations();
    std::lock_guard lock(m_mutex);
    std::vector<meta::Type> types;
    for (const Entry& entry : m_entries) {
        types.push_back(entry.type);
    }
    return types;
}

void qf::zero::tvi::MetaMarshalerRegistry::deferRegistration(Registration doRegister, Registration doUnregister)
{
    std::lock_guard lock(m_deferredMutex);
    m_deferred.push_back(Deferred{doRegister, doUnregister, false});
    m_pending = true;
}

void qf::zero::tvi::MetaMarshalerRegistry::runPendingRegistrations() const
{
    // Concurrent first lookups wait here until the registrations have run.
    std::lock_guard lock(m_deferredMutex);
    // The framework's standard types come first, before any library's.
    if (!m_standardBuilt) {
        registerStandardMarshalers();
        // Set only after success, so a throw repeats the whole step at the next lookup; types
        // already registered are then replaced, not duplicated.
        m_standardBuilt = true;
    }
    if (!m_pending) {
        return;
    }
    for (Deferred& deferred : m_deferred) {
        if (!deferred.done) {
            deferred.doRegister();
            // Marked one by one: if the second of three throws, the first is not run again, and
            // m_pending stays true for the next lookup.
            deferred.done = true;
        }
    }
    m_pending = false;
}

void qf::zero::tvi::MetaMarshalerRegistry::withdrawRegistration(Registration doRegister) noexcept
{
    std::lock_guard lock(m_deferredMutex);
    for (auto it = m_deferred.begin(); it != m_deferred.end(); ++it) {
        if (it->doRegister != doRegister) {
            continue;
        }
        // A registration that never completed is just dropped from the queue, without calling its
        // doUnregister.
        if (it->done) {
            try {
                it->doUnregister();
            } catch (...) {
                // Unloading goes on; what stays registered goes with the process.
            }
        }
        m_deferred.erase(it);
        return;
    }
}

// The registrar through which libraries hand their marshalers over.
void qf::zero::tvi::EmptyParentPackage::Registrar::registerTypeMarshaler(const meta::Type& type,
                                                                         std::unique_ptr<ValueMarshaler> marshaler)
{
    MetaMarshalerRegistry::getInstance().registerTypeMarshaler(type, std::move(marshaler));
}

void qf::zero::tvi::EmptyParentPackage::Registrar::unregisterTypeMarshaler(const meta::Type& type) noexcept
{
    MetaMarshalerRegistry::getInstance().unregisterTypeMarshaler(type);
}
