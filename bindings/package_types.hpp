#pragma once
// The package's enumerations and value types in the order the bindings register them.
#include "framework/values/enumerations.hpp"
#include "framework/values/rate_info.hpp"
#include "framework/values/service_port_key.hpp"

namespace tvi {

template <class... T>
struct TypeList {
    // Calls f.template operator()<T>() for each type in order.
    template <class F>
    static void forEach(F&& f)
    {
        (f.template operator()<T>(), ...);
    }
};

using PackageEnumerations =
    TypeList<ZodovIroInfoRepo::DataClass, ZodovIroInfoRepo::DenormalBehavior, ZodovIroInfoRepo::MessagePortType,
             ZodovIroInfoRepo::ModelWideEventType, ZodovIroInfoRepo::QueuePriorityOrder, ZodovIroInfoRepo::QueueType,
             ZodovIroInfoRepo::SolverMode, ZodovIroInfoRepo::cvSolverType>;
using PackageValueTypes = TypeList<ZodovIroInfoRepo::RateInfo, ZodovIroInfoRepo::ServicePortKey>;

} // namespace tvi
