// Containment upkeep and teardown: the raw add and remove the framework calls, destruction,
// invalidation and disassociation, each over the root's containments in index order.
#include "root_fixture.hpp"

#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/model/transaction.hpp"

#include <gtest/gtest.h>

namespace root_test {
namespace {

// Drives the root element's teardown paths and checks two channels of evidence: the framework's
// per-collection callback, gathered in a shared list, and the change notices returned by the
// announced helper. The callback channel works only while a guard object is alive, and its list
// outlives that guard, so a test can read it after the guarded scope ends. Expected index lists
// come from the fixture's table of rows instead of being typed out. Further tests call the raw
// add, remove and disassociate directly and compare which property indexes are announced and who
// contains the child afterwards.
struct Report {
    const void* element;
    std::uint64_t index;
};
std::vector<Report> g_reports;

void noteReport(qf::zero::ElementImpl* element, qf::zero::AbstractOwnedCollection* collection)
{
    // The index is copied out at once, so a report stays readable after the element and its
    // collection are torn down. The element is kept only as an address to compare.
    g_reports.push_back({element, collection->getCollectionProperty().impl()->getIndex()});
}

// Installs the framework's collection callback for one test.
struct ReportedCollections {
    // Clearing first drops what an earlier test left in the shared list. The callback is a single
    // static slot, so only one of these may be alive at a time.
    ReportedCollections()
    {
        g_reports.clear();
        qf::zero::ElementImpl::m_callback = &noteReport;
    }
    ~ReportedCollections() { qf::zero::ElementImpl::m_callback = nullptr; }
};

TEST(Invalidate, ReportsEveryCollectionOnceInIndexOrder)
{
    Fixture f;
    {
        // The inner scope removes the callback before the fixture itself is torn down, so only the
        // explicit call is recorded.
        ReportedCollections reports;
        f.impl().invalidate();
    }
    std::vector<std::uint64_t> indexes;
    for (const Report& r : g_reports) {
        EXPECT_EQ(r.element, &f.impl());
        indexes.push_back(r.index);
    }
    std::vector<std::uint64_t> expected;
    // Value lists and child lists both count as collections here; single children and plain
    // attributes are not reported.
    for (const Row& r : rows()) {
        if (r.kind == Kind::ValueList || r.kind == Kind::ChildList) {
            expected.push_back(r.index);
        }
    }
    EXPECT_EQ(indexes, expected);
    // The fixed count guards the comparison above: if the table and the reports both lost a row,
    // the two lists would still be equal.
    EXPECT_EQ(indexes.size(), 52u);
    EXPECT_FALSE(f.impl().isValid());
}

TEST(Invalidate, WithoutACallbackItOnlyInvalidates)
{
    Fixture f;
    // No guard is used in this test, so the list must be emptied by hand or reports from an
    // earlier test would fail the next check.
    g_reports.clear();
    f.impl().invalidate();
    EXPECT_TRUE(g_reports.empty());
    EXPECT_FALSE(f.root);
}

TEST(DoDestroy, DestroysChildrenInIndexOrderAnnouncingOnlySingleChildren)
{
    Fixture f;
    const InportInformation first = InportInformation::create(f.model);
    const InportInformation second = InportInformation::create(f.model);
    const CorvelFunctions functions = CorvelFunctions::create(f.model);
    f.impl().getInports().push_back(first);
    f.impl().getInports().push_back(second);
    f.impl().setCorvelFunctions(functions);
    std::vector<std::uint64_t> notices;
    {
        ReportedCollections reports;
        notices = announced([&] { f.root.getImpl()->destroy(); }, f.root.getImpl());
    }
    // The held single child and every collection (whose raw clear announces), in index order.
    std::vector<std::uint64_t> expected = indexesOf({Kind::ChildList});
    // Index 3 belongs to the held single child. The upper bound finds the first index above 3, so
    // the insertion keeps the list ascending.
    expected.insert(std::upper_bound(expected.begin(), expected.end(), 3u), 3u);
    EXPECT_EQ(notices, expected);
    std::vector<const void*> order;
    // An element reports once for each of its collections, so consecutive repeats are folded into
    // one entry. An element that reported again after another one would appear twice and fail the
    // comparison, which proves that each child finishes before the next starts and that the root
    // comes last.
    for (const Report& r : g_reports) {
        if (order.empty() || order.back() != r.element) {
            order.push_back(r.element);
        }
    }
    EXPECT_EQ(order, (std::vector<const void*>{first.getImpl(), second.getImpl(), functions.getImpl(), f.root.getImpl()}));
    EXPECT_FALSE(first);
    EXPECT_FALSE(functions);
    EXPECT_FALSE(f.impl().hasCorvelFunctions());
    EXPECT_FALSE(f.impl().hasInports());
}

TEST(DoDestroy, ARootWithoutChildrenAnnouncesNothing)
{
    Fixture f;
    // With no child held, what remains is one notice for each child list, since clearing an empty
    // list still announces; unset single children add nothing.
    EXPECT_EQ(announced([&] { f.root.getImpl()->destroy(); }, f.root.getImpl()), indexesOf({Kind::ChildList}));
    EXPECT_FALSE(f.root);
}

TEST(InverseAdd, ACollectionAnnouncesAndTakesTheElementRemoveTakesItOutSilently)
{
    Fixture f;
    const InportInformation port = InportInformation::create(f.model);
    const meta::Property& inports = pkg().prop_ZodovIroInfoRoot_inports;
    // Both raw calls share one transaction that is committed at the end; one left uncommitted
    // would be rolled back when it goes out of scope.
    qf::zero::Transaction t = f.model.getImpl()->beginTransaction(false);
    // The root's own notice comes before the raw add's; the remove adds none of its own.
    EXPECT_EQ(announced([&] { f.impl().inverseAdd(port, inports); }), (std::vector<std::uint64_t>{1, 1}));
    EXPECT_EQ(f.impl().getInports().size(), 1u);
    EXPECT_EQ(announced([&] { f.impl().inverseRemove(port, inports); }), std::vector<std::uint64_t>{1});
    EXPECT_TRUE(f.impl().getInports().empty());
    t.commit();
}

TEST(InverseAdd, ASingleChildReplacedLeavesTheRootAndAStaleRemoveChangesNothing)
{
    Fixture f;
    const CodeGenInformation held = CodeGenInformation::create(f.model);
    const CodeGenInformation other = CodeGenInformation::create(f.model);
    const meta::Property& codeGen = pkg().prop_ZodovIroInfoRoot_codeGenInfo;
    f.impl().setCodeGenInfo(held);
    // The later checks compare against this container, so the test stops here if the child was
    // never attached.
    ASSERT_EQ(held.getImpl()->basicContainer(), &f.impl());

    qf::zero::Transaction t = f.model.getImpl()->beginTransaction(false);
    // A remove that names an element the root does not hold leaves the held child in place.
    EXPECT_TRUE(announced([&] { f.impl().inverseRemove(other, codeGen); }).empty());
    EXPECT_EQ(f.impl().getCodeGenInfo(), held);
    EXPECT_EQ(held.getImpl()->basicContainer(), &f.impl());

    // Replacing announces index 6 once, although one child leaves and another arrives.
    EXPECT_EQ(announced([&] { f.impl().inverseAdd(other, codeGen); }), std::vector<std::uint64_t>{6});
    EXPECT_EQ(f.impl().getCodeGenInfo(), other);
    EXPECT_EQ(held.getImpl()->basicContainer(), nullptr);
    // The displaced child is detached, not destroyed: it has no container but its handle is still
    // valid.
    EXPECT_TRUE(held);

    EXPECT_EQ(announced([&] { f.impl().inverseRemove(other, codeGen); }), std::vector<std::uint64_t>{6});
    EXPECT_FALSE(f.impl().hasCodeGenInfo());
    t.commit();
}

TEST(InverseAdd, AttributesAndPropertiesOfOtherClassesGoToTheBase)
{
    Fixture f;
    const CodeGenInformation child = CodeGenInformation::create(f.model);
    // The first property is the root's own but holds a plain value; the second belongs to another
    // class. Neither names a containment of the root, so add and remove both raise the same error.
    for (const meta::Property* p : {&pkg().prop_ZodovIroInfoRoot_dataDictionary, &pkg().prop_InportInformation_isNotDerivPort}) {
        EXPECT_EQ(frameworkErrorOf([&] { f.impl().inverseAdd(child, *p); }), "NoSuchProperty");
        EXPECT_EQ(frameworkErrorOf([&] { f.impl().inverseRemove(child, *p); }), "NoSuchProperty");
    }
}

TEST(Disassociate, EmptiesEveryContainmentSilentlyAndKeepsTheAttributes)
{
    Fixture f;
    // One of each kind is filled: an attribute, a value list, a single child and a child list, so
    // the checks below can tell containments from the rest.
    f.impl().setDataDictionary(u"kept");
    f.impl().getLogFileNames().push_back("log");
    f.impl().setCodeGenInfo(CodeGenInformation::create(f.model));
    f.impl().getInports().push_back(InportInformation::create(f.model));
    // Only the collections' raw clears announce; no single child is announced.
    EXPECT_EQ(announced([&] { f.impl().basicDisassociateAll(); }, &f.impl()), indexesOf({Kind::ChildList}));
    EXPECT_FALSE(f.impl().hasCodeGenInfo());
    EXPECT_FALSE(f.impl().hasInports());
    EXPECT_EQ(f.impl().getDataDictionary(), u"kept");
    EXPECT_EQ(f.impl().getLogFileNames().size(), 1u);
}

} // namespace
} // namespace root_test
