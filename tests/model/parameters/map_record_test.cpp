// The three records whose one property is a keyed map `entries`, one table: building with
// child builders, filing through createInto, reflection, change records and their rollback,
// links and destruction.
#include "parameter_fixture.hpp"

#include <gtest/gtest.h>

namespace parameters_test {
namespace {

// One row of the table, holding all that depends on the concrete map and entry types. The tests
// see only ModelElement and the base builder, so a further map class needs a new row and no new
// test.
struct MapClass {
    std::string name;
    const meta::Property* entries;
    const meta::Class* entryClass;
    std::function<ModelElement(const Model&)> create;
    std::function<std::unique_ptr<ModelElement::Builder>()> builder;
    std::function<std::unique_ptr<ModelElement::Builder>(const std::string& key)> entry;
    std::function<ModelElement(const ModelElement& map, const std::string& key)> add;
    std::function<ModelElement(const ModelElement& map, const std::string& key)> at;
    std::function<std::vector<ModelElement>(const ModelElement& map)> all;
};

// Builds a row from the two types. The lambdas downcast to Map::Impl without a check, so a row's
// functions may be given only maps of its own class.
template <class Map, class Entry>
MapClass mapClass(std::string name, const meta::Property& entries, const meta::Property& key)
{
    MapClass c{std::move(name), &entries, &Entry::metaClass(), {}, {}, {}, {}, {}, {}};
    c.create = [](const Model& m) { return ModelElement(Map::create(m)); };
    c.builder = [] { return std::unique_ptr<ModelElement::Builder>(new typename Map::Builder()); };
    // The key property is captured by reference and must outlive the row.
    c.entry = [&key](const std::string& k) {
        auto b = std::make_unique<typename Entry::Builder>();
        b->setOrAdd(key, valueOf<std::string>(k));
        return std::unique_ptr<ModelElement::Builder>(std::move(b));
    };
    // Takes a copy of the entry factory. A reference to the local `c` would dangle once the row is
    // returned.
    c.add = [entry = c.entry](const ModelElement& map, const std::string& k) {
        std::unique_ptr<ModelElement::Builder> b = entry(k);
        // `createIntoEntries` reads the builder without taking it over; it is freed when this
        // lambda returns.
        return ModelElement(static_cast<typename Map::Impl*>(map.getImpl())->createIntoEntries(*b));
    };
    c.at = [](const ModelElement& map, const std::string& k) { return ModelElement(static_cast<typename Map::Impl*>(map.getImpl())->getEntries()[k]); };
    c.all = [](const ModelElement& map) { return static_cast<typename Map::Impl*>(map.getImpl())->getEntries().getAllValues(); };
    return c;
}

std::vector<MapClass> mapClasses()
{
    return {mapClass<ArgumentValueMap, ArgumentValue>("ArgumentValueMap", pkg().prop_ArgumentValueMap_entries, pkg().prop_ArgumentValue_name),
            mapClass<ArgumentValueSourceMap, ArgumentValueSource>("ArgumentValueSourceMap", pkg().prop_ArgumentValueSourceMap_entries,
                                                                  pkg().prop_ArgumentValueSource_name),
            mapClass<ValueInterfaceInfoMap, ValueInterfaceInfo>("ValueInterfaceInfoMap", pkg().prop_ValueInterfaceInfoMap_entries,
                                                                pkg().prop_ValueInterfaceInfo_name)};
}

class MapRecords : public ::testing::TestWithParam<MapClass> {
protected:
    // The members below depend on one another in this order: the row creates the map in the model,
    // and `impl` refers to the map's implementation.
    const MapClass& c = GetParam();
    Model model = Model::create();
    ModelElement map = c.create(model);
    ModelElement::Impl& impl = *map.getImpl();

