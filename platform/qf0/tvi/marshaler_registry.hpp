#pragma once
// The marshalers of the framework's host-interface layer, one per metamodel type. Safe to
// use from any thread; registration happens while libraries load.
#include "qf0/meta/type.hpp"
#include "qf0/tvi/value_marshaler.hpp"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace qf::zero::tvi {

class MetaMarshalerRegistry {
public:
    static MetaMarshalerRegistry& getInstance();

    // The marshaler of the type, or null when none is registered.
    ValueMarshaler* getPropertyMarshaler(const meta::Type& type) const;
    // Takes the marshaler; one already registered for the type is destroyed.
    void registerTypeMarshaler(const meta::Type& type, std::unique_ptr<ValueMarshaler> marshaler);
    void unregisterTypeMarshaler(const meta::Type& type) noexcept;
    // The registered types in registration order: for tests.
    std::vector<meta::Type> registeredTypes() const;

    // A library's registration that runs at the first lookup rather than while the library
    // loads, so loading builds nothing that depends on other libraries' statics. A
    // registration that throws stays pending and is tried again at the next lookup.
    using Registration = void (*)();
    void deferRegistration(Registration doRegister, Registration doUnregister);
    // Runs the library's unregistration if its registration ran; never throws.
    void withdrawRegistration(Registration doRegister) noexcept;
    // Registers the framework's standard marshalers the first time, then runs the pending
    // registrations.
    void runPendingRegistrations() const;

private:
    ValueMarshaler* find(const meta::Type& type) const;

    struct Deferred {
        Registration doRegister;
        Registration doUnregister;
        bool done;
    };
    mutable std::recursive_mutex m_deferredMutex;
    mutable std::vector<Deferred> m_deferred;
    mutable bool m_pending = false;
    mutable bool m_standardBuilt = false;

    struct Entry {
        meta::Type type;
        std::unique_ptr<ValueMarshaler> marshaler;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

} // namespace qf::zero::tvi
