#pragma once
// What the host-class tests of the parameter and argument records share: initialiser
// structs of several fields, the properties a class answers with its
// superclasses', the initialiser field naming a concrete class, and the changes a call announced.
#include "element_host_fixture.hpp"

#include "qf0/observe/recorder.hpp"

#include <string>
#include <utility>
#include <vector>

namespace parameter_host_test {

using namespace host_test;

inline ky::ArrayPtr logical(bool value) { return ky::ArrayPtr(kyCreateLogicalScalar(value)); }

// A one-element struct whose fields hold the given values (taken over by the struct):
// record("name", value, "name", value, ...).
inline void fill(kyArray_tag*) {}
template <class... Rest>
void fill(kyArray_tag* array, const char* field, ky::ArrayPtr value, Rest&&... rest)
{
    kySetField(array, 0, field, value.release());
    fill(array, std::forward<Rest>(rest)...);
}
inline void namesOf(std::vector<std::string>&) {}
template <class Value, class... Rest>
void namesOf(std::vector<std::string>& names, const char* field, const Value&, const Rest&... rest)
{
    names.emplace_back(field);
    namesOf(names, rest...);
}
template <class... Fields>
ky::ArrayPtr record(Fields&&... fields)
{
    std::vector<std::string> names;
    namesOf(names, fields...);
    ky::ArrayPtr array(kyCreateStructMatrix(1, 1, names));
    fill(array.get(), std::forward<Fields>(fields)...);
    return array;
}

// The initialiser field by which script code names the concrete class of an abstract child.
inline ky::ArrayPtr concreteClass(const std::string& shortName) { return text(("ZodovIroInfoRepo." + shortName).c_str()); }

// Every property a host object of the class answers: its own and its superclasses'.
inline std::vector<std::string> allPropertiesOf(const kobj::COSClass* cls)
{
    std::vector<std::string> names;
    for (; cls != nullptr; cls = cls->getSuperclass()) {
        for (const auto& property : cls->getOwnProperties()) {
            names.push_back(property->getName());
        }
    }
    return names;
}

// How often the element announced a change of property `index` while `call` ran.
template <class Call>
std::size_t changesOf(const qf::zero::ModelElement::Impl* element, std::uint64_t index, Call call)
{
    qf::zero::observe::ScopedRecorder recorder;
    call();
    std::size_t count = 0;
    for (const auto& event : recorder->of(qf::zero::observe::EventKind::NotifyModifying)) {
        count += event.subject == element && event.index == index ? 1 : 0;
    }
    return count;
}

} // namespace parameter_host_test
