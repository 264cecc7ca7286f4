// Which elements the view takes: every operation that takes an element ignores an absent
// one, refuses one of a foreign class with the two class names, offered first, and takes
// one of the element class or a subclass. The queries answer instead of refusing.
#include "generic_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

using namespace genfix;

namespace {

enum class Outcome { absent, incompatible, admitted };

struct Offer {
    std::string name;
    std::function<ModelElement(World&)> make;
    Outcome outcome;
};

// Elements of the element class are held at the end of the sequence before the call, so
// that removal and the queries have something to find; a destroyed one is destroyed there.
const Offer offers[] = {
    {"NullHandle", [](World&) { return ModelElement(); }, Outcome::absent},
    {"DestroyedItem",
     [](World& w) {
         w.items().push_back(w('E'));
         w('E').getImpl()->invalidate();
         return ModelElement(w('E'));
     },
     Outcome::absent},
    // Validity is decided before the class.
    {"DestroyedStranger", [](World& w) { return ModelElement(destroyed<Stranger>(w.model)); }, Outcome::absent},
    {"Stranger", [](World& w) { return ModelElement(make<Stranger>(w.model)); }, Outcome::incompatible},
    {"Item",
     [](World& w) {
         w.items().push_back(w('E'));
         return ModelElement(w('E'));
     },
     Outcome::admitted},
    {"SpecialItem",
     [](World& w) {
         w.name('E', make<SpecialItem>(w.model));
         w.items().push_back(w('E'));
         return ModelElement(w('E'));
     },
     Outcome::admitted},
};

struct Editing {
    std::string name;
    std::function<void(GenericSequenceInterface&, const ModelElement&)> call;
    // Where the admitted element E stands afterwards, the sequence having been "pBE".
    std::string admittedResult;
};

const Editing editings[] = {
    {"genericAdd", [](GenericSequenceInterface& v, const ModelElement& e) { v.genericAdd(e); }, "pBEE"},
    {"genericEnsureAt", [](GenericSequenceInterface& v, const ModelElement& e) { v.genericEnsureAt(e, 0); }, "EpBE"},
    {"genericRemove", [](GenericSequenceInterface& v, const ModelElement& e) { v.genericRemove(e); }, "XB"},
    {"genericInsert", [](GenericSequenceInterface& v, const ModelElement& e) { v.genericInsert(e, 0); }, "EpBE"},
    {"genericReplace", [](GenericSequenceInterface& v, const ModelElement& e) { v.genericReplace(e, 0); }, "EBE"},
};

class EditingOffer : public ::testing::TestWithParam<std::tuple<Editing, Offer>> {};

} // namespace

