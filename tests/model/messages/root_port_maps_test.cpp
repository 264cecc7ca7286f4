// The two int-keyed maps of a root port's message facts, registered under capitalised names,
// and the key setters of their entries, which move an entry to its new key in its owner's map
// and refuse a key another entry of the same map holds.
#include "message_fixture.hpp"

#include <gtest/gtest.h>

namespace messages_test {
namespace {

// Both checks run at compile time: the accessor has to come back by const reference and name the
// entry class as its second argument, so a copy or a wrong entry type stops the build.
static_assert(std::is_same_v<decltype(MessageRootPortInfo::grHierarchyMsgModeMap()),
                             const qf::zero::query::RelationAccessor<MessageRootPortInfo, MessageModeMap>&>);
static_assert(std::is_same_v<decltype(MessageRootPortInfo::compMsgInfoMap()),
                             const qf::zero::query::RelationAccessor<MessageRootPortInfo, MessageCompPortInfo>&>);

// One map of the root record as the tests use it: make an entry under a key, look a key up,
// re-key an entry, list the keys in map order.
struct MapCase {
    // Becomes the suffix of the generated test names, so it has to be unique among the cases and
    // hold only characters GoogleTest accepts there.
    std::string name;
    std::u16string registered;
    // Only the address is kept, so the property has to outlive every case built from it.
    const meta::Property* property;
    std::function<ModelElement(MessageRootPortInfo&, int)> createInto;
    std::function<ModelElement(const MessageRootPortInfo&, int)> at;
    std::function<void(const ModelElement&, int)> setKey;
    std::function<ModelElement(const Model&)> loose;
};

// Turns typed member pointers into plain functions over ModelElement, so one test body serves both
// entry classes. Entry is named by the caller, while Map is deduced from the getter. The lambdas
// capture the member pointers by value and stay usable after this call returns.
template <class Entry, class Map>
MapCase mapCase(std::string name, std::u16string registered, const meta::Property* property, Map (MessageRootPortInfo::Impl::*map)() const,
                Entry (MessageRootPortInfo::Impl::*createInto)(typename Entry::BuilderWrapper, const boost::uuids::uuid&))
{
    return {std::move(name), std::move(registered), property,
            [createInto](MessageRootPortInfo& root, int key) {
                typename Entry::Builder b;
                // The key goes into the builder before the entry is made, because the map files
                // the new entry under it. Each entry class has its own portIdx property, and the
                // builder's metaclass picks the one that fits.
                b.setOrAdd(b.getMetaClass() == MessageModeMap::metaClass() ? pkg().prop_MessageModeMap_portIdx : pkg().prop_MessageCompPortInfo_portIdx,
                           valueOf<int>(key));
                return ModelElement((root.impl()->*createInto)(b, boost::uuids::nil_uuid()));
            },
            [map](const MessageRootPortInfo& root, int key) { return ModelElement((root.impl()->*map)()[key]); },
            [](const ModelElement& e, int key) { static_cast<typename Entry::Impl*>(e.getImpl())->setPortIdx(key); },
            [](const Model& m) { return ModelElement(Entry::create(m)); }};
}

std::vector<MapCase> mapCases()
{
    return {mapCase<MessageModeMap>("GrHierarchyMsgModeMap", u"GrHierarchyMsgModeMap", &pkg().prop_MessageRootPortInfo_GrHierarchyMsgModeMap,
                                    &MessageRootPortInfo::Impl::getGrHierarchyMsgModeMap, &MessageRootPortInfo::Impl::createIntoGrHierarchyMsgModeMap),
            mapCase<MessageCompPortInfo>("CompMsgInfoMap", u"CompMsgInfoMap", &pkg().prop_MessageRootPortInfo_CompMsgInfoMap,
                                         &MessageRootPortInfo::Impl::getCompMsgInfoMap, &MessageRootPortInfo::Impl::createIntoCompMsgInfoMap)};
}

// Each test gets a fresh model with two roots: entries go into one, and the other shows that keys
// are compared per map.
class EveryMap : public ::testing::TestWithParam<MapCase> {
protected:
    Model model = Model::create();
    MessageRootPortInfo in = MessageRootPortInfo::create(model);
    MessageRootPortInfo out = MessageRootPortInfo::create(model);
    const MapCase& c = GetParam();
};

TEST_P(EveryMap, IsRegisteredAsAKeyedMapUnderItsCapitalisedName)
{
    EXPECT_EQ(c.property->impl()->getName(), c.registered);
    EXPECT_EQ(c.property->impl()->getValueFlags(), 6u);
    // The property's own flag does not promise uniqueness; duplicate keys are refused when an
    // entry is created or re-keyed.
    EXPECT_FALSE(c.property->impl()->isOrdered());
    EXPECT_FALSE(c.property->impl()->isUnique());
}

TEST_P(EveryMap, TheKeySetterMovesAnEntryToItsNewKey)
{
    const ModelElement three = c.createInto(in, 3);
    const ModelElement one = c.createInto(in, 1);
    // With keys 3 and 1 filed, moving 3 to 5 must leave 5 and 1 filled and 3 empty.
    c.setKey(three, 5);
    EXPECT_EQ(c.at(in, 5), three);
    // Looking up an absent key gives a handle without an Impl.
    EXPECT_FALSE(c.at(in, 3).getImpl());
    EXPECT_EQ(c.at(in, 1), one);
    // Re-keying keeps the entry in the same root.
    EXPECT_EQ(three.getImpl()->basicContainer(), in.getImpl());
}

TEST_P(EveryMap, AKeyAnotherEntryOfTheSameMapHoldsIsRefusedBeforeAnythingChanges)
{
    const ModelElement three = c.createInto(in, 3);
    c.createInto(in, 1);
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { c.setKey(three, 1); }));
    EXPECT_EQ(c.at(in, 3), three);
    // Creation obeys the same rule as the setter: key 3 is still held by the first entry, so a
    // second one cannot be made under it.
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { c.createInto(in, 3); }));
    // The other root port's map is another map: the same key is free there.
    EXPECT_TRUE(c.at(out, 3).getImpl() == nullptr);
    EXPECT_TRUE(c.createInto(out, 3));
}

