#pragma once
// The parameter and argument classes as rows of tables, and what their tests read off the
// framework's recorder.
#include "../record_support.hpp"

#include "qf0/element/changes.hpp"
#include "qf0/observe/recorder.hpp"

#include <cstdint>

namespace parameters_test {

using namespace model_test;
using namespace ZodovIroInfoRepo;
namespace observe = qf::zero::observe;
using Storage = ModelElement::Impl::Storage;

// The five kinds of interface parameter, each with its flat property count.
inline std::vector<ClassRow> parameterKinds()
{
    return {row<BuiltinParameter>("BuiltinParameter", 21), row<EnumParameter>("EnumParameter", 21),
            row<FixedAndFloatParameter>("FixedAndFloatParameter", 21), row<FixedPointParameter>("FixedPointParameter", 26),
            row<StructureParameter>("StructureParameter", 22)};
}

// Every other class of the parameters domain.
inline std::vector<ClassRow> recordClasses()
{
    return {row<InterfaceParameterInfo>("InterfaceParameterInfo", 6), row<GroupedArgument>("GroupedArgument", 2),
            row<AutosarPerInstanceParameterInfo>("AutosarPerInstanceParameterInfo", 2), row<ArgumentValue>("ArgumentValue", 2),
            row<ArgumentValueMap>("ArgumentValueMap", 1), row<ArgumentValueSource>("ArgumentValueSource", 3),
            row<ArgumentValueSourceMap>("ArgumentValueSourceMap", 1), row<ValueInterfaceInfo>("ValueInterfaceInfo", 2),
            row<ValueInterfaceInfoMap>("ValueInterfaceInfoMap", 1), row<SFcnInformation>("SFcnInformation", 7),
            row<SFcnParameter>("SFcnParameter", 1)};
}

inline std::unique_ptr<Storage> storageOf(const ModelElement& e) { return std::unique_ptr<Storage>(e.getImpl()->createStorage()); }

// Saves property `i` of `e` into `s` as the framework does before a change.
inline void save(const ModelElement& e, Storage& s, unsigned long i)
{
    s.setChanged(i);
    e.getImpl()->copyValue(&s, i);
}

// Makes the element of `builder` in `model`.
template <class C>
C build(ModelElement::Builder& builder, const Model& model)
{
    builder.setModel(model);
    const ModelElement made = builder.create(boost::uuids::nil_uuid());
    return C(static_cast<const typename C::Impl*>(made.getImpl()));
}

template <class C>
std::vector<C> itemsOf(const std::vector<ModelElement>& elements)
{
    std::vector<C> items;
    for (const ModelElement& e : elements) {
        items.emplace_back(static_cast<const typename C::Impl*>(e.getImpl()));
    }
    return items;
}

} // namespace parameters_test
