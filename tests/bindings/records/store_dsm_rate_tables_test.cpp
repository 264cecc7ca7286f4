// The host classes of the data stores' rate tables: the table keyed by store name, its
// entries with their accessor records, and the one rate each record holds.
#include "element_host_fixture.hpp"

#include "model/states/GlobalDSMRateSpecAssociation.hpp"
#include "model/states/GlobalDSMRateSpecInfo.hpp"
#include "model/states/GlobalDSMRateSpecMap.hpp"

#include <boost/uuid/uuid_io.hpp>

#include <string>
#include <vector>

using namespace host_test;

namespace {

using RateSpecsHost = ElementHostFixture;

// The new string array passes to the initialiser as a raw pointer, with no owner left here to free
// it.
ky::ArrayPtr named(const char* field, const char16_t* value) { return initialiser(field, kyCreateString_UTF16(value)); }

// The three classes form a chain: the table creates entries, an entry creates accessor records,
// and a record creates its rate. So each one is expected to define exactly one create method
// beside its properties.
TEST_F(RateSpecsHost, DefinesEachClassInIndexOrderWithItsCreateInto)
{
    EXPECT_EQ(hostClass("GlobalDSMRateSpecMap")->definitionCalls(), definitionOf("GlobalDSMRateSpecMap", {"entries"}, {"createIntoEntries"}));
    EXPECT_EQ(hostClass("GlobalDSMRateSpecAssociation")->definitionCalls(),
              definitionOf("GlobalDSMRateSpecAssociation", {"dSMName", "rateSpecInfoVect"}, {"createIntoRateSpecInfoVect"}));
    EXPECT_EQ(hostClass("GlobalDSMRateSpecInfo")->definitionCalls(),
              definitionOf("GlobalDSMRateSpecInfo", {"blockName", "nonFcnCallPartitionName", "clockedByExternalRuntimeEvent", "rateSpec"},
                           {"createIntoRateSpec"}));
    struct Case {
        const char* cls;
        const char* property;
        // The text is owned here, since the rateSpec row gets its type name from full() and not
        // from a literal.
        std::string type;
    };
    // Both collections are declared as qf.zero.Set, while the single child is declared with the
    // full name of its own class.
    for (const Case& c : {Case{"GlobalDSMRateSpecMap", "entries", "qf.zero.Set"},
                          Case{"GlobalDSMRateSpecAssociation", "dSMName", "KobjFactoryString scalar"},
                          Case{"GlobalDSMRateSpecAssociation", "rateSpecInfoVect", "qf.zero.Set"},
                          Case{"GlobalDSMRateSpecInfo", "nonFcnCallPartitionName", "KobjFactoryString scalar"},
                          Case{"GlobalDSMRateSpecInfo", "clockedByExternalRuntimeEvent", "logical scalar"},
                          Case{"GlobalDSMRateSpecInfo", "rateSpec", full("RateSpec")}}) {
        EXPECT_EQ(hostClass(c.cls)->findProperty(c.property)->getDataType()->name, c.type) << c.property;
    }
}

// The two collections share a declared type, so only the class of the value read tells the keyed
// table from the ordered records.
TEST_F(RateSpecsHost, TheTableReadsAsAMapAndAnEntrysRecordsAsASequence)
{
    ky::ArrayPtr table = make("GlobalDSMRateSpecMap");
    ky::ArrayPtr entry = make("GlobalDSMRateSpecAssociation");
    const ky::ArrayPtr entries = kobj::script::getProperty(table.get(), "entries");
    const ky::ArrayPtr records = kobj::script::getProperty(entry.get(), "rateSpecInfoVect");
    EXPECT_EQ(entries->className, "qf.zero.Map");
    EXPECT_EQ(records->className, "qf.zero.Sequence");
    // The earlier array is still held, so the repeated read has to return the handle already
    // bound.
    EXPECT_EQ(kobj::script::getProperty(table.get(), "entries")->objects.at(0), entries->objects.at(0));
}

// The rate goes through its whole life on one record: absent, created, replaced by a creation,
// replaced by assignment, kept after a refusal and finally removed.
TEST_F(RateSpecsHost, TheRateIsASingleChildThatCreateIntoReplacesAndAnEmptyValueRemoves)
{
    ky::ArrayPtr record = make("GlobalDSMRateSpecInfo");
    const auto* element = elementBehind<ZodovIroInfoRepo::GlobalDSMRateSpecInfo>(record.get());
    // An absent child reads as an array without elements and not as an error or a null pointer.
    EXPECT_EQ(kyGetNumberOfElements(kobj::script::getProperty(record.get(), "rateSpec").get()), 0u);

    ky::ArrayPtr first = createInto("GlobalDSMRateSpecInfo", "rateSpec", record.get());
    EXPECT_EQ(first->className, full("RateSpec"));
    // This pointer is used again after the rate has been replaced, so the host object it came from
    // must stay in scope until then.
    const auto* firstRate = elementBehind(first.get());
    const ky::ArrayPtr read = kobj::script::getProperty(record.get(), "rateSpec");
    EXPECT_EQ(read->className, full("RateSpec"));
    EXPECT_EQ(read->objects.at(0), first->objects.at(0));
    // The count is taken once the rate is already bound, so reading it again must leave the number
    // unchanged. Taken before the first binding it would have to allow for one more.
    const int refs = firstRate->getRefCount();
    EXPECT_EQ(kobj::script::getProperty(record.get(), "rateSpec")->objects.at(0), first->objects.at(0));
    EXPECT_EQ(firstRate->getRefCount(), refs);

    const ky::ArrayPtr uuid = text("a1b2c3d4-e5f6-4a0b-8c1d-2e3f40516273");
    ky::ArrayPtr second = createInto("GlobalDSMRateSpecInfo", "rateSpec", record.get(), {uuid.get()});
    // The identity given to the second creation shows that the record now holds the new rate and
    // not the first one under a new binding.
    EXPECT_EQ(boost::uuids::to_string(element->getRateSpec().getImpl()->getUuid()), "a1b2c3d4-e5f6-4a0b-8c1d-2e3f40516273");
    // A replaced rate loses its container, so it can still be looked at but no longer belongs to
    // the record.
    EXPECT_FALSE(firstRate->container());

    // A rate made on its own can be assigned; one of another class cannot.
    ky::ArrayPtr own = make("RateSpec");
    kobj::script::setProperty(record.get(), "rateSpec", own.get());
    EXPECT_EQ(element->getRateSpec().getImpl(), elementBehind(own.get()));
    ky::ArrayPtr stranger = make("GlobalDSMRateSpecMap");
    // The class of the value is checked on the host side, before the present child is given up:
    // the next line finds the assigned rate still in place.
    EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(record.get(), "rateSpec", stranger.get()); }), "Tarvo:class:InvalidPropertyValue");
    EXPECT_EQ(element->getRateSpec().getImpl(), elementBehind(own.get()));

    // An empty numeric array stands for no element when it is assigned to a single child, the
    // counterpart of the empty array read at the start.
    const ky::ArrayPtr empty = emptyDouble();
    kobj::script::setProperty(record.get(), "rateSpec", empty.get());
    EXPECT_FALSE(element->getRateSpec());
}

