// The 24 enumeration serializers, compiled once here.
#include "framework/values/enum_property_serializers.hpp"

namespace qf::zero::meta {

// Explicit instantiation emits all members of the three text forms for each enumeration listed, so
// other sources can link against them. Each one also instantiates DefaultPropertySerializer for
// that enumeration, whose static_assert rejects a type that is not a PackageEnumeration. That base
// checks the value and its literal, then calls the serializeEnum or parseEnum of the form chosen
// here.
template class EnumPropertySerializerAsName<ZodovIroInfoRepo::DataClass>;
template class EnumPropertySerializerAsValue<ZodovIroInfoRepo::DataClass>;
template class EnumPropertySerializerAsPublicId<ZodovIroInfoRepo::DataClass>;
template class EnumPropertySerializerAsName<ZodovIroInfoRepo::DenormalBehavior>;
template class EnumPropertySerializerAsValue<ZodovIroInfoRepo::DenormalBehavior>;
template class EnumPropertySerializerAsPublicId<ZodovIroInfoRepo::DenormalBehavior>;
template class EnumPropertySerializerAsName<ZodovIroInfoRepo::MessagePortType>;
template class EnumPropertySerializerAsValue<ZodovIroInfoRepo::MessagePortType>;
template class EnumPropertySerializerAsPublicId<ZodovIroInfoRepo::MessagePortType>;
template class EnumPropertySerializerAsName<ZodovIroInfoRepo::ModelWideEventType>;
// ResetWithInit is written as "4"; reading "4" converts it to 4, then searches the enumeration's
// literals for that value, so "12" converts but is refused unless a literal has it.
template class EnumPropertySerializerAsValue<ZodovIroInfoRepo::ModelWideEventType>;
template class EnumPropertySerializerAsPublicId<ZodovIroInfoRepo::ModelWideEventType>;
template class EnumPropertySerializerAsName<ZodovIroInfoRepo::QueuePriorityOrder>;
template class EnumPropertySerializerAsValue<ZodovIroInfoRepo::QueuePriorityOrder>;
template class EnumPropertySerializerAsPublicId<ZodovIroInfoRepo::QueuePriorityOrder>;
template class EnumPropertySerializerAsName<ZodovIroInfoRepo::QueueType>;
template class EnumPropertySerializerAsValue<ZodovIroInfoRepo::QueueType>;
template class EnumPropertySerializerAsPublicId<ZodovIroInfoRepo::QueueType>;
template class EnumPropertySerializerAsName<ZodovIroInfoRepo::SolverMode>;
template class EnumPropertySerializerAsValue<ZodovIroInfoRepo::SolverMode>;
template class EnumPropertySerializerAsPublicId<ZodovIroInfoRepo::SolverMode>;
// createDefaultValue uses E{}, which is 0 and here means SOLVER_TYPE_VARIABLESTEP, whichever text
// form is used.
template class EnumPropertySerializerAsName<ZodovIroInfoRepo::cvSolverType>;
template class EnumPropertySerializerAsValue<ZodovIroInfoRepo::cvSolverType>;
template class EnumPropertySerializerAsPublicId<ZodovIroInfoRepo::cvSolverType>;

} // namespace qf::zero::meta