    ModelElement built(ModelElement::Builder& builder) { return build<ModelElement>(builder, model); }
    // Whether `entries`, saved as it is now and then changed by `edit`, still counts as changed.
    bool changedAfter(const std::function<void()>& edit)
    {
        // The 1 is the index of `entries`. `save` notes the present state, `edit` may alter the
        // live map, and `revertUnchanged` then drops the mark if it finds the two equal.
        auto s = storageOf(map);
        save(map, *s, 1);
        edit();
        s->revertUnchanged(map.getImpl());
        return s->isChanged(1);
    }
};

// Children come in key order, whatever the order of their builders.
TEST_P(MapRecords, ChildBuildersAreFiledUnderTheirKeys)
{
    std::unique_ptr<ModelElement::Builder> builder = c.builder();
    // Given in reverse on purpose: if the map kept the order of insertion, "b" would come first
    // and the checks below would fail.
    for (const char* key : {"b", "a"}) {
        std::unique_ptr<ModelElement::Builder> child = c.entry(key);
        builder->setOrAdd(*c.entries, child);
        EXPECT_FALSE(child);
    }
    // `entries` has index 1, so its bit is 1 << 1 = 2.
    EXPECT_EQ(builder->bits().to_ulong(), 2ul);
    const ModelElement m = built(*builder);
    const std::vector<ModelElement> all = c.all(m);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], c.at(m, "a"));
    EXPECT_EQ(all[1], c.at(m, "b"));
    EXPECT_EQ(all[0].getImpl()->container(), m);
    EXPECT_EQ(all[0].getImpl()->getMetaClass(), *c.entryClass);
}

TEST_P(MapRecords, AChildBuilderOfAnotherClassStaysWithTheCaller)
{
    std::unique_ptr<ModelElement::Builder> builder = c.builder();
    // GroupedArgument is the entry class of none of the three maps, so it is wrong for each row.
    std::unique_ptr<ModelElement::Builder> other = std::make_unique<GroupedArgument::Builder>();
    EXPECT_EQ(frameworkErrorOf([&] { builder->setOrAdd(*c.entries, other); }), "IncompatibleChildBuilder");
    EXPECT_TRUE(other);
    EXPECT_TRUE(builder->bits().none());
    // `entries` takes children only. A plain value goes to the other overload of `setOrAdd`, which
    // knows no such property and so reports a different error from the one above.
    EXPECT_EQ(frameworkErrorOf([&] { builder->setOrAdd(*c.entries, valueOf<int>(1)); }), "NoSuchProperty");
}

// Two children of one key fail the creation at the second: the map and the first child are
// gone from the model again.
TEST_P(MapRecords, ChildBuildersOfOneKeyFailTheWholeCreation)
{
    std::unique_ptr<ModelElement::Builder> builder = c.builder();
    // Both builders are accepted here, because keys are not compared until the children are filed
    // during `create`.
    for (const char* key : {"k", "k"}) {
        std::unique_ptr<ModelElement::Builder> child = c.entry(key);
        builder->setOrAdd(*c.entries, child);
    }
    builder->setModel(model);
    const std::size_t before = model.getImpl()->elementCount();
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { builder->create(boost::uuids::nil_uuid()); }));
    EXPECT_EQ(model.getImpl()->elementCount(), before);
}

TEST_P(MapRecords, CreateIntoRefusesATakenKeyAndKeepsTheFirstEntry)
{
    const ModelElement first = c.add(map, "k");
    const std::size_t before = model.getImpl()->elementCount();
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { c.add(map, "k"); }));
    // A refused entry must not stay behind in the model without an owner; the map's own content
    // would not reveal that, but the element count does.
    EXPECT_EQ(model.getImpl()->elementCount(), before);
    EXPECT_EQ(c.all(map), std::vector<ModelElement>{first});
    c.add(map, "K");
    EXPECT_EQ(c.all(map).size(), 2u);
}

TEST_P(MapRecords, ReflectionRefersToTheLiveMap)
{
    EXPECT_FALSE(impl.hasPropertyValue(*c.entries, Tag::PUBLIC_ACCESS));
    // Taken while the map is still empty. The same cell after an entry is added shows that the
    // value points at the map itself and is no snapshot.
    const Value live = impl.getPropertyValue(*c.entries, Tag::NO_PROXY_RESOLVE);
    c.add(map, "k");
    EXPECT_TRUE(impl.hasPropertyValue(*c.entries, Tag::PUBLIC_ACCESS));
    EXPECT_EQ(live.getCell(), impl.getPropertyValue(*c.entries, Tag::PUBLIC_ACCESS).getCell());
    EXPECT_EQ(impl.getPropertyByIndex(1), *c.entries);
    // Even the map's own value is refused: by reflection the map can be read but not replaced, and
    // its content changes through its entries.
    EXPECT_EQ(frameworkErrorOf([&] { impl.setPropertyValue(*c.entries, live, Tag::PUBLIC_ACCESS); }), "NoSuchProperty");
}