// Three records check the order of appending. Then come two refusals of different kinds, one for
// the value offered and one for the object the method is called on.
TEST_F(RateSpecsHost, CreateIntoRateSpecInfoVectAppendsAndRefusesAnUnusableSecondInput)
{
    ky::ArrayPtr entry = make("GlobalDSMRateSpecAssociation");
    std::vector<const qf::zero::ModelElement::Impl*> made;
    for (const char16_t* block : {u"one", u"two", u"three"}) {
        const ky::ArrayPtr init = named("blockName", block);
        ky::ArrayPtr record = createInto("GlobalDSMRateSpecAssociation", "rateSpecInfoVect", entry.get(), {init.get()});
        made.push_back(elementBehind(record.get()));
    }
    const std::vector<qf::zero::ModelElement> records =
        elementBehind<ZodovIroInfoRepo::GlobalDSMRateSpecAssociation>(entry.get())->getRateSpecInfoVect().getAllValues();
    // Asserted, because the loop below indexes three places whatever the size is.
    ASSERT_EQ(records.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].getImpl(), made[i]) << i;
    }
    const std::size_t before = elementsInModel();
    const ky::ArrayPtr flag(kyCreateLogicalScalar(true));
    // A logical value is neither an identity text nor an initialiser, so the framework refuses it.
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("GlobalDSMRateSpecAssociation", "rateSpecInfoVect", entry.get(), {flag.get()}); }),
              "qf0:messages:InvalidValue");
    // The entry is alive but is not of the class that defines this method, so the host refuses the
    // handle.
    EXPECT_EQ(hostErrorOf([&] { (void)createInto("GlobalDSMRateSpecInfo", "rateSpec", entry.get()); }), "Tarvo:class:InvalidHandle");
    // One comparison after both refusals covers them together: neither may leave an element in the
    // model.
    EXPECT_EQ(elementsInModel(), before);
}

