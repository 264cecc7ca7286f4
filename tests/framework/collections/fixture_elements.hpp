#pragma once
// The collection tests' elements are classes generated from the tests' own package
// (tests/framework/description/): IntEntry as the Item (with the int key the keyed fixture
// collections file it by), its subclass SpecialIntEntry, and the unrelated Stranger. The
// collection properties the fixture collections are made for are set up here: one of
// them keeps its proxies in the model, which the description cannot state.
#include "meta/meta_package_framework_fixtures.hpp"
#include "model/entries/IntEntry.hpp"
#include "model/entries/SpecialIntEntry.hpp"
#include "model/entries/Stranger.hpp"

#include "framework/element/builder_operations.hpp"

#include "qf0/element/changes.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <string>

namespace collections_fixture {

using namespace qf::zero;

using Item = FrameworkFixtures::IntEntry;
using SpecialItem = FrameworkFixtures::SpecialIntEntry;
using Other = FrameworkFixtures::Stranger;

struct Meta {
    MetaPackageFramework_fixtures& package = *MetaPackageFramework_fixtures::getInstance();
    const meta::Class& item = package.class_IntEntry;
    const meta::Class& specialItem = package.class_SpecialIntEntry;
    const meta::Class& other = package.class_Stranger;

    Model model = Model::create();
    // The class that declares the fixture collections' properties.
    meta::Class holder{new meta::Class::Impl(model, boost::uuids::nil_uuid(), u"Holder", nullptr)};
    // Holder.items (index 1): a containment that admits proxies into other models.
    meta::Property items{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"items", holder.getImpl())};
    // Holder.localItems (index 2): a containment whose proxies must stay in the model.
    meta::Property localItems{new meta::Property::Impl(model, boost::uuids::nil_uuid(), u"localItems", holder.getImpl())};

    Meta()
    {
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

// The key field itself, which a test changes behind the key setter's back.
template <class E>
auto& rawKey(const E& entry)
{
    struct Field : E::Impl {
        using E::Impl::m_key;
    };
    return entry.impl()->*(&Field::m_key);
}

// A new element of class E under `key`, set without the setter. The package starts up
// first, so that no recorder a test opens later sees its start-up.
template <class E = Item>
E makeItem(const Model& model, int key = 0)
{
    Meta::get();
    E item = E::create(model);
    rawKey(item) = key;
    return item;
}

// A placeholder for the element `target` names; `otherModel` adds the third part.
inline Item itemProxy(const Model& model, const std::u16string& target,
                      const boost::optional<std::u16string>& otherModel = boost::none, const std::u16string& second = u"")
{
    return cv::element::createProxy<Item>(model, ProxyId{ElementId{target, second}, otherModel});
}

// References held on an element besides the model's own.
inline int handlesOn(const ModelElement& element) { return element.getImpl()->getRefCount() - 1; }

} // namespace collections_fixture
