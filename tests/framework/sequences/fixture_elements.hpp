#pragma once
// The sequence tests run on classes generated from the tests' own package
// (tests/framework/description/): SeqItem (the children), its subclass SpecialSeqItem, the
// unrelated Stranger, and SeqOwner, which holds its children in an element sequence and
// answers the framework's inverse calls for them. A child made by `make` is a probe: it
// notes what a sequence asked of its end of a two-way reference and can fail to be read
// there, which no generated class does.
#include "framework/generic/generic_sequence.hpp"
#include "meta/meta_package_framework_fixtures.hpp"
#include "model/entries/Stranger.hpp"
#include "model/sequences/SeqItem.hpp"
#include "model/sequences/SeqOwner.hpp"
#include "model/sequences/SpecialSeqItem.hpp"

#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace seqfix {

using namespace qf::zero;

using Child = FrameworkFixtures::SeqItem;
using SpecialChild = FrameworkFixtures::SpecialSeqItem;
using Stranger = FrameworkFixtures::Stranger;
using Parent = FrameworkFixtures::SeqOwner;
using Sequence = ElementSequence<Child>;

struct Meta {
    MetaPackageFramework_fixtures& package = *MetaPackageFramework_fixtures::getInstance();
    // SeqOwner.items: the parent's ordered containment of children.
    const meta::Property& children = package.prop_SeqOwner_items;

    // Properties the description cannot state, for sequences made on their own.
    Model model = Model::create();
    // The parent's plain ordered references to children.
    meta::Property links{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"links", package.class_SeqOwner.getImpl())};
    // The child's end of a two-way reference, single-valued: the one element that refers to it.
    meta::Property holder{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"holder", package.class_SeqItem.getImpl())};
    // The child's end of a two-way reference, many-valued.
    meta::Property holders{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"holders", package.class_SeqItem.getImpl())};

    Meta()
    {
        links.impl()->setIndex(2);
        links.impl()->setUpper(meta::Property::Impl::UNLIMITED);
        holder.impl()->setType(package.class_SeqOwner);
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

// Releases of the probes, in order, while a scope object is alive.
struct ReleaseLog {
    std::vector<const void*> released;
    static inline ReleaseLog* active = nullptr;
    ReleaseLog() { active = this; }
    ~ReleaseLog() { active = nullptr; }
    ReleaseLog(const ReleaseLog&) = delete;
    ReleaseLog& operator=(const ReleaseLog&) = delete;
};

class ProbeImpl : public Child::Impl {
public:
    using Child::Impl::Impl;

    // What the element was asked through its end of a two-way reference, in order.
    std::vector<std::pair<std::string, const ModelElement::Impl*>> inverseCalls;
    // The element its single-valued opposite holds.
    const ModelElement::Impl* holderImpl = nullptr;
    // While set, reading the opposite fails.
    bool failHolderReads = false;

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
        return Child::Impl::getPropertyValue(p, tag);
    }
    void removeRef() const noexcept override
    {
        if (ReleaseLog::active) {
            ReleaseLog::active->released.push_back(this);
        }
        Child::Impl::removeRef();
    }
};

// The probe behind a child `make` or a proxy maker made.
inline ProbeImpl& probe(const Child& child) { return *static_cast<ProbeImpl*>(child.impl()); }

// The parent's sequence as it stands; a test may put another in its place.
inline std::unique_ptr<Sequence>& childrenOf(const Parent& parent)
{
    struct Field : Parent::Impl {
        using Parent::Impl::m_items;
    };
    // The collection is made on first use: reading it raw makes it and resolves nothing.
    (void)parent.impl()->getPropertyValue(Meta::get().children, ModelElement::Impl::ReflectionPrivateTag::NO_PROXY_RESOLVE);
    return parent.impl()->*(&Field::m_items);
}

} // namespace seqfix

// A sequence of strangers fails to make its view, as when memory runs out.
template <>
inline qf::zero::GenericCollectionInterface*
qf::zero::ElementSequence<seqfix::Stranger>::newGenericView(ElementSequence<seqfix::Stranger>&)
{
    throw std::bad_alloc();
}

namespace seqfix {

// The implementation a maker gives an H: children are probes.
template <class H>
using ImplOf = std::conditional_t<std::is_same_v<H, Child>, ProbeImpl, typename H::Impl>;

template <class H>
H make(const Model& model)
{
    return H(new ImplOf<H>(model, boost::uuids::nil_uuid()));
}

// A proxy in `model` standing for `target`; with `otherModel`, a proxy into the model
// registered under that identity.
template <class H = Child>
H proxyOf(const Model& model, const ModelElement& target, boost::optional<std::u16string> otherModel = boost::none)
{
    const ProxyId id{ElementId{uuidToText(target.getImpl()->getUuid()), u""}, std::move(otherModel)};
    return H(new ImplOf<H>(model, boost::uuids::nil_uuid(), id));
}

// A proxy standing for an element that no model holds.
inline Child danglingProxy(const Model& model)
{
    const ProxyId id{ElementId{uuidToText(model.getImpl()->newUuid()), u""}, boost::none};
    return Child(new ProbeImpl(model, boost::uuids::nil_uuid(), id));
}

} // namespace seqfix
