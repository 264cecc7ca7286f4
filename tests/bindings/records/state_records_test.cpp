// The host classes of the state records: state access, loggable state records, the map from
// state writers to owners with its keys, periodic states and zero crossings.
#include "element_host_fixture.hpp"

#include "framework/element/builder_operations.hpp"
#include "model/states/PeriodicStateInfo.hpp"
#include "model/states/StateAccessInfo.hpp"
#include "model/states/StateAssociation.hpp"
#include "model/states/StateRecordInfo.hpp"
#include "model/states/StateWriterInfo.hpp"
#include "model/states/ZeroCrossingInfo.hpp"
#include "qf0/observe/recorder.hpp"

#include <string>
#include <utility>
#include <vector>

using namespace host_test;

namespace {

using StateRecordsHost = ElementHostFixture;
using qf::zero::observe::EventKind;
using qf::zero::observe::ScopedRecorder;

// The text travels as a bare pointer with no length, so a value with an embedded null character
// would arrive cut short. The returned pointer owns the new array and has to outlive the call that
// reads it.
ky::ArrayPtr wide(const std::u16string& value) { return ky::ArrayPtr(kyCreateString_UTF16(value.c_str())); }

// The key's string array is handed over as a raw pointer and keeps no owner on this side, so it
// must not be freed here as well.
ky::ArrayPtr keyed(const std::u16string& writer) { return initialiser("writerSID", kyCreateString_UTF16(writer.c_str())); }

// The recorded definition calls are compared whole with the list that definitionOf builds. A
// property added, dropped or moved in one of these classes therefore has to be matched here. The
// third argument, where there is one, names the methods.
TEST_F(StateRecordsHost, EachClassDefinesItsPropertiesInTheHostsOrder)
{
    EXPECT_EQ(hostClass("StateAccessInfo")->definitionCalls(), definitionOf("StateAccessInfo", {"stateOwner", "stateAccessors"}));
    EXPECT_EQ(hostClass("StateRecordInfo")->definitionCalls(),
              definitionOf("StateRecordInfo", {"blockName", "label", "name", "width", "dataType", "complexity", "crossMdlRef", "pathAlias"}));
    // Of the six classes this one alone holds a collection of elements, and so it alone defines a
    // create method.
    EXPECT_EQ(hostClass("StateWriterInfo")->definitionCalls(), definitionOf("StateWriterInfo", {"entries"}, {"createIntoEntries"}));
    EXPECT_EQ(hostClass("StateAssociation")->definitionCalls(), definitionOf("StateAssociation", {"writerSID", "ownerBlkPath"}));
    EXPECT_EQ(hostClass("PeriodicStateInfo")->definitionCalls(),
              definitionOf("PeriodicStateInfo", {"continuousStateIndex", "stateLowerValue", "stateUpperValue"}));
    // The one collection of a zero crossing comes after its seven single values.
    EXPECT_EQ(hostClass("ZeroCrossingInfo")->definitionCalls(),
              definitionOf("ZeroCrossingInfo", {"name", "width", "direction", "tolerance", "type", "needsEventNotification",
                                              "needsSolverReset", "isDiscrete"}));
    struct Case {
        const char* cls;
        const char* property;
        const char* type;
    };
    // Text has two declared forms: label is char, while pathAlias is a KobjFactoryString scalar.
    // The declared type of a collection is not the class it reads as: entries is a qf.zero.Set
    // here and comes back as a qf.zero.Map in the next test.
    for (const Case& c : {Case{"StateAccessInfo", "stateOwner", "KobjFactoryString scalar"},
                          Case{"StateAccessInfo", "stateAccessors", "qf.zero.PrimitiveSet"},
                          Case{"StateRecordInfo", "label", "char"}, Case{"StateRecordInfo", "pathAlias", "KobjFactoryString scalar"},
                          Case{"StateRecordInfo", "complexity", "int32 scalar"}, Case{"StateRecordInfo", "crossMdlRef", "logical scalar"},
                          Case{"StateWriterInfo", "entries", "qf.zero.Set"},
                          Case{"StateAssociation", "ownerBlkPath", "KobjFactoryString scalar"},
                          Case{"PeriodicStateInfo", "stateUpperValue", "double scalar"}, Case{"ZeroCrossingInfo", "name", "char"},
                          Case{"ZeroCrossingInfo", "tolerance", "double scalar"}, Case{"ZeroCrossingInfo", "isDiscrete", "qf.zero.PrimitiveSet"}}) {
        // The class and property go into the message because a failure inside the loop would
        // otherwise not tell which row it came from.
        EXPECT_EQ(hostClass(c.cls)->findProperty(c.property)->getDataType()->name, c.type) << c.cls << "." << c.property;
    }
}

// Each pass reads one collection twice from a fresh object and watches the reference count of the
// element behind it. The first read makes the binding, the second has to find it again.
TEST_F(StateRecordsHost, PlainCollectionsReadAsSequencesBoundOnceAndMapsAsMaps)
{
    struct Case {
        const char* cls;
        const char* property;
        const char* hostClass;
    };
    for (const Case& c : {Case{"StateAccessInfo", "stateAccessors", "qf.zero.PrimitiveSequence"},
                          Case{"ZeroCrossingInfo", "isDiscrete", "qf.zero.PrimitiveSequence"},
                          Case{"StateWriterInfo", "entries", "qf.zero.Map"}}) {
        ky::ArrayPtr object = make(c.cls);
        const qf::zero::ModelElement::Impl* element = elementBehind(object.get());
        // The count must be taken before the first read, since that read adds the one reference
        // expected below.
        const int refs = element->getRefCount();
        const ky::ArrayPtr first = kobj::script::getProperty(object.get(), c.property);
        EXPECT_EQ(first->className, c.hostClass) << c.property;
        const ky::ArrayPtr second = kobj::script::getProperty(object.get(), c.property);
        // The first array is still alive at this point, so an equal handle in slot 0 means one
        // shared binding and not a new one at a reused place.
        EXPECT_EQ(second->objects.at(0), first->objects.at(0)) << c.property;
        EXPECT_EQ(element->getRefCount(), refs + 1) << c.property;
        // Even the collection's own value is refused, so the error comes from the property having
        // no setter and not from the value offered.
        EXPECT_EQ(hostErrorOf([&] { kobj::script::setProperty(object.get(), c.property, first.get()); }), "Tarvo:class:NoSetAccess");
    }
}

TEST_F(StateRecordsHost, TextsKeepTheirCharactersInEitherEncoding)
{
    ky::ArrayPtr record = make("StateRecordInfo");
    // The sample needs UTF-8 sequences of one to four bytes: t takes one, U+00C9 two, the two
    // ideographs three each and U+1F9EA four. In UTF-16 the last one is a surrogate pair, which
    // makes 10 code units in all.
    const std::u16string any = u"\u00c9tat/\u72b6\u614b/\U0001F9EA";
    // The list mixes both declared forms of text, label as char and pathAlias as a
    // KobjFactoryString scalar, and expects the same characters back from either.
    for (const char* property : {"label", "blockName", "name", "pathAlias"}) {
        const ky::ArrayPtr value = wide(any);
        kobj::script::setProperty(record.get(), property, value.get());
        EXPECT_EQ(textOf(kobj::script::getProperty(record.get(), property).get()), any) << property;
    }
    // Reading through the element shows the stored bytes: 17 of them for the 10 code units put in.
    // A round trip alone would not show which encoding lies between.
    EXPECT_EQ(elementBehind<ZodovIroInfoRepo::StateRecordInfo>(record.get())->getLabel(),
              "\xc3\x89tat/\xe7\x8a\xb6\xe6\x85\x8b/\xf0\x9f\xa7\xaa");
    ky::ArrayPtr crossing = make("ZeroCrossingInfo");
    const ky::ArrayPtr name = wide(u"z\u00fc");
    kobj::script::setProperty(crossing.get(), "name", name.get());
    EXPECT_EQ(elementBehind<ZodovIroInfoRepo::ZeroCrossingInfo>(crossing.get())->getName(), "z\xc3\xbc");
}

// Values are set through the host object and read back either the same way or from the element
// behind it, so a conversion error that cancels itself out on the way back can still show.
TEST_F(StateRecordsHost, NumbersAndFlagsRoundTripAndAnUnchangedValueOpensNoTransaction)
{
    ky::ArrayPtr record = make("StateRecordInfo");
    const ky::ArrayPtr width = int32Scalar(12);
    // Minus one is neither 0 nor 1 and is not a logical value, so reading back 1 shows that the
    // flag was normalised and not stored as a number.
    const ky::ArrayPtr flag = doubleScalar(-1);
    kobj::script::setProperty(record.get(), "width", width.get());
    kobj::script::setProperty(record.get(), "crossMdlRef", flag.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(record.get(), "width").get()), 12);
    EXPECT_EQ(numberOf(kobj::script::getProperty(record.get(), "crossMdlRef").get()), 1);
    {
        // The recorder starts after the first assignment of 12, so that transaction is not
        // counted. Setting 12 again is the one write inside its scope.
        ScopedRecorder recorder;
        kobj::script::setProperty(record.get(), "width", width.get());
        EXPECT_EQ(recorder->count(EventKind::TransactionBegun), 0u);
    }

