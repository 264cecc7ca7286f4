#pragma once
// The invoker every element class's "StaticMetaClass" method shares: it hands the host the
// class's metaclass object, bound under the host class name of that object's own class.
#include "bindings/host/method_impl.hpp"
#include "qf0/meta/class.hpp"

namespace kobj::factory::impl {

// The target: the class's static metaClass(), returning its class handle.
using MetaClassTarget = const qf::zero::meta::Class& (*)();

// Stores the host object as the first output (the count becomes 1 when it was 0). The first
// announcement of a class object adds the reference its binding holds.
void invokeStaticMetaClass(const MethodImpl& method, const COSClient* client, int& nlhs, COSValue* plhs, int nrhs,
                           const COSValue* prhs);

} // namespace kobj::factory::impl
