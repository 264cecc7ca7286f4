#pragma once
// The element class of the execution-scheduling client data that other packages hold as a
// child: a handle and its implementation object, of the class "sto.ClientDataRegistry".
#include "packages/common/foreign_child.hpp"
#include "qf0/element/model_element.hpp"
#include "qf0/meta/class.hpp"

#include <boost/uuid/nil_generator.hpp>
#include <boost/uuid/uuid.hpp>

namespace cvexec::mm::sto {

class ClientDataRegistry : public qf::zero::ModelElement {
public:
    class Impl;
    using Builder = cv::packages::ChildBuilder<ClientDataRegistry>;
    using BuilderWrapper = cv::packages::ChildBuilderWrapper;
    ClientDataRegistry() noexcept = default;
    explicit ClientDataRegistry(const Impl* impl) noexcept;
    Impl* impl() const noexcept;

    static const qf::zero::meta::Class& metaClass();
    // A new element in `model`, made in a transaction of its own; a nil uuid draws a fresh one.
    static ClientDataRegistry create(const qf::zero::Model& model, const boost::uuids::uuid& uuid = boost::uuids::nil_uuid());
};

class ClientDataRegistry::Impl : public qf::zero::ModelElement::Impl {
public:
    using qf::zero::ModelElement::Impl::Impl;
    const qf::zero::meta::Class& getMetaClass() const override { return ClientDataRegistry::metaClass(); }
};

inline ClientDataRegistry::ClientDataRegistry(const Impl* impl) noexcept : qf::zero::ModelElement(impl) {}
inline ClientDataRegistry::Impl* ClientDataRegistry::impl() const noexcept { return static_cast<Impl*>(m_impl); }

} // namespace cvexec::mm::sto
