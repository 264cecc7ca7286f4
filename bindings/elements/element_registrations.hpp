#pragma once
// The registration functions of the element host classes, by class name (generated).
#include "bindings/package.hpp"

#include <string>
#include <utility>
#include <vector>

namespace tvi {

const std::vector<std::pair<std::string, ClassRegistration>>& elementRegistrations();

} // namespace tvi
