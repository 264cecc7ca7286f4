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

private:
    struct Entry {
        meta::Type type;
        std::unique_ptr<ValueMarshaler> marshaler;
    };
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

} // namespace qf::zero::tvi
