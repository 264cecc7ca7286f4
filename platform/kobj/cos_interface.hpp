#pragma once
// One host object: its class and the native objects bound to it, each under the host class
// name it was bound as. A binding is released when the object goes.
#include "kobj/interned.hpp"

#include <functional>
#include <map>
#include <string>

namespace kobj {

class COSInterface {
public:
    using Release = std::function<void(void*)>;

    explicit COSInterface(std::string className) : m_className(std::move(className)) {}
    COSInterface(const COSInterface&) = delete;
    COSInterface& operator=(const COSInterface&) = delete;
    ~COSInterface();

    const std::string& getClassName() const noexcept { return m_className; }
    // The native object bound under `name`, or null.
    void* getNativeObject(InternedName name) const noexcept;
    // Binds `native` under `name`, replacing (and releasing) an earlier binding of that name.
    void bindNative(InternedName name, void* native, Release release);
    // Drops the binding without releasing the native object; false when there was none.
    bool unbindNative(InternedName name) noexcept;

private:
    struct Binding {
        void* native;
        Release release;
    };
    std::string m_className;
    std::map<std::uint32_t, Binding> m_bindings;
};

} // namespace kobj
