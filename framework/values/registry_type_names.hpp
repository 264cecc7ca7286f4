#pragma once
// The qualified names under which the meta registry knows the package's enumerations and
// value types; the checks look the types up by them.
#include "framework/values/enumerations.hpp"
#include "framework/values/rate_info.hpp"
#include "framework/values/service_port_key.hpp"
#include "packages/cvtp_mm/event_scope.hpp"

namespace qf::zero::values {

// Specialised for every type that is found in the registry by its qualified name.
template <class T>
struct RegistryTypeName;

template <>
struct RegistryTypeName<ZodovIroInfoRepo::DataClass> {
    static constexpr const char16_t* value = u"ZodovIroInfoRepo.DataClass";
};
template <>
struct RegistryTypeName<ZodovIroInfoRepo::DenormalBehavior> {
    static constexpr const char16_t* value = u"ZodovIroInfoRepo.DenormalBehavior";
};
template <>
struct RegistryTypeName<ZodovIroInfoRepo::MessagePortType> {
    static constexpr const char16_t* value = u"ZodovIroInfoRepo.MessagePortType";
};
template <>
struct RegistryTypeName<ZodovIroInfoRepo::ModelWideEventType> {
    static constexpr const char16_t* value = u"ZodovIroInfoRepo.ModelWideEventType";
};
template <>
struct RegistryTypeName<ZodovIroInfoRepo::QueuePriorityOrder> {
    static constexpr const char16_t* value = u"ZodovIroInfoRepo.QueuePriorityOrder";
};
template <>
struct RegistryTypeName<ZodovIroInfoRepo::QueueType> {
    static constexpr const char16_t* value = u"ZodovIroInfoRepo.QueueType";
};
template <>
struct RegistryTypeName<ZodovIroInfoRepo::SolverMode> {
    static constexpr const char16_t* value = u"ZodovIroInfoRepo.SolverMode";
};
template <>
struct RegistryTypeName<ZodovIroInfoRepo::cvSolverType> {
    static constexpr const char16_t* value = u"ZodovIroInfoRepo.cvSolverType";
};
template <>
struct RegistryTypeName<ZodovIroInfoRepo::RateInfo> {
    static constexpr const char16_t* value = u"ZodovIroInfoRepo.RateInfo";
};
template <>
struct RegistryTypeName<ZodovIroInfoRepo::ServicePortKey> {
    static constexpr const char16_t* value = u"ZodovIroInfoRepo.ServicePortKey";
};

// Of the imported packages' types only the event scope is read out of values, singly.
template <>
struct RegistryTypeName<cvtp::mm::core::EventScope> {
    static constexpr const char16_t* value = u"cvtp.mm.core.EventScope";
};

template <class T>
concept RegistryType = requires { RegistryTypeName<T>::value; };

} // namespace qf::zero::values