    // The bounds of a periodic state are stored as given, even the wrong way round.
    ky::ArrayPtr periodic = make("PeriodicStateInfo");
    const ky::ArrayPtr lower = doubleScalar(3.5);
    const ky::ArrayPtr upper = doubleScalar(-3.5);
    kobj::script::setProperty(periodic.get(), "stateLowerValue", lower.get());
    kobj::script::setProperty(periodic.get(), "stateUpperValue", upper.get());
    EXPECT_EQ(numberOf(kobj::script::getProperty(periodic.get(), "stateLowerValue").get()), 3.5);
    EXPECT_EQ(numberOf(kobj::script::getProperty(periodic.get(), "stateUpperValue").get()), -3.5);

    ky::ArrayPtr crossing = make("ZeroCrossingInfo");
    const ky::ArrayPtr direction = int32Scalar(-1);
    const ky::ArrayPtr tolerance = doubleScalar(1e-9);
    kobj::script::setProperty(crossing.get(), "direction", direction.get());
    kobj::script::setProperty(crossing.get(), "tolerance", tolerance.get());
    kobj::script::setProperty(crossing.get(), "needsSolverReset", flag.get());
    const auto* element = elementBehind<ZodovIroInfoRepo::ZeroCrossingInfo>(crossing.get());
    EXPECT_EQ(element->getDirection(), -1);
    // Exact comparison is right for a double here, because the value is stored and read with no
    // arithmetic in between.
    EXPECT_EQ(element->getTolerance(), 1e-9);
    EXPECT_TRUE(element->getNeedsSolverReset());
    // This flag was not set, so it shows that writing its neighbour needsSolverReset touched
    // nothing else.
    EXPECT_FALSE(element->getNeedsEventNotification());
    EXPECT_FALSE(element->container());
}