// Empty stays empty and one same child under the same key is no change; two children, or one
// filed under another key, are.
TEST_P(MapRecords, OnlyAnEmptyMapOrTheSameSingleEntryCountsAsUnchanged)
{
    EXPECT_FALSE(changedAfter([] {}));
    const ModelElement a = c.add(map, "a");
    EXPECT_FALSE(changedAfter([] {}));
    // Still one entry and the same one, but saved under "a" and now filed under "b", so the key
    // must be part of the comparison. The row holds no key property; the test relies on the key
    // being at index 1 of the entry classes.
    EXPECT_TRUE(changedAfter([&] { a.getImpl()->setPropertyValue(a.getImpl()->getPropertyByIndex(1), valueOf<std::string>("b"), Tag::PUBLIC_ACCESS); }));
    c.add(map, "c");
    // Now there are two entries, "b" and "c". With more than one the mark stays, even though the
    // edit does nothing.
    EXPECT_TRUE(changedAfter([] {}));
}

TEST_P(MapRecords, TheOldValueOfAMapThatWasEmptyIsAnEmptyMap)
{
    // Saved while the map is empty, and filled only afterwards. The old value must be an empty map
    // of its own: neither a null cell nor the live map, which by then holds "k".
    auto s = storageOf(map);
    save(map, *s, 1);
    c.add(map, "k");
    const Value old = s->getOldValue(*c.entries, Tag::PUBLIC_ACCESS);
    ASSERT_NE(old.getCell(), nullptr);
    EXPECT_NE(old.getCell(), impl.getPropertyValue(*c.entries, Tag::PUBLIC_ACCESS).getCell());
    EXPECT_TRUE(static_cast<const qf::zero::ReferenceCollection*>(static_cast<const qf::zero::AbstractOwnedCollection*>(old.getCell()))->getAllValuesAndProxies().empty());
}

TEST_P(MapRecords, AnAbandonedEditPutsTheEntriesBack)
{
    const ModelElement a = c.add(map, "a");
    const ModelElement b = c.add(map, "b");
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        c.add(map, "c");
        // Destroys an entry outright, a harder case than removing it: the rollback must revive the
        // element so that the handle `b` is valid again, and put it back under its key and its
        // container.
        b.getImpl()->destroyRecursively(true, true, true);
        a.getImpl()->setPropertyValue(a.getImpl()->getPropertyByIndex(1), valueOf<std::string>("z"), Tag::PUBLIC_ACCESS);
    }
    EXPECT_EQ(c.all(map), (std::vector<ModelElement>{a, b}));
    EXPECT_EQ(c.at(map, "a"), a);
    EXPECT_EQ(c.at(map, "b"), b);
    EXPECT_FALSE(c.at(map, "c"));
    EXPECT_EQ(b.getImpl()->container(), map);
}

TEST_P(MapRecords, DestroyingTheMapDestroysItsEntries)
{
    const ModelElement a = c.add(map, "a");
    // Called on the map alone. The entry goes because the map owns it, and the map can still be
    // asked for its entries afterwards.
    impl.doDestroy(false, false);
    EXPECT_FALSE(a);
    EXPECT_TRUE(c.all(map).empty());
}

TEST_P(MapRecords, FilingAnEntryAnnouncesTheMapsIndex)
{
    const ModelElement entry = c.add(map, "a");
    observe::ScopedRecorder recorder;
    // Calls the two steps directly, without a rename or a creation around them: the first takes
    // the entry out of the lookup, the second files it again under the key that it still carries.
    impl.inverseRemove(entry, *c.entries);
    EXPECT_FALSE(c.at(map, "a"));
    impl.inverseAdd(entry, *c.entries);
    EXPECT_EQ(c.at(map, "a"), entry);
    const std::vector<std::uint64_t> indices = announced(*recorder, map);
    ASSERT_FALSE(indices.empty());
    // Only the last announcement is checked, the one left by filing the entry again; how many come
    // before it is left open.
    EXPECT_EQ(indices.back(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Parameters, MapRecords, ::testing::ValuesIn(mapClasses()),
                         [](const ::testing::TestParamInfo<MapClass>& row) { return row.param.name; });

} // namespace
} // namespace parameters_test
