#pragma once
// The element class of the compile-information model that other packages hold as a child:
// a handle and its implementation object, of the class "ci.Model".
#include "packages/common/foreign_child.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"

#include <boost/uuid/nil_generator.hpp>
#include <boost/uuid/uuid.hpp>

namespace cv::ci {

class Model : public qf::zero::ModelElement {
public:
    class Impl;
    using Builder = cv::packages::ChildBuilder<Model>;
    using BuilderWrapper = cv::packages::ChildBuilderWrapper;
    Model() noexcept = default;
    explicit Model(const Impl* impl) noexcept;
    Impl* impl() const noexcept;

    static const qf::zero::meta::Class& metaClass();
    // A new element in `model`, made in a transaction of its own; a nil uuid draws a fresh one.
    static Model create(const qf::zero::Model& model, const boost::uuids::uuid& uuid = boost::uuids::nil_uuid());
};

class Model::Impl : public qf::zero::ModelElement::Impl {
public:
    using qf::zero::ModelElement::Impl::Impl;
    const qf::zero::meta::Class& getMetaClass() const override { return Model::metaClass(); }
};

inline Model::Model(const Impl* impl) noexcept : qf::zero::ModelElement(impl) {}
inline Model::Impl* Model::impl() const noexcept { return static_cast<Impl*>(m_impl); }

} // namespace cv::ci