// Entries are created in a mixed order and read back in key order. A second entry under an
// existing key must then fail and leave the map and the model as they were.
TEST_F(StateRecordsHost, WriterKeysOrderByCodeUnitsAndOneKeyTakesOneEntry)
{
    ky::ArrayPtr writers = make("StateWriterInfo");
    // Code-unit order: upper case before lower case, and a character beyond the basic plane
    // (a surrogate pair from 0xD800) before one near the plane's end.
    const std::vector<std::u16string> keys = {u"b", u"\uFF21", u"Z", u"\U0001F600", u"a", u"B"};
    for (const std::u16string& key : keys) {
        // The initialiser carries the key into the creation itself. An entry created first and
        // keyed afterwards would enter the map under its default key.
        const ky::ArrayPtr init = keyed(key);
        (void)createInto("StateWriterInfo", "entries", writers.get(), {init.get()});
    }
    const auto& entries = elementBehind<ZodovIroInfoRepo::StateWriterInfo>(writers.get())->getEntries();
    std::vector<std::u16string> order;
    for (const qf::zero::ModelElement& entry : entries.getAllValues()) {
        // The cast gives null for an element of another class, so this line relies on the map
        // holding nothing but StateAssociation elements.
        order.push_back(dynamic_cast<const ZodovIroInfoRepo::StateAssociation::Impl*>(entry.getImpl())->getWriterSID());
    }
    // The emoji U+1F600 is stored as 0xD83D 0xDE00, and 0xD83D is below 0xFF21. Ordering by code
    // points would put these last two the other way round.
    EXPECT_EQ(order, (std::vector<std::u16string>{u"B", u"Z", u"a", u"b", u"\U0001F600", u"\uFF21"}));

    // Counting the elements of the model catches an entry that was created, refused by the map and
    // then left behind without an owner.
    const std::size_t before = elementsInModel();
    const ky::ArrayPtr again = keyed(u"a");
    EXPECT_EQ(frameworkErrorOf([&] { (void)createInto("StateWriterInfo", "entries", writers.get(), {again.get()}); }),
              "qf0:messages:UniquenessConstraint");
    EXPECT_EQ(elementsInModel(), before);
    EXPECT_EQ(entries.getAllValues().size(), keys.size());
}

