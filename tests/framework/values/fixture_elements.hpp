#pragma once
// Small element classes written against the runtime the way generated classes are, of the
// fixture classes "Fixture.Shape", "Fixture.Circle" (a Shape) and "Fixture.Note".
#include <boost/uuid/random_generator.hpp>

#include "fixture_meta.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/model/model_impl.hpp"

namespace values_fixture {

template <class Handle>
Handle createElement(const qf::zero::Model& model)
{
    static boost::uuids::random_generator uuids;
    qf::zero::Transaction transaction = model.getImpl()->beginTransaction(true);
    Handle element(new typename Handle::Impl(model, uuids()));
    element.getImpl()->notifyCreated();
    transaction.commit(boost::none);
    return element;
}

class Shape : public qf::zero::ModelElement {
public:
    class Impl;
    Shape() noexcept = default;
    explicit Shape(const Impl* impl) noexcept;
    static const meta::Class& metaClass() { return FixtureMeta::get().shape; }
};

class Shape::Impl : public qf::zero::ModelElement::Impl {
public:
    using qf::zero::ModelElement::Impl::Impl;
    const meta::Class& getMetaClass() const override { return Shape::metaClass(); }
};

inline Shape::Shape(const Impl* impl) noexcept : qf::zero::ModelElement(impl) {}

class Circle : public Shape {
public:
    class Impl;
    Circle() noexcept = default;
    explicit Circle(const Impl* impl) noexcept;
    static const meta::Class& metaClass() { return FixtureMeta::get().circle; }
};

class Circle::Impl : public Shape::Impl {
public:
    using Shape::Impl::Impl;
    const meta::Class& getMetaClass() const override { return Circle::metaClass(); }
};

inline Circle::Circle(const Impl* impl) noexcept : Shape(impl) {}

class Note : public qf::zero::ModelElement {
public:
    class Impl;
    Note() noexcept = default;
    explicit Note(const Impl* impl) noexcept;
    static const meta::Class& metaClass() { return FixtureMeta::get().note; }
};

class Note::Impl : public qf::zero::ModelElement::Impl {
public:
    using qf::zero::ModelElement::Impl::Impl;
    const meta::Class& getMetaClass() const override { return Note::metaClass(); }
};

inline Note::Note(const Impl* impl) noexcept : qf::zero::ModelElement(impl) {}

} // namespace values_fixture
