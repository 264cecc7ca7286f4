${note}#include "framework/values/value_type_meta.hpp"

#include <atomic>
#include <stdexcept>

namespace ${namespace}::value_type_meta {
namespace {

std::atomic<const Handles*> installed{nullptr};

const Handles& handles()
{
    const Handles* current = installed.load(std::memory_order_acquire);
    if (current == nullptr) {
        throw std::logic_error("the value types' meta handles are not installed: start the meta package first");
    }
    return *current;
}

} // namespace

void install(const Handles* handles) { installed.store(handles, std::memory_order_release); }

${accessors}
} // namespace ${namespace}::value_type_meta
