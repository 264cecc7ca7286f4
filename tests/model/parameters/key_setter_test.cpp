// The key setters of the five entry classes, one table: a free key files the entry again
// under it inside one transaction; a key another valid entry of the same map holds is refused
// before anything opens; a holder that is gone frees its key; keys are bytes, so case counts.
#include "parameter_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace parameters_test {
namespace {

// One row of the table. The functions take and return plain ModelElement, which hides the
// differing C++ types, so each test body is written once and run for all five classes.
struct KeyedClass {
    std::string name;
    const meta::Property* key;
    unsigned long ownerIndex; // the map's index in its owner
    std::function<ModelElement(const Model&)> owner;
    std::function<ModelElement(const ModelElement& owner, const std::string& key)> add;
    std::function<ModelElement(const ModelElement& owner, const std::string& key)> at;
    std::function<void(const ModelElement& entry, const std::string& key)> rename;
    std::function<ModelElement(const Model&)> loose;
};

// Entry and Owner are given by the caller; the type of the map is deduced from the getter through
// the `auto&` in its signature. Passing the member functions in lets classes whose setters have
// different names share this code.
template <class Entry, class Owner>
KeyedClass keyed(std::string name, const meta::Property& key, unsigned long ownerIndex,
                 Entry (Owner::Impl::*createInto)(typename Entry::BuilderWrapper, const boost::uuids::uuid&),
                 auto& (Owner::Impl::*map)() const, void (Entry::Impl::*setKey)(const std::string&))
{
    // The five empty braces are placeholders for the functions assigned below. A row used before
    // that would throw on its first call.
    KeyedClass c{std::move(name), &key, ownerIndex, {}, {}, {}, {}, {}};
    c.owner = [](const Model& m) { return ModelElement(Owner::create(m)); };
    // `key` is captured by reference and `c.key` holds its address, so the property must outlive
    // the row. The member pointer is copied, because the parameter holding it ends with this
    // function.
    c.add = [&key, createInto](const ModelElement& owner, const std::string& k) {
        typename Entry::Builder builder;
        builder.setOrAdd(key, valueOf<std::string>(k));
        return ModelElement((static_cast<typename Owner::Impl*>(owner.getImpl())->*createInto)(builder, Entry::Uuid()));
    };
    // The getter is a const member, hence the cast to a const Impl. For a key that nobody holds
    // the result is an empty handle, which the tests read as false.
    c.at = [map](const ModelElement& owner, const std::string& k) {
        return ModelElement((static_cast<const typename Owner::Impl*>(owner.getImpl())->*map)()[k]);
    };
    c.rename = [setKey](const ModelElement& entry, const std::string& k) { (static_cast<typename Entry::Impl*>(entry.getImpl())->*setKey)(k); };
    c.loose = [](const Model& m) { return ModelElement(Entry::create(m)); };
    return c;
}

std::vector<KeyedClass> keyedClasses()
{
    using IPI = InterfaceParameterInfo::Impl;
    // The first two rows share an owner class and differ in the map's index, 4 and 6. The other
    // three maps are the only property of their owner, at index 1.
    return {
        keyed<GroupedArgument, InterfaceParameterInfo>("GroupedArgument", pkg().prop_GroupedArgument_parameterName, 4,
                                                       &IPI::createIntoGroupedArgumentMap, &IPI::getGroupedArgumentMap,
                                                       &GroupedArgument::Impl::setParameterName),
        keyed<AutosarPerInstanceParameterInfo, InterfaceParameterInfo>(
            "AutosarPerInstanceParameterInfo", pkg().prop_AutosarPerInstanceParameterInfo_parameterName, 6,
            &IPI::createIntoAutosarPerInstanceParameterInfo, &IPI::getAutosarPerInstanceParameterInfo,
            &AutosarPerInstanceParameterInfo::Impl::setParameterName),
        keyed<ArgumentValue, ArgumentValueMap>("ArgumentValue", pkg().prop_ArgumentValue_name, 1, &ArgumentValueMap::Impl::createIntoEntries,
                                               &ArgumentValueMap::Impl::getEntries, &ArgumentValue::Impl::setName),
        keyed<ArgumentValueSource, ArgumentValueSourceMap>("ArgumentValueSource", pkg().prop_ArgumentValueSource_name, 1,
                                                           &ArgumentValueSourceMap::Impl::createIntoEntries,
                                                           &ArgumentValueSourceMap::Impl::getEntries, &ArgumentValueSource::Impl::setName),
        keyed<ValueInterfaceInfo, ValueInterfaceInfoMap>("ValueInterfaceInfo", pkg().prop_ValueInterfaceInfo_name, 1,
                                                         &ValueInterfaceInfoMap::Impl::createIntoEntries,
                                                         &ValueInterfaceInfoMap::Impl::getEntries, &ValueInterfaceInfo::Impl::setName),
    };
}

class KeySetters : public ::testing::TestWithParam<KeyedClass> {
protected:
    // Must stay the first member: the initialiser of `owner` below calls through it, and needs
    // `model` as well.
    const KeyedClass& c = GetParam();
    Model model = Model::create();
    ModelElement owner = c.owner(model);
    ModelElement add(const std::string& key) { return c.add(owner, key); }
    ModelElement at(const std::string& key) { return c.at(owner, key); }
    // Reads the key by reflection, since the typed getters are called differently in the five
    // classes.
    std::string keyOf(const ModelElement& e) { return e.getImpl()->getPropertyValue(*c.key, Tag::PUBLIC_ACCESS).getValue<std::string>(); }
};

// The entry announces its key and the owner its map, both in the rename's one transaction.
TEST_P(KeySetters, AFreeKeyFilesTheEntryAgainUnderIt)
{
    const ModelElement a = add("a");
    // Started only after the entry was added, so the counts below cover the rename alone.
    observe::ScopedRecorder recorder;
    c.rename(a, "b");
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 1u);
    EXPECT_EQ(announced(*recorder, a), std::vector<std::uint64_t>{c.key->impl()->getIndex()});
    const std::vector<std::uint64_t> byOwner = announced(*recorder, owner);
    EXPECT_FALSE(byOwner.empty());
    // The number of announcements by the owner is left open; what counts is that each of them
    // carries the index of this map and of no other property.
    EXPECT_EQ(std::count(byOwner.begin(), byOwner.end(), c.ownerIndex), static_cast<std::ptrdiff_t>(byOwner.size()));
    EXPECT_EQ(at("b"), a);
    EXPECT_FALSE(at("a"));
    EXPECT_EQ(a.getImpl()->container(), owner);
}

