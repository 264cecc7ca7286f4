#include "bindings/host_results.hpp"

#include "kobj/host_error.hpp"
#include "ky/ky_array.hpp"

void tvi::writeResult(int& nlhs, kobj::COSValue* plhs, kyArray_tag* result)
{
    ky::ArrayPtr owned(result);
    if (plhs == nullptr) {
        throw kobj::HostError("Tarvo:class:NoOutput", "The call has no place for its result.");
    }
    kyDestroyArray(plhs[0]);
    plhs[0] = owned.release();
    if (nlhs == 0) {
        nlhs = 1;
    }
}
