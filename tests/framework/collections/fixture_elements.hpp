#pragma once
// Element classes written against the runtime the way generated classes are, for the
// collection tests: Item (with an int key the keyed fixtures file it by), its subclass
// SpecialItem, and the metaclasses and collection properties they need.
#include "qf0/element/changes.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <string>

namespace collections_fixture {

using namespace qf::zero;

struct Meta {
    Model model = Model::create();
    meta::Class item{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"Item", nullptr)};
    meta::Class specialItem{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"SpecialItem", nullptr)};
    meta::Class other{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"Other", nullptr)};
    meta::Class holder{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"Holder", nullptr)};
    // Holder.items (index 1): a containment that admits proxies into other models.
    meta::Property items{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"items", holder.getImpl())};
    // Holder.localItems (index 2): a containment whose proxies must stay in the model.
    meta::Property localItems{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"localItems", holder.getImpl())};

    Meta()
    {
        specialItem.impl()->addSupertype(item);
        items.impl()->setIndex(1);
        items.impl()->setUpper(meta::Property::Impl::UNLIMITED);
        items.impl()->setIsComposite(true);
        localItems.impl()->setIndex(2);
        localItems.impl()->setUpper(meta::Property::Impl::UNLIMITED);
        localItems.impl()->setIsComposite(true);
        localItems.impl()->setIsNoCrossModel(true);
    }
    static Meta& get()
    {
        static Meta meta;
        return meta;
    }
};

class Item : public ModelElement {
public:
    class Impl;
    using ModelElement::ModelElement;

    static const meta::Class& metaClass() { return Meta::get().item; }
    static Item create(const Model& model, int key = 0);
    // A placeholder for the element `target` names; `otherModel` adds the third part.
    static Item proxy(const Model& model, const std::u16string& target,
                      const boost::optional<std::u16string>& otherModel = boost::none, const std::u16string& second = u"");
    Impl* impl() const;
};

class Item::Impl : public ModelElement::Impl {
public:
    using ModelElement::Impl::Impl;
    int key = 0;
    const meta::Class& getMetaClass() const override { return Item::metaClass(); }
};

class SpecialItem : public Item {
public:
    class Impl;
    using Item::Item;
    static const meta::Class& metaClass() { return Meta::get().specialItem; }
    static SpecialItem create(const Model& model, int key = 0);
};

class SpecialItem::Impl : public Item::Impl {
public:
    using Item::Impl::Impl;
    const meta::Class& getMetaClass() const override { return SpecialItem::metaClass(); }
};

// An element class unrelated to Item, for collections of another class.
class Other : public ModelElement {
public:
    class Impl;
    using ModelElement::ModelElement;
    static const meta::Class& metaClass() { return Meta::get().other; }
};

class Other::Impl : public ModelElement::Impl {
public:
    using ModelElement::Impl::Impl;
};

inline Item::Impl* Item::impl() const { return static_cast<Impl*>(m_impl); }

inline Item Item::create(const Model& model, int key)
{
    Transaction t = model.getImpl()->beginTransaction(false);
    auto* impl = new Impl(model, boost::uuids::nil_uuid());
    impl->key = key;
    Item handle(impl);
    impl->notifyCreated();
    t.commit();
    return handle;
}

inline Item Item::proxy(const Model& model, const std::u16string& target, const boost::optional<std::u16string>& otherModel,
                        const std::u16string& second)
{
    return Item(new Impl(model, boost::uuids::nil_uuid(), ProxyId{ElementId{target, second}, otherModel}));
}

inline SpecialItem SpecialItem::create(const Model& model, int key)
{
    Transaction t = model.getImpl()->beginTransaction(false);
    auto* impl = new Impl(model, boost::uuids::nil_uuid());
    impl->key = key;
    SpecialItem handle(impl);
    impl->notifyCreated();
    t.commit();
    return handle;
}

// References held on an element besides the model's own.
inline int handlesOn(const ModelElement& element) { return element.getImpl()->getRefCount() - 1; }

} // namespace collections_fixture
