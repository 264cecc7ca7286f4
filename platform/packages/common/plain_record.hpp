#pragma once
// An element class of a neighbouring package that holds nothing of its own: a handle and its
// implementation object, of the class D::metaClass(). D names itself
// (class D : public PlainRecord<D>) and supplies metaClass().
#include "qf0/element/model_element.hpp"
#include "qf0/errors/framework_error.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/model/transaction.hpp"

#include <boost/uuid/nil_generator.hpp>
#include <boost/uuid/uuid.hpp>

namespace cv::packages {

template <class D>
class PlainRecord : public qf::zero::ModelElement {
public:
    class Impl : public qf::zero::ModelElement::Impl {
    public:
        using qf::zero::ModelElement::Impl::Impl;
        const qf::zero::meta::Class& getMetaClass() const override { return D::metaClass(); }
    };

    PlainRecord() noexcept = default;
    explicit PlainRecord(const Impl* impl) noexcept : qf::zero::ModelElement(impl) {}
    Impl* impl() const noexcept { return static_cast<Impl*>(m_impl); }

    // A new element in `model`, made in a transaction of its own; a nil uuid draws a fresh one.
    static D create(const qf::zero::Model& model, const boost::uuids::uuid& uuid = boost::uuids::nil_uuid())
    {
        if (!model) {
            qf::zero::raiseFrameworkError("CannotCreateWithoutModel");
        }
        qf::zero::Transaction transaction = model.getImpl()->beginTransaction(true);
        D element(new Impl(model, uuid));
        element.impl()->notifyCreated();
        transaction.commit(boost::none);
        return element;
    }
};

} // namespace cv::packages
