#include "kobj/cos_interface.hpp"

#include <utility>

kobj::COSInterface::~COSInterface()
{
    // Release in reverse binding order; a release must not throw out of a destructor.
    while (!m_bindings.empty()) {
        auto last = std::prev(m_bindings.end());
        Binding binding = std::move(last->second);
        m_bindings.erase(last);
        if (binding.release) {
            try {
                binding.release(binding.native);
            } catch (...) {
            }
        }
    }
}

void* kobj::COSInterface::getNativeObject(InternedName name) const noexcept
{
    const auto found = m_bindings.find(name.id());
    return found == m_bindings.end() ? nullptr : found->second.native;
}

void kobj::COSInterface::bindNative(InternedName name, void* native, Release release)
{
    Binding old{nullptr, nullptr};
    auto found = m_bindings.find(name.id());
    if (found != m_bindings.end()) {
        old = std::move(found->second);
        found->second = Binding{native, std::move(release)};
    } else {
        m_bindings.emplace(name.id(), Binding{native, std::move(release)});
    }
    if (old.release) {
        old.release(old.native);
    }
}

bool kobj::COSInterface::unbindNative(InternedName name) noexcept { return m_bindings.erase(name.id()) > 0; }
