#pragma once
// What the record tests of every domain share: the meta package, classes as rows of a table,
// values of a property's own type, and the framework error a call raised.
#include "model/all_element_classes.hpp"

#include "raises_message.hpp"

#include "framework/element/value_conversion.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/observe/recorder.hpp"
#include "qf0/value/value.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <functional>
#include <type_traits>
#include <memory>
#include <string>
#include <vector>

namespace model_test {

using namespace ZodovIroInfoRepo;
using qf::zero::Model;
using qf::zero::ModelElement;
using qf::zero::Value;
namespace meta = qf::zero::meta;
using Tag = ModelElement::Impl::ReflectionPrivateTag;

inline MetaPackageCv_zodoviro_info& pkg() { return *MetaPackageCv_zodoviro_info::getInstance(); }

struct ClassRow {
    std::string name;
    unsigned long n;
    std::function<ModelElement(const Model&)> create;
    std::function<std::unique_ptr<ModelElement::Builder>()> builder;
};

template <class C>
ClassRow row(std::string name, unsigned long n)
{
    return {std::move(name), n, [](const Model& m) { return ModelElement(C::create(m)); },
            [] { return std::unique_ptr<ModelElement::Builder>(new typename C::Builder()); }};
}

// The framework error id a call raised; empty when it raised none.
inline std::string frameworkErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const qf::zero::FrameworkError& e) {
        return e.id();
    }
    return "";
}

// A single value of T of T's own type (value types: the package's type of the record).
template <class T>
Value valueOf(const T& v)
{
    if constexpr (std::is_same_v<T, RateInfo>) {
        return Value::createPrimitiveValue<T>(pkg().type_RateInfo, v, true);
    } else {
        return Value::createPrimitiveValue<T>(qf::zero::values::standardTypeOf<T>(), v, true);
    }
}

// A single value of T's type that holds no data.
template <class T>
Value noData()
{
    Value v = valueOf<T>(T());
    Value empty;
    empty.m_type = v.getType();
    empty.m_kind = qf::zero::VALUE_SINGLE;
    return empty;
}

// The name of the type of an attribute's values, as the element answers them.
inline std::u16string typeName(const ModelElement::Impl& element, const meta::Property& p)
{
    const meta::Type type = element.getPropertyValue(p, Tag::PUBLIC_ACCESS).getType();
    return type ? type.impl()->getName() : u"";
}

using qf::zero::observe::EventKind;
using qf::zero::observe::ScopedRecorder;

// The property indices `element` announced, in order, while `recorder` was installed.
inline std::vector<std::uint64_t> announced(const qf::zero::observe::Recorder& recorder, const ModelElement& element)
{
    std::vector<std::uint64_t> indices;
    for (const auto& e : recorder.of(EventKind::NotifyModifying)) {
        if (e.subject == element.getImpl()) {
            indices.push_back(e.index);
        }
    }
    return indices;
}

inline std::vector<std::uint64_t> announced(ScopedRecorder& recorder, const ModelElement& element)
{
    return announced(*recorder, element);
}

} // namespace model_test