TEST_P(KeySetters, ATakenKeyIsRefusedBeforeAnythingOpens)
{
    const ModelElement a = add("a");
    const ModelElement b = add("b");
    observe::ScopedRecorder recorder;
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { c.rename(a, "b"); }));
    // The same refusal is expected by way of reflection, so the check cannot sit in front of the
    // typed setter only.
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>(
        [&] { a.getImpl()->setPropertyValue(*c.key, valueOf<std::string>("b"), Tag::PUBLIC_ACCESS); }));
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 0u);
    EXPECT_EQ(keyOf(a), "a");
    EXPECT_EQ(at("a"), a);
    EXPECT_EQ(at("b"), b);
}

TEST_P(KeySetters, AKeyWhoseHolderIsGoneIsFree)
{
    const ModelElement a = add("a");
    const ModelElement b = add("b");
    // The entry is invalidated but not taken out of the map by hand, so its old key must not go on
    // blocking others.
    b.getImpl()->invalidate();
    c.rename(a, "b");
    EXPECT_EQ(at("b"), a);
    EXPECT_FALSE(at("a"));
}

TEST_P(KeySetters, KeysThatDifferOnlyInCaseAreDifferentKeys)
{
    const ModelElement lower = add("k");
    const ModelElement upper = add("K");
    const ModelElement other = add("x");
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { c.rename(other, "K"); }));
    // With a trailing space this is a third key beside "k" and "K": keys are not trimmed.
    c.rename(other, "k ");
    EXPECT_EQ(at("k"), lower);
    EXPECT_EQ(at("K"), upper);
    EXPECT_EQ(at("k "), other);
}

TEST_P(KeySetters, TheKeyAlreadyHeldChangesNothingAlsoWhenEmpty)
{
    const ModelElement empty = add("");
    const ModelElement a = add("a");
    observe::ScopedRecorder recorder;
    // The empty string is a key like any other. Setting the present key must return before a
    // transaction begins, which is why not a single event may be recorded.
    c.rename(empty, "");
    c.rename(a, "a");
    EXPECT_TRUE(recorder->events.empty());
}

TEST_P(KeySetters, AnEntryInNoMapTakesAnyKey)
{
    // Takes the key "a" in the owner's map. The loose entry has no owner to check against, so it
    // may carry the same key, and the lookup still finds the entry filed here.
    add("a");
    const ModelElement loose = c.loose(model);
    c.rename(loose, "a");
    EXPECT_EQ(keyOf(loose), "a");
    EXPECT_NE(at("a"), loose);
}

TEST_P(KeySetters, AnAbandonedRenameLeavesTheEntryUnderItsOldKey)
{
    const ModelElement a = add("a");
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        // Two renames in one transaction, from "a" to "c" by the setter and on to "d" by
        // reflection. The rollback must go back to "a" and not stop at "c".
        c.rename(a, "c");
        a.getImpl()->setPropertyValue(*c.key, valueOf<std::string>("d"), Tag::PUBLIC_ACCESS);
    }
    EXPECT_EQ(keyOf(a), "a");
    EXPECT_EQ(at("a"), a);
    EXPECT_FALSE(at("c"));
    EXPECT_FALSE(at("d"));
}

// The lambda supplies the suffix of each test's name. Google Test needs these to be unique and
// made of letters, digits and underscores, so the `name` of a row must keep to that.
INSTANTIATE_TEST_SUITE_P(Parameters, KeySetters, ::testing::ValuesIn(keyedClasses()),
                         [](const ::testing::TestParamInfo<KeyedClass>& row) { return row.param.name; });

} // namespace
} // namespace parameters_test
