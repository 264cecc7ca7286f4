#pragma once
// How a host method hands back its result.
#include "kobj/descriptions.hpp"

namespace tvi {

// Makes `result` (owned from here) the first output and the output count at least 1.
void writeResult(int& nlhs, kobj::COSValue* plhs, kyArray_tag* result);

} // namespace tvi
