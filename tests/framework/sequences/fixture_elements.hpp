#pragma once
// A small metamodel written against the runtime the way generated classes are: a child
// class with a subclass, an unrelated class, and a parent that holds its children in an
// element sequence and answers the framework's inverse calls for them.
#include "framework/generic/generic_sequence.hpp"

#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace seqfix {

using namespace qf::zero;

struct Meta {
    Model model = Model::create();
    meta::Class child{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"Child", nullptr)};
    meta::Class special{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"SpecialChild", nullptr)};
    meta::Class stranger{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"Stranger", nullptr)};
    meta::Class parent{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"Parent", nullptr)};
    // Parent's ordered containment of children.
    meta::Property children{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"children", parent.getImpl())};
    // Parent's plain ordered references to children.
    meta::Property links{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"links", parent.getImpl())};
    // Child's end of a two-way reference, single-valued: the one element that refers to it.
    meta::Property holder{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"holder", child.getImpl())};
    // Child's end of a two-way reference, many-valued.
    meta::Property holders{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"holders", child.getImpl())};

    Meta()
    {
        special.impl()->addSupertype(child);
        children.impl()->setIndex(1);
        children.impl()->setIsComposite(true);
        children.impl()->setUpper(meta::Property::Impl::UNLIMITED);
        links.impl()->setIndex(2);
        links.impl()->setUpper(meta::Property::Impl::UNLIMITED);
        holder.impl()->setType(parent);
        holder.impl()->setIndex(1);
        holder.impl()->setUpper(1);
        holders.impl()->setIndex(2);
        holders.impl()->setUpper(meta::Property::Impl::UNLIMITED);
    }
    static Meta& get()
    {
        static Meta meta;
        return meta;
    }
};

// Releases of fixture elements, in order, while a scope object is alive.
struct ReleaseLog {
    std::vector<const void*> released;
    static inline ReleaseLog* active = nullptr;
    ReleaseLog() { active = this; }
    ~ReleaseLog() { active = nullptr; }
    ReleaseLog(const ReleaseLog&) = delete;
    ReleaseLog& operator=(const ReleaseLog&) = delete;
};

class Child : public ModelElement {
public:
    class Impl;
    Child() noexcept = default;
    explicit Child(const Impl* impl) noexcept;
    static const meta::Class& metaClass() { return Meta::get().child; }
    Impl* impl() const noexcept;
};

class Child::Impl : public ModelElement::Impl {
public:
    using ModelElement::Impl::Impl;

    // What the element was asked through its end of a two-way reference, in order.
    std::vector<std::pair<std::string, const ModelElement::Impl*>> inverseCalls;
    // The element its single-valued opposite holds.
    const ModelElement::Impl* holderImpl = nullptr;
    // While set, reading the opposite fails.
    bool failHolderReads = false;

    const meta::Class& getMetaClass() const override { return Meta::get().child; }
    void inverseAdd(const ModelElement& element, const meta::Property& p) override
    {
        inverseCalls.emplace_back(p == Meta::get().holder ? "add holder" : "add other", element.getImpl());
        holderImpl = element.getImpl();
    }
    void inverseRemove(const ModelElement& element, const meta::Property& p) override
    {
        inverseCalls.emplace_back(p == Meta::get().holder ? "remove holder" : "remove other", element.getImpl());
        if (holderImpl == element.getImpl()) {
            holderImpl = nullptr;
        }
    }
    Value getPropertyValue(const meta::Property& p, const ReflectionPrivateTag& tag) const override
    {
        if (p == Meta::get().holder) {
            if (failHolderReads) {
                throw std::runtime_error("holder unreadable");
            }
            return Value::createElementValue<ModelElement>(p, ModelElement(holderImpl));
        }
        return ModelElement::Impl::getPropertyValue(p, tag);
    }
    void removeRef() const noexcept override
    {
        if (ReleaseLog::active) {
            ReleaseLog::active->released.push_back(this);
        }
        ModelElement::Impl::removeRef();
    }
};