// The same entry is renamed twice, first to a name in use and then to a free one, and the table is
// looked up by name after each attempt.
TEST_F(RateSpecsHost, RenamingAnEntryRefusesATakenNameAndMovesItUnderAFreeOne)
{
    ky::ArrayPtr table = make("GlobalDSMRateSpecMap");
    const ky::ArrayPtr a = named("dSMName", u"A");
    const ky::ArrayPtr b = named("dSMName", u"B");
    ky::ArrayPtr first = createInto("GlobalDSMRateSpecMap", "entries", table.get(), {a.get()});
    ky::ArrayPtr second = createInto("GlobalDSMRateSpecMap", "entries", table.get(), {b.get()});
    // The entries are bound once and looked up again after each rename, so the later lines see the
    // present state of the table.
    const auto& entries = elementBehind<ZodovIroInfoRepo::GlobalDSMRateSpecMap>(table.get())->getEntries();
    EXPECT_EQ(entries[u"B"].getImpl(), elementBehind(second.get()));

    const ky::ArrayPtr taken(kyCreateString_UTF16(u"A"));
    EXPECT_EQ(frameworkErrorOf([&] { kobj::script::setProperty(second.get(), "dSMName", taken.get()); }), "qf0:messages:UniquenessConstraint");
    // Both sides of the refusal count: the second entry keeps B, and A still leads to the first.
    EXPECT_EQ(textOf(kobj::script::getProperty(second.get(), "dSMName").get()), u"B");
    EXPECT_EQ(entries[u"A"].getImpl(), elementBehind(first.get()));

    const ky::ArrayPtr free(kyCreateString_UTF16(u"C"));
    kobj::script::setProperty(second.get(), "dSMName", free.get());
    // The move has two halves. The old name must stop leading to the entry, and the new one must
    // lead to the same element and not to a copy.
    EXPECT_FALSE(entries[u"B"]);
    EXPECT_EQ(entries[u"C"].getImpl(), elementBehind(second.get()));

    // Two entries without a name share the empty key: the second is refused.
    ky::ArrayPtr other = make("GlobalDSMRateSpecMap");
    ky::ArrayPtr unnamed = createInto("GlobalDSMRateSpecMap", "entries", other.get());
    // Counted after the first unnamed entry, which is legitimate, so only the refused second one
    // could change the number.
    const std::size_t before = elementsInModel();
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("GlobalDSMRateSpecMap", "entries", other.get()); }), "qf0:messages:UniquenessConstraint");
    EXPECT_EQ(elementsInModel(), before);
    EXPECT_EQ(elementBehind<ZodovIroInfoRepo::GlobalDSMRateSpecMap>(other.get())->getEntries().getAllValues().size(), 1u);
}

TEST_F(RateSpecsHost, TheExternalEventFlagTakesAnyNonZeroAsTrue)
{
    ky::ArrayPtr record = make("GlobalDSMRateSpecInfo");
    // Seven is outside the range of a flag. It has to read back as 1, which shows that the
    // property keeps a truth value and not the number.
    const ky::ArrayPtr seven = int32Scalar(7);
    kobj::script::setProperty(record.get(), "clockedByExternalRuntimeEvent", seven.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(record.get(), "clockedByExternalRuntimeEvent").get()), 1);
    EXPECT_TRUE(elementBehind<ZodovIroInfoRepo::GlobalDSMRateSpecInfo>(record.get())->getClockedByExternalRuntimeEvent());
}

} // namespace