TEST_F(StateRecordsHost, ChangingAWriterKeyMovesTheEntryOrIsRefusedWhenTaken)
{
    ky::ArrayPtr writers = make("StateWriterInfo");
    const ky::ArrayPtr x = keyed(u"x");
    const ky::ArrayPtr y = keyed(u"y");
    ky::ArrayPtr first = createInto("StateWriterInfo", "entries", writers.get(), {x.get()});
    ky::ArrayPtr second = createInto("StateWriterInfo", "entries", writers.get(), {y.get()});
    const auto& entries = elementBehind<ZodovIroInfoRepo::StateWriterInfo>(writers.get())->getEntries();

    const ky::ArrayPtr taken = wide(u"x");
    // Errors of the element framework carry qf0 identifiers and are caught with frameworkErrorOf;
    // those of the host carry Tarvo identifiers and go through hostErrorOf.
    EXPECT_EQ(frameworkErrorOf([&] { kobj::script::setProperty(second.get(), "writerSID", taken.get()); }), "qf0:messages:UniquenessConstraint");
    // A refused change must be undone in full: the entry keeps y, and x still leads to the first
    // entry.
    EXPECT_EQ(textOf(kobj::script::getProperty(second.get(), "writerSID").get()), u"y");
    EXPECT_EQ(entries[u"x"].getImpl(), elementBehind(first.get()));

    const ky::ArrayPtr free = wide(u"w");
    kobj::script::setProperty(second.get(), "writerSID", free.get());
    // Looking up a key that is not there gives an empty element, which tests false. The old key
    // has to be released along with the move, or y would still lead to the renamed entry.
    EXPECT_FALSE(entries[u"y"]);
    EXPECT_EQ(entries[u"w"].getImpl(), elementBehind(second.get()));

    // An entry in no map takes any key, even one a map elsewhere holds.
    ky::ArrayPtr loose = make("StateAssociation");
    kobj::script::setProperty(loose.get(), "writerSID", taken.get());
    EXPECT_EQ(textOf(kobj::script::getProperty(loose.get(), "writerSID").get()), u"x");
}

// A plain value of a proxy can be read but not written, while its map cannot even be read. Both
// refusals share one error identifier.
TEST_F(StateRecordsHost, AProxyRefusesWritesAndItsMapRefusesReads)
{
    ky::ArrayPtr record = make("StateRecordInfo");
    // The record serves only to supply a model in which the proxies can be created.
    const qf::zero::Model model = elementBehind(record.get())->getModel();
    const qf::zero::ProxyId id{qf::zero::ElementId{u"not loaded", u""}, boost::none};
    const auto proxyRecord = cv::element::createProxy<ZodovIroInfoRepo::StateRecordInfo>(model, id);
    const auto proxyWriters = cv::element::createProxy<ZodovIroInfoRepo::StateWriterInfo>(model, id);
    // The proxies are bound by hand, with their meta class given, because make() would construct
    // real elements.
    ky::ArrayPtr boundRecord(tvi::element_host::announceElement(proxyRecord.getImpl(), ZodovIroInfoRepo::StateRecordInfo::metaClass()));
    ky::ArrayPtr boundWriters(tvi::element_host::announceElement(proxyWriters.getImpl(), ZodovIroInfoRepo::StateWriterInfo::metaClass()));
    const ky::ArrayPtr width = int32Scalar(3);
    EXPECT_EQ(frameworkErrorOf([&] { kobj::script::setProperty(boundRecord.get(), "width", width.get()); }), "qf0:messages:CannotModifyProxy");
    // Reading does not fail: after the refused write the width is still 0 and not 3.
    EXPECT_EQ(numberOf(kobj::script::getProperty(boundRecord.get(), "width").get()), 0);
    EXPECT_EQ(frameworkErrorOf([&] { (void)kobj::script::getProperty(boundWriters.get(), "entries"); }), "qf0:messages:CannotModifyProxy");
}

} // namespace
