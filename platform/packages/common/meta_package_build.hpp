#pragma once
// How the imported meta packages come into being: one object per package, made on first
// use under the meta registry's mutex (so a package asked for while another metamodel is
// being built on the same thread is built at once, and other threads wait for the
// registry), and built like every metamodel: under that mutex, with the registry's model
// thawed, inside one transaction that commits only when the whole package is there, after
// which its root package is registered. A build that fails leaves nothing registered and
// the next request builds again.
#include "qf0/registry/abstract_meta_package.hpp"
#include "qf0/registry/meta_registry.hpp"

#include <atomic>
#include <functional>
#include <mutex>

namespace cv::platform_packages {

// The schema URIs of the imported packages share this scheme and host.
inline constexpr char16_t kSchemaHost[] = u"https://schemas.qf0.example";

// Runs `build`, which creates the package's elements and returns its root package, as
// described above.
void buildMetaPackage(qf::zero::meta::AbstractMetaPackage& package, const std::function<qf::zero::meta::Package()>& build);

// The object in `slot`, made by `make` on the first call.
template <class T, class Make>
T* onceUnderRegistryLock(std::atomic<T*>& slot, Make make)
{
    if (T* existing = slot.load(std::memory_order_acquire)) {
        return existing;
    }
    std::lock_guard lock(qf::zero::meta::MetaRegistry::getInstance()->getMutex());
    if (T* existing = slot.load(std::memory_order_relaxed)) {
        return existing;
    }
    T* made = make();
    slot.store(made, std::memory_order_release);
    return made;
}

} // namespace cv::platform_packages
