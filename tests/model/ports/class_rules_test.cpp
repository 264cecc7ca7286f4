// What single port classes show of the pattern beyond the table-driven tests: the order in
// which owners destroy their children, replacing and removing a single child, and the order
// and uniqueness of a keyed table.
#include "port_fixture.hpp"

#include "qf0/model/transaction.hpp"
#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// The blocks the program asks for while a test counts them (single-threaded, as the tests are).
namespace {
bool g_counting = false;
long g_blocks = 0;
} // namespace

void* operator new(std::size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block) {
        throw std::bad_alloc();
    }
    g_blocks += g_counting ? 1 : 0;
    return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace ports_test {
namespace {

template <class F>
long blocksFor(F&& f)
{
    g_blocks = 0;
    g_counting = true;
    f();
    g_counting = false;
    return g_blocks;
}

// An outport owns three collections over two levels; a rate record owns none. Made in the same
// model, each costs the model the same, so any block beyond it is one the record asked for.
TEST(Allocation, ANewRecordAllocatesOnlyForItselfWhateverCollectionsItHas)
{
    Model model = Model::create();
    // The first of each settles what the model and the meta package make once.
    (void)OutportInformation::create(model);
    (void)RateSpec::create(model);
    OutportInformation port;
    RateSpec rate;
    const long forPort = blocksFor([&] { port = OutportInformation::create(model); });
    const long forRate = blocksFor([&] { rate = RateSpec::create(model); });
    EXPECT_EQ(forPort, forRate);
    // A builder's record too, with nothing given for its collections.
    OutportInformation built;
    OutportInformation::Builder portBuilder(model);
    RateSpec::Builder rateBuilder(model);
    const long forBuiltPort = blocksFor([&] {
        built = OutportInformation(static_cast<const OutportInformation::Impl*>(portBuilder.create(boost::uuids::nil_uuid()).getImpl()));
    });
    EXPECT_EQ(forBuiltPort, blocksFor([&] { (void)rateBuilder.create(boost::uuids::nil_uuid()); }));
    // Its collections read as empty until asked for, and then are.
    for (const OutportInformation& p : {port, built}) {
        EXPECT_FALSE(p.impl()->hasCvDimsRules());
        EXPECT_FALSE(p.impl()->hasHierCondInfos());
        EXPECT_FALSE(p.impl()->hasRateInfos());
        EXPECT_TRUE(p.impl()->getCvDimsRules().empty());
        EXPECT_TRUE(p.impl()->getHierCondInfos().empty());
        EXPECT_TRUE(p.impl()->getRateInfos().empty());
    }
    // Asked again, a collection is the one made the first time.
    EXPECT_EQ(blocksFor([&] { (void)port.impl()->getCvDimsRules(); }), 0);
    EXPECT_EQ(&port.impl()->getCvDimsRules(), &port.impl()->getCvDimsRules());
}

// A collection first made inside a transaction that is abandoned leaves the record as it was:
// empty, filled or not, and each collection the record held before keeps what it held.
TEST(Allocation, ACollectionMadeInAnAbandonedTransactionIsEmptyAfterIt)
{
    Model model = Model::create();
    const OutportInformation port = OutportInformation::create(model);
    const HierCondInfo kept = HierCondInfo::create(model);
    port.impl()->getHierCondInfosMutable().insert(kept);
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        port.impl()->getCvDimsRulesMutable().push_back(CvDimsRuleTerm::create(model));
        (void)port.impl()->getRateInfos();
        port.impl()->getHierCondInfosMutable().insert(HierCondInfo::create(model));
    }
    EXPECT_FALSE(port.impl()->hasCvDimsRules());
    EXPECT_TRUE(port.impl()->getCvDimsRules().empty());
    EXPECT_FALSE(port.impl()->hasRateInfos());
    EXPECT_TRUE(port.impl()->getRateInfos().empty());
    EXPECT_EQ(port.impl()->getHierCondInfos().getAllValues(), std::vector<ModelElement>{kept});
    // A record destroyed before any collection was asked for hands out empty ones.
    const OutportInformation gone = OutportInformation::create(model);
    gone.getImpl()->destroy();
    EXPECT_FALSE(gone.impl()->hasCvDimsRules());
    EXPECT_TRUE(gone.impl()->getRateInfos().empty());
}

namespace observe = qf::zero::observe;

TEST(DestroyOrder, AnInportDestroysItsEventNamesBeforeItsAutosarRecord)
{
    Model model = Model::create();
    InportInformation port = InportInformation::create(model);
    InputDataEventsInfo events = InputDataEventsInfo::create(model);
    AUTOSARInportInfo autosar = AUTOSARInportInfo::create(model);
    port.impl()->setDataEventsInfo(events);
    port.setAutosarInfo(autosar);
    observe::ScopedRecorder rec;
    port.getImpl()->destroy();
    // Own children in property order, then the base level (15: its set, emptied).
    EXPECT_EQ(announced(*rec, port), (std::vector<std::uint64_t>{29, 31, 15}));
    EXPECT_FALSE(events);
    EXPECT_FALSE(autosar);
}

TEST(DestroyOrder, AFunctionCallGroupDestroysItsChildrenInPropertyOrderAndOnlyClearsProxies)
{
    Model model = Model::create();
    FcnCallPortGroup group = FcnCallPortGroup::create(model);
    QualifiedFunctionName name = QualifiedFunctionName::create(model);
    RateSpec rate = RateSpec::create(model);
    QualifiedFunctionName caller = QualifiedFunctionName::create(model);
    QualifiedFunctionName target = QualifiedFunctionName::create(model);
    QualifiedFunctionName proxy = proxyOf<QualifiedFunctionName>(model, target);
    group.setCorvelFunctionName(name);
    group.setPreCompRateSpec(rate);
    group.impl()->getCallerNamesMutable().push_back(caller);
    group.impl()->getCallerNamesMutable().push_back(proxy);
    observe::ScopedRecorder rec;
    group.getImpl()->destroy();
    // In property order: the name (11), the caller list emptied (12), the rate (24).
    EXPECT_EQ(announced(*rec, group), (std::vector<std::uint64_t>{11, 12, 24}));
    EXPECT_FALSE(name);
    EXPECT_FALSE(caller);
    EXPECT_FALSE(rate);
    EXPECT_TRUE(proxy) << "a proxy entry is only cleared";
    EXPECT_TRUE(target);
}

TEST(SingleChildRules, CreateIntoAHeldChildReplacesItAndTheOldOneIsUncontainedNotDestroyed)
{
    Model model = Model::create();
    OutportInformation port = OutportInformation::create(model);
    AUTOSAROutportInfo::Builder builder;
    AUTOSAROutportInfo first = port.impl()->createIntoAutosarInfo(builder);
    AUTOSAROutportInfo second = port.impl()->createIntoAutosarInfo(builder);
    EXPECT_NE(first, second);
    EXPECT_EQ(port.impl()->getAutosarInfo(), second);
    EXPECT_TRUE(first);
    EXPECT_FALSE(first.getImpl()->container());
}

TEST(SingleChildRules, AReflectiveWriteOfNoElementRemovesTheChildUnderOneReport)
{
    Model model = Model::create();
    OutportInformation port = OutportInformation::create(model);
    const meta::Property& p = pkg().prop_OutportInformation_autosarInfo;
    const Value none = Value::createElementValue<AUTOSAROutportInfo>(p, AUTOSAROutportInfo());
    {
        observe::ScopedRecorder rec;
        port.getImpl()->setPropertyValue(p, none, Tag::PUBLIC_ACCESS);
        EXPECT_TRUE(announced(*rec, port).empty()) << "nothing held: nothing to do";
    }
    AUTOSAROutportInfo held = AUTOSAROutportInfo::create(model);
    port.setAutosarInfo(held);
    observe::ScopedRecorder rec;
    port.getImpl()->setPropertyValue(p, none, Tag::PUBLIC_ACCESS);
    EXPECT_EQ(announced(*rec, port), std::vector<std::uint64_t>{56});
    EXPECT_FALSE(port.impl()->hasAutosarInfo());
    EXPECT_TRUE(held);
    EXPECT_FALSE(held.getImpl()->container());
}

// A loader replacing a stored proxy by its element under a raw tag: the proxy goes without a
// report of its own, and the setter contains the element under one report. The proxy leaves
// with its container link, so it names no owner that no longer holds it.
TEST(SingleChildRules, ARawWriteOfALoadedElementDropsAStoredProxySilently)
{
    Model model = Model::create();
    FcnCallPortGroup group = FcnCallPortGroup::create(model);
    QualifiedFunctionName loaded = QualifiedFunctionName::create(model);
    const QualifiedFunctionName proxy = unresolvedProxy<QualifiedFunctionName>(model);
    group.setCorvelFunctionName(proxy);
    const meta::Property& p = pkg().prop_FcnCallPortGroup_corvelFunctionName;
    observe::ScopedRecorder rec;
    group.getImpl()->setPropertyValue(p, Value::createElementValue<QualifiedFunctionName>(p, loaded), Tag::IN_MEMORY_ONLY);
    EXPECT_EQ(announced(*rec, group), std::vector<std::uint64_t>{11});
    EXPECT_EQ(proxy.getImpl()->basicContainer(), nullptr) << "the proxy left the group";
    EXPECT_EQ(group.impl()->getCorvelFunctionName(), loaded);
    EXPECT_EQ(loaded.getImpl()->container(), group);
}

// (Removing a collection entry the same way is announced by the collection's own bracket.)
TEST(SingleChildRules, InverseRemoveOfTheSingleChildAnnouncesItsIndexAndLeavesNoChild)
{
    Model model = Model::create();
    FcnCallPortGroup group = FcnCallPortGroup::create(model);
    QualifiedFunctionName name = QualifiedFunctionName::create(model);
    group.setCorvelFunctionName(name);
    observe::ScopedRecorder rec;
    group.getImpl()->inverseRemove(name, pkg().prop_FcnCallPortGroup_corvelFunctionName);
    EXPECT_EQ(announced(*rec, group), std::vector<std::uint64_t>{11});
    EXPECT_FALSE(group.impl()->hasCorvelFunctionName());
}

TEST(KeyedTable, EntriesAreListedByCodeUnitsAndANamelessSecondEntryIsRefused)
{
    Model model = Model::create();
    NameToPortGroupIdxVectMap table = NameToPortGroupIdxVectMap::create(model);
    const meta::Property& name = pkg().prop_NameIntVectAssociation_name;
    std::vector<std::u16string> filed;
    for (const char16_t* key : {u"ab", u"a", u"B"}) {
        NameIntVectAssociation::Builder entry;
        entry.setOrAdd(name, valueOf<std::u16string>(key));
        table.impl()->createIntoEntries(entry);
    }
    for (const ModelElement& e : table.impl()->getEntries().getAllValues()) {
        filed.push_back(static_cast<NameIntVectAssociation::Impl*>(e.getImpl())->getName());
    }
    EXPECT_EQ(filed, (std::vector<std::u16string>{u"B", u"a", u"ab"}));

    NameToPortGroupIdxVectMap other = NameToPortGroupIdxVectMap::create(model);
    NameIntVectAssociation::Builder nameless;
    other.impl()->createIntoEntries(nameless);
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { other.impl()->createIntoEntries(nameless); }));
    EXPECT_EQ(other.impl()->getEntries().getAllValues().size(), 1u);
}

TEST(KeyedTable, ABuilderOfTwoEntriesOfOneNameIsRefusedWhenTheSecondIsMade)
{
    Model model = Model::create();
    const std::size_t elements = model.getImpl()->elementCount();
    NameToPortGroupIdxVectMap::Builder table(model);
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<ModelElement::Builder> entry(new NameIntVectAssociation::Builder());
        entry->setOrAdd(pkg().prop_NameIntVectAssociation_name, valueOf<std::u16string>(u"same"));
        table.setOrAdd(pkg().prop_NameToPortGroupIdxVectMap_entries, entry);
    }
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { table.create(boost::uuids::nil_uuid()); }));
    EXPECT_EQ(model.getImpl()->elementCount(), elements) << "the abandoned creation leaves nothing";
}

} // namespace
} // namespace ports_test