TEST_P(EveryMap, AnEntryHeldByNoMapTakesAnyKey)
{
    const ModelElement loose = c.loose(model);
    c.createInto(in, 4);
    // Key 4 is taken in the root's map, but the loose entry has no owner whose map could be
    // checked, so the setter accepts it.
    c.setKey(loose, 4);
    // Read by index because a case carries no typed key getter; portIdx has index 1 in both entry
    // classes.
    EXPECT_EQ(loose.getImpl()->getPropertyValue(loose.getImpl()->getPropertyByIndex(1), Tag::PUBLIC_ACCESS).getValue<int>(), 4);
}

INSTANTIATE_TEST_SUITE_P(RootPorts, EveryMap, ::testing::ValuesIn(mapCases()),
                         [](const ::testing::TestParamInfo<MapCase>& row) { return row.param.name; });

TEST(MessageCompPortInfo, ANewEntryHasKeyZeroAndNoPortKind)
{
    Model model = Model::create();
    const MessageCompPortInfo entry = MessageCompPortInfo::create(model);
    EXPECT_EQ(entry.impl()->getPortIdx(), 0);
    EXPECT_EQ(static_cast<int>(entry.impl()->getMsgPortType()), static_cast<int>(MessagePortType::MESSAGE_PORT_NA));
    // The default is recorded as the literal's text, which has to agree with the value a new entry
    // really holds.
    EXPECT_TRUE(pkg().prop_MessageCompPortInfo_msgPortType.impl()->getDefaultValue() == boost::optional<std::u16string>(u"MESSAGE_PORT_NA"));
}

} // namespace
} // namespace messages_test
