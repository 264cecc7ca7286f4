#include "kobj/factory/method.hpp"

namespace kobj::factory {

MethodAttributes::~MethodAttributes() = default;

bool MethodAttributes::isLocked() const noexcept { return !has(method_bits::NOT_LOCKED); }

bool MethodAttributes::doesMethodOverrideAllSignatures() const noexcept { return has(method_bits::OVERRIDES_ALL); }

} // namespace kobj::factory
