// Adding and membership through the type-checked generic view.
#include "set_fixture.hpp"

#include "../collections/incompatible_types.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace set_fixture;

namespace {

using Refusal = collections_fixture::IncompatibleTypesRefused;
using collections_fixture::refusalArguments;

// The view and the set are two ways into the same entries: tests add through the view and look at
// the result through either one. The holder owns the set, so both are valid only while the holder
// lives.
struct GenericAdd : ::testing::Test {
    Model model = Model::create();
    Holder holder = Holder::create(model);
    ChildSet& set = childrenOf(holder);
    GenericCollectionInterface& view = *set.getGenericInterface();
};

// ---------------------------------------------------------------- what is offered

struct Offer {
    std::string name;
    // A function and not a ready element, because the parameters are built before the fixture and
    // its model exist.
    std::function<ModelElement(const Model&)> make;
    // When this and refused are both false, the offer is passed over in silence: nothing is added
    // and nothing is thrown.
    bool added;   // by genericAdd, and then contained
    bool refused; // genericAdd raises CannotAddIncompatibleTypes
};

struct GenericAddOffer : GenericAdd, ::testing::WithParamInterface<Offer> {};

TEST_P(GenericAddOffer, AddsOrIgnoresOrRefuses)
{
    const Offer& c = GetParam();
    const ModelElement element = c.make(model);

    if (c.refused) {
        EXPECT_THROW(view.genericAdd(element), Refusal);
    } else {
        EXPECT_NO_THROW(view.genericAdd(element));
    }

    EXPECT_EQ(view.genericSize(), c.added ? 1u : 0u);
    // Asking about an element of the wrong class, or about a null or destroyed one, answers false
    // and does not throw.
    EXPECT_EQ(view.genericContains(element), c.added);
    // None of these offers is a proxy, so the side table must not have been made.
    EXPECT_EQ(proxyTableOf(set), nullptr);
}

// A subclass instance is accepted like the element class itself, an unrelated class is refused,
// and null or destroyed handles are ignored. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenericAddOffer,
    ::testing::Values(Offer{"NullHandle", [](const Model&) { return ModelElement(); }, false, false},
                      Offer{"DestroyedChild", [](const Model& m) { return ModelElement(destroyed(m)); }, false, false},
                      // The validity gate comes before the class test.
                      Offer{"DestroyedOther", [](const Model& m) { return ModelElement(destroyed<Other>(m)); }, false,
                            false},
                      Offer{"Child", [](const Model& m) { return ModelElement(make(m)); }, true, false},
                      Offer{"SpecialChild", [](const Model& m) { return ModelElement(make<SpecialChild>(m)); }, true, false},
                      Offer{"Other", [](const Model& m) { return ModelElement(make<Other>(m)); }, false, true}),
    [](const auto& testInfo) { return testInfo.param.name; });

// ---------------------------------------------------------------- refusal

TEST_F(GenericAdd, RefusalNamesTheOfferedClassThenTheElementClass)
{
    const Other other = make<Other>(model);
    EXPECT_EQ(refusalArguments([&] { view.genericAdd(other); }),
              (std::vector<resource_core::BaseMsgID::Argument>{std::u16string(u"FrameworkFixtures.Stranger"),
                                                               std::u16string(u"FrameworkFixtures.SetChild")}));
}

// The test asks whether the offered class derives from the element class, not the reverse.
TEST_F(GenericAdd, SetOfASubclassRefusesTheBaseClass)
{
    // A set made on its own whose element class is the subclass, so a plain SetChild is now the
    // offer that does not fit.
    UnorderedElementSet<SpecialChild> special(holder.getImpl(), Meta::get().children, nullptr);
    const Child base = make(model);

    EXPECT_EQ(refusalArguments([&] { special.getGenericInterface()->genericAdd(base); }),
              (std::vector<resource_core::BaseMsgID::Argument>{std::u16string(u"FrameworkFixtures.SetChild"),
                                                               std::u16string(u"FrameworkFixtures.SpecialSetChild")}));
    EXPECT_TRUE(special.empty());
    EXPECT_FALSE(special.getGenericInterface()->genericContains(base));
}

TEST_F(GenericAdd, RefusalHoldsNoReferenceOnTheElementOrItsClass)
{
    const Other other = make<Other>(model);
    // Both counts are taken before the refusal. Raising and catching it must leave no reference
    // behind, or the element or its class would be kept alive by a failed call.
    const std::int32_t elementRefs = refs(other);
    const std::int32_t classRefs = refs(Child::metaClass());

    EXPECT_THROW(view.genericAdd(other), Refusal);

    EXPECT_EQ(refs(other), elementRefs);
    EXPECT_EQ(refs(Child::metaClass()), classRefs);
}

// ---------------------------------------------------------------- adding goes through insert

TEST_F(GenericAdd, AddedMemberIsContainedAndAddingAgainChangesNothing)
{
    const Child p = make(model);
    view.genericAdd(p);
    EXPECT_EQ(p.getImpl()->basicContainer(), holder.getImpl());

    // Started after the first add, so it sees only the second, which must find the member present
    // before any change is announced.
    observe::ScopedRecorder rec;
    view.genericAdd(p);

    EXPECT_EQ(view.genericSize(), 1u);
    EXPECT_EQ(bracketsOf(rec, subject(set)), kNoChange);
}

TEST_F(GenericAdd, ProxyIsFiledNotContained)
{
    const Child proxy = danglingProxy(model, u"later");
    view.genericAdd(proxy);

    // The size counts resolved members only, so a filed proxy shows up in proxyCount but neither
    // here nor in genericContains.
    EXPECT_EQ(view.genericSize(), 0u);
    EXPECT_EQ(set.proxyCount(), 1u);
    EXPECT_FALSE(view.genericContains(proxy));
}

TEST_F(GenericAdd, EnsureAtAnyIndexAndTheCollectionsOwnAddActAsGenericAdd)
{
    const Child a = make(model);
    const Child b = make(model);
    const Child c = make(model);
    const Other other = make<Other>(model);

    view.genericEnsureAt(a, 0);
    // The complement of zero is the largest 64-bit index, 18446744073709551615. A set has no
    // positions, so this index and 0 are accepted alike and neither has any effect.
    view.genericEnsureAt(b, ~std::uint64_t{0});
    set.genericAdd(c);

    for (const Child& p : {a, b, c}) {
        EXPECT_TRUE(view.genericContains(p));
        EXPECT_EQ(p.getImpl()->basicContainer(), holder.getImpl());
    }
    // The class test applies on these routes too; an index does not get an element of the wrong
    // class past it.
    EXPECT_THROW(view.genericEnsureAt(other, 7), Refusal);
    EXPECT_THROW(set.genericAdd(other), Refusal);
}

TEST_F(GenericAdd, ContainsIsByObjectNotByUuid)
{
    Model elsewhere = Model::create();
    const Child p = make(model);
    // Shares the uuid of p but is another object in another model. It is a plain Child::Impl and
    // no probe, so it must not be passed to probe().
    const Child twin(new Child::Impl(elsewhere, p.getImpl()->getUuid()));
    view.genericAdd(p);

    // A new handle to the same implementation still counts as the member, because the object
    // decides and not the handle.
    EXPECT_TRUE(view.genericContains(Child(p.impl())));
    EXPECT_FALSE(view.genericContains(twin));
}

} // namespace