inline Child::Child(const Impl* impl) noexcept : ModelElement(impl) {}
inline Child::Impl* Child::impl() const noexcept { return static_cast<Impl*>(m_impl); }

class SpecialChild : public Child {
public:
    class Impl;
    SpecialChild() noexcept = default;
    explicit SpecialChild(const Impl* impl) noexcept;
    static const meta::Class& metaClass() { return Meta::get().special; }
};

class SpecialChild::Impl : public Child::Impl {
public:
    using Child::Impl::Impl;
    const meta::Class& getMetaClass() const override { return Meta::get().special; }
};

inline SpecialChild::SpecialChild(const Impl* impl) noexcept : Child(impl) {}

class Stranger : public ModelElement {
public:
    class Impl;
    Stranger() noexcept = default;
    explicit Stranger(const Impl* impl) noexcept;
    static const meta::Class& metaClass() { return Meta::get().stranger; }
};

class Stranger::Impl : public ModelElement::Impl {
public:
    using ModelElement::Impl::Impl;
    const meta::Class& getMetaClass() const override { return Meta::get().stranger; }
};

inline Stranger::Stranger(const Impl* impl) noexcept : ModelElement(impl) {}

} // namespace seqfix

// A sequence of strangers fails to make its view, as when memory runs out.
template <>
inline qf::zero::GenericCollectionInterface*
qf::zero::ElementSequence<seqfix::Stranger>::newGenericView(ElementSequence<seqfix::Stranger>&)
{
    throw std::bad_alloc();
}

namespace seqfix {

using Sequence = ElementSequence<Child>;

class Parent : public ModelElement {
public:
    class Impl;
    Parent() noexcept = default;
    explicit Parent(const Impl* impl) noexcept;
    Impl* impl() const noexcept;
};

// Holds its children the way a generated implementation does: one sequence, made in its
// constructor without opposite and not unique, answering the framework's inverse calls.
class Parent::Impl : public ModelElement::Impl {
public:
    Impl(const Model& model, const boost::uuids::uuid& uuid)
        : ModelElement::Impl(model, uuid),
          children(std::make_unique<Sequence>(this, false, Meta::get().children.impl(), nullptr))
    {
    }

    std::unique_ptr<Sequence> children;

    const meta::Class& getMetaClass() const override { return Meta::get().parent; }
    void inverseAdd(const ModelElement& element, const meta::Property& p) override
    {
        if (p == Meta::get().children) {
            notifyModifying(1);
            _basicAdd(children.get(), element);
            return;
        }
        ModelElement::Impl::inverseAdd(element, p);
    }
    void inverseRemove(const ModelElement& element, const meta::Property& p) override
    {
        if (p == Meta::get().children) {
            _basicRemove(children.get(), element);
            return;
        }
        ModelElement::Impl::inverseRemove(element, p);
    }
};

inline Parent::Parent(const Impl* impl) noexcept : ModelElement(impl) {}
inline Parent::Impl* Parent::impl() const noexcept { return static_cast<Impl*>(m_impl); }

template <class H>
H make(const Model& model)
{
    return H(new typename H::Impl(model, boost::uuids::nil_uuid()));
}

// A proxy in `model` standing for `target`; with `otherModel`, a proxy into the model
// registered under that identity.
template <class H = Child>
H proxyOf(const Model& model, const ModelElement& target, boost::optional<std::u16string> otherModel = boost::none)
{
    const ProxyId id{ElementId{uuidToText(target.getImpl()->getUuid()), u""}, std::move(otherModel)};
    return H(new typename H::Impl(model, boost::uuids::nil_uuid(), id));
}

// A proxy standing for an element that no model holds.
inline Child danglingProxy(const Model& model)
{
    const ProxyId id{ElementId{uuidToText(model.getImpl()->newUuid()), u""}, boost::none};
    return Child(new Child::Impl(model, boost::uuids::nil_uuid(), id));
}

} // namespace seqfix