// The scene: a proxy p that the framework can resolve to X, then B, then the offer.
TEST_P(EditingOffer, IgnoresAbsentRefusesForeignTakesFitting)
{
    const auto& [editing, offer] = GetParam();
    World w;
    w.name('p', proxyOf(w.model, w('X')));
    w.fill(w.items(), "pB");
    const ModelElement element = offer.make(w);
    const std::string before = w.read(w.items());

    observe::ScopedRecorder rec;
    const Raised r = raised([&] { editing.call(w.view(), element); });

    switch (offer.outcome) {
    case Outcome::absent:
        EXPECT_EQ(r.id, "");
        EXPECT_EQ(w.read(w.items()), before);
        EXPECT_TRUE(rec->events.empty());
        break;
    case Outcome::incompatible:
        EXPECT_EQ(r.id, "CannotAddIncompatibleTypes");
        EXPECT_EQ(r.arguments, refusalOf(u"Stranger", u"SeqItem"));
        EXPECT_EQ(w.read(w.items()), before) << "nothing changed and no proxy resolved";
        EXPECT_TRUE(rec->events.empty());
        break;
    case Outcome::admitted:
        EXPECT_EQ(r.id, "");
        EXPECT_EQ(w.read(w.items()), editing.admittedResult);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EditingOffer,
                         ::testing::Combine(::testing::ValuesIn(editings), ::testing::ValuesIn(offers)),
                         [](const auto& testInfo) {
                             return std::get<0>(testInfo.param).name + "_" + std::get<1>(testInfo.param).name;
                         });

namespace {

class QueryOffer : public ::testing::TestWithParam<Offer> {};

} // namespace

TEST_P(QueryOffer, AnswersWithoutRaising)
{
    const Offer& offer = GetParam();
    World w;
    w.fill(w.items(), "AB");
    const ModelElement element = offer.make(w);
    const bool held = offer.outcome == Outcome::admitted;

    observe::ScopedRecorder rec;
    EXPECT_EQ(w.view().genericContains(element), held);
    EXPECT_EQ(w.view().genericIndexOf(element), held ? 2 : -1);
    EXPECT_TRUE(rec->events.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, QueryOffer, ::testing::ValuesIn(offers), caseName<Offer>);

TEST(Admission, ASequenceOfASubclassRefusesItsBaseClass)
{
    World w;
    ElementSequence<SpecialItem> special(w.owner.getImpl(), false, Meta::get().items.impl(), nullptr);
    GenericSequenceInterface& view = viewOf(special);
    const Item base = w('A');

    const Raised r = raised([&] { view.genericAdd(base); });

    EXPECT_EQ(r.id, "CannotAddIncompatibleTypes");
    EXPECT_EQ(r.arguments, refusalOf(u"SeqItem", u"SpecialSeqItem"));
    EXPECT_EQ(special.size(), 0u);
    EXPECT_FALSE(view.genericContains(base));
    EXPECT_EQ(view.genericIndexOf(base), -1);
}

TEST(Admission, ARefusalKeepsNoReferenceOnTheElementOrOnEitherClass)
{
    World w;
    const Stranger stranger = make<Stranger>(w.model);
    const std::int32_t elementRefs = refs(stranger);
    const std::int32_t itemClassRefs = refs(Item::metaClass());
    const std::int32_t strangerClassRefs = refs(Stranger::metaClass());

    EXPECT_EQ(raised([&] { w.view().genericInsert(stranger, 0); }).id, "CannotAddIncompatibleTypes");

    EXPECT_EQ(refs(stranger), elementRefs);
    EXPECT_EQ(refs(Item::metaClass()), itemClassRefs);
    EXPECT_EQ(refs(Stranger::metaClass()), strangerClassRefs);
}

TEST(Admission, AnAdmittedElementIsHeldByTheSequenceAloneAfterTheCall)
{
    World w;
    const Item a = w('A');
    const std::int32_t before = refs(a);
    w.view().genericAdd(a);
    EXPECT_EQ(refs(a), before + 1);
    EXPECT_TRUE(w.view().genericContains(a));
    EXPECT_EQ(w.view().genericIndexOf(a), 0);
    EXPECT_EQ(refs(a), before + 1);
}

// The collection's own add and remove are the view's.
TEST(Admission, TheCollectionsOwnAddAndRemoveAdmitAsTheViewDoes)
{
    World w;
    const Stranger stranger = make<Stranger>(w.model);
    const Raised r = raised([&] { w.items().genericAdd(stranger); });
    EXPECT_EQ(r.id, "CannotAddIncompatibleTypes");
    EXPECT_EQ(r.arguments, refusalOf(u"Stranger", u"SeqItem"));
    EXPECT_EQ(raised([&] { w.items().genericRemove(stranger); }).arguments, refusalOf(u"Stranger", u"SeqItem"));

    w.items().genericAdd(ModelElement());
    w.items().genericAdd(w('A'));
    w.items().genericAdd(make<SpecialItem>(w.model));
    EXPECT_EQ(w.items().size(), 2u);
    w.items().genericRemove(w('A'));
    EXPECT_EQ(w.items().size(), 1u);
}
