#pragma once
// What script code does with host classes, for tests: construct an object by class name,
// read and write a property, call a method, and let the object go. Every result is a host
// array the caller owns.
#include "ky/ky_array.hpp"

#include <string>
#include <vector>

namespace kobj::script {

ky::ArrayPtr construct(const std::string& className, const std::vector<const kyArray_tag*>& inputs = {});
ky::ArrayPtr getProperty(const kyArray_tag* object, const std::string& name);
void setProperty(const kyArray_tag* object, const std::string& name, const kyArray_tag* value);
// Calls `method` of `className` with the inputs; `nlhs` is the output count the script asks
// for (0 still gives the first output when the method makes one).
std::vector<ky::ArrayPtr> call(const std::string& className, const std::string& method, int nlhs,
                               const std::vector<const kyArray_tag*>& inputs);

} // namespace kobj::script
