#pragma once
// The function, service and data-type classes as rows of a table, shared by their tests.
#include "../record_support.hpp"

#include "qf0/observe/recorder.hpp"

namespace functions_test {

using namespace model_test;
using namespace ZodovIroInfoRepo;
namespace observe = qf::zero::observe;

inline std::vector<ClassRow> functionClasses()
{
    return {row<ArgIndexMap>("ArgIndexMap", 2), row<ArgNameMap>("ArgNameMap", 2),
            row<CallerToStateAccessInfo>("CallerToStateAccessInfo", 3), row<ChildCaller>("ChildCaller", 3),
            row<CompDataType>("CompDataType", 2), row<CompFunction>("CompFunction", 35),
            row<CompFunctionArgInfo>("CompFunctionArgInfo", 6), row<CompFunctionArgs>("CompFunctionArgs", 10),
            row<CompIOServicePort>("CompIOServicePort", 5), row<CompMsgService>("CompMsgService", 6),
            row<CompPortBlockService>("CompPortBlockService", 8), row<CompService>("CompService", 6),
            row<CompServicePort>("CompServicePort", 5), row<CompStateService>("CompStateService", 8),
            row<CorvelFunctions>("CorvelFunctions", 4), row<IRTBlockErrorReasonSet>("IRTBlockErrorReasonSet", 2),
            row<IRTCallerType>("IRTCallerType", 2), row<InOutArg>("InOutArg", 2),
            row<MethodExistenceInfo>("MethodExistenceInfo", 13), row<VariantCallerNetEMVCE>("VariantCallerNetEMVCE", 2),
            row<VariantFunctionNetEMVCE>("VariantFunctionNetEMVCE", 2)};
}

// The handle of class C of an element known to be one.
template <class C>
C as(const ModelElement& e)
{
    return C(static_cast<const typename C::Impl*>(e.getImpl()));
}

// Gives `builder` one value for `p`, as a reflective caller does.
template <class T>
void give(ModelElement::Builder& builder, const meta::Property& p, const T& value)
{
    builder.setOrAdd(p, valueOf<T>(value));
}

// Per-block entries of a function, made into its two double-keyed maps.
inline IRTCallerType fileCaller(const CompFunction& function, double handle)
{
    IRTCallerType::Builder b;
    give(b, pkg().prop_IRTCallerType_blockHandle, handle);
    return function.impl()->createIntoIrtCallerType(b);
}

inline IRTBlockErrorReasonSet fileReason(const CompFunction& function, double handle)
{
    IRTBlockErrorReasonSet::Builder b;
    give(b, pkg().prop_IRTBlockErrorReasonSet_blockHandle, handle);
    return function.impl()->createIntoIrtBlockErrorReasonSet(b);
}

} // namespace functions_test
