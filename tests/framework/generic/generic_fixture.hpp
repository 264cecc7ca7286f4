#pragma once
// The generic view tests run on classes generated from the tests' own package
// (tests/framework/description/): SeqItem (the element class of the sequences), its
// subclass SpecialSeqItem, the unrelated Stranger, and SeqOwner, which holds its items in
// an element sequence (not unique, no opposite). Around them: what the tests observe of a sequence (its entries by letter, the brackets the
// framework saw, reference counts, releases, the messages raised).
#include "../collections/bracket_counts.hpp"
#include "framework/generic/generic_sequence.hpp"
#include "meta/meta_package_framework_fixtures.hpp"
#include "model/entries/Stranger.hpp"
#include "model/sequences/SeqItem.hpp"
#include "model/sequences/SeqOwner.hpp"
#include "model/sequences/SpecialSeqItem.hpp"

#include "foundation/except/i_msg_id_exception.hpp"

#include "qf0/collections/generic_collection_interface.hpp"
#include "qf0/ids/uuid_text.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/package.hpp"
#include "qf0/meta/property.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/observe/recorder.hpp"

#include <boost/uuid/nil_generator.hpp>

#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace genfix {

using namespace qf::zero;

struct Meta {
    MetaPackageFramework_fixtures& package = *MetaPackageFramework_fixtures::getInstance();
    // SeqOwner.items: the ordered containment of items.
    const meta::Property& items = package.prop_SeqOwner_items;

    static Meta& get()
    {
        static Meta meta;
        return meta;
    }
};

// Releases of the items `make` made, in order, while a scope object is alive; `probe` runs
// at each release, before the reference goes.
struct ReleaseLog {
    std::vector<const void*> released;
    std::function<void()> probe;
    static inline ReleaseLog* active = nullptr;
    ReleaseLog() { active = this; }
    ~ReleaseLog() { active = nullptr; }
    ReleaseLog(const ReleaseLog&) = delete;
    ReleaseLog& operator=(const ReleaseLog&) = delete;
};

using Item = FrameworkFixtures::SeqItem;
using SpecialItem = FrameworkFixtures::SpecialSeqItem;
using Stranger = FrameworkFixtures::Stranger;
using Owner = FrameworkFixtures::SeqOwner;
using Sequence = ElementSequence<Item>;

// An item that notes its releases in the active log.
class LoggedItemImpl : public Item::Impl {
public:
    using Item::Impl::Impl;
    void removeRef() const noexcept override
    {
        if (ReleaseLog* log = ReleaseLog::active) {
            log->released.push_back(this);
            if (log->probe) {
                log->probe();
            }
        }
        Item::Impl::removeRef();
    }
};

// The owner's sequence as it stands.
inline std::unique_ptr<Sequence>& itemsOf(const Owner& owner)
{
    struct Field : Owner::Impl {
        using Owner::Impl::m_items;
    };
    // The collection is made on first use: reading it raw makes it and resolves nothing.
    (void)owner.impl()->getPropertyValue(Meta::get().items, ModelElement::Impl::ReflectionPrivateTag::NO_PROXY_RESOLVE);
    return owner.impl()->*(&Field::m_items);
}

// A sequence that also carries a membership filter.
class FilteredSequence : public Sequence {
public:
    using Sequence::Sequence;
    void installFilter() { this->bloomFilter = std::make_unique<SaturatedBloomFilter>(); }
    SaturatedBloomFilter& filter() { return *this->bloomFilter; }
};

// The implementation a maker gives an H: items note their releases.
template <class H>
using ImplOf = std::conditional_t<std::is_same_v<H, Item>, LoggedItemImpl, typename H::Impl>;

template <class H = Item>
H make(const Model& model)
{
    return H(new ImplOf<H>(model, boost::uuids::nil_uuid()));
}

template <class H = Item>
H destroyed(const Model& model)
{
    H element = make<H>(model);
    element.getImpl()->invalidate();
    return element;
}

// A proxy in `model` standing for `target`, which the framework finds once `target` is in
// the model.
inline Item proxyOf(const Model& model, const ModelElement& target)
{
    const ProxyId id{ElementId{uuidToText(target.getImpl()->getUuid()), u""}, boost::none};
    return Item(new LoggedItemImpl(model, boost::uuids::nil_uuid(), id));
}

// A proxy standing for an element that no model holds.
inline Item danglingProxy(const Model& model)
{
    const ProxyId id{ElementId{uuidToText(model.getImpl()->newUuid()), u""}, boost::none};
    return Item(new LoggedItemImpl(model, boost::uuids::nil_uuid(), id));
}

template <class S>
GenericSequenceInterface& viewOf(const S& sequence)
{
    return dynamic_cast<GenericSequenceInterface&>(*sequence.getGenericInterface());
}

inline std::int32_t refs(const ModelElement& element) { return element.getImpl()->getRefCount(); }

// What the framework saw of one collection's change brackets.
using Brackets = collections_fixture::BracketCounts;

inline Brackets bracketsOf(observe::Recorder& recorder, const AbstractOwnedCollection& collection)
{
    return Brackets::of(recorder, &collection);
}

// A raised framework message: its id and arguments; an empty id when the call returned.
struct Raised {
    std::string id;
    resource_core::BaseMsgID::Arguments arguments;
};

inline Raised raised(const std::function<void()>& call)
{
    try {
        call();
    } catch (const foundation::core::except::IMsgIDException& e) {
        const resource_core::BaseMsgID& message = e.GetBaseMsgIDObj();
        EXPECT_EQ(message.catalog(), "qf0:messages");
        return Raised{message.id(), message.arguments()};
    }
    return Raised{};
}

// The arguments of the refusal of an element of class `offered` by a sequence of `expected`.
inline resource_core::BaseMsgID::Arguments refusalOf(const char16_t* offered, const char16_t* expected)
{
    return {std::u16string(u"FrameworkFixtures.") + offered, std::u16string(u"FrameworkFixtures.") + expected};
}

// One model with an owner; most tests start here. Elements are named by letters so that a
// sequence's contents read as "ABC"; a proxy can be given a letter of its own.
struct World {
    Model model = Model::create();
    Owner owner = make<Owner>(model);
    std::map<char, Item> named;

    Sequence& items() { return *itemsOf(owner); }
    GenericSequenceInterface& view() { return viewOf(items()); }

    Item operator()(char letter)
    {
        auto it = named.find(letter);
        if (it == named.end()) {
            it = named.emplace(letter, make(model)).first;
        }
        return it->second;
    }
    void name(char letter, const Item& element) { named[letter] = element; }
    void fill(Sequence& sequence, const std::string& letters)
    {
        for (char letter : letters) {
            sequence.push_back((*this)(letter));
        }
    }
    std::string read(const Sequence& sequence) const
    {
        std::string text;
        for (const ModelElement& held : sequence.getAllValuesAndProxies()) {
            text += letterOf(held.getImpl());
        }
        return text;
    }
    char letterOf(const void* impl) const
    {
        for (const auto& [letter, element] : named) {
            if (element.getImpl() == impl) {
                return letter;
            }
        }
        return '?';
    }
    std::string lettersOf(const std::vector<const void*>& impls) const
    {
        std::string text;
        for (const void* impl : impls) {
            text += letterOf(impl);
        }
        return text;
    }
};

// Tables of cases: each case has a `name`, which names and prints it.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

template <class Case>
    requires requires(const Case& c) {
        { c.name } -> std::convertible_to<std::string>;
    }
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace genfix
