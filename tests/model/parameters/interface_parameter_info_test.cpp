// The container of a model's interface parameters: its three sequences of parameters of any
// kind, its two keyed tables, its list of names, and a creation that fails part-way.
#include "parameter_fixture.hpp"

#include "framework/query/constrainable_kinds.hpp"
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/element/element_impl.hpp"
#include "qf0/query/abstract_query.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

namespace parameters_test {
namespace {

namespace query = qf::zero::query;

// B must be spelled out at each call, since no argument lets the compiler deduce it. The result is
// returned as a pointer to the base builder because `setOrAdd` takes a child by reference to
// exactly that type and empties it; a `unique_ptr<B>` could not bind there.
template <class B>
std::unique_ptr<ModelElement::Builder> named(const meta::Property& name, std::u16string value)
{
    auto b = std::make_unique<B>();
    b->setOrAdd(name, valueOf<std::u16string>(value));
    return b;
}

// The key here is a `std::string`, whereas the names of interface parameters are UTF-16, so
// `named` cannot be used for it. Besides filling the keyed table, the result serves as a child of
// the wrong class for the three sequences.
std::unique_ptr<ModelElement::Builder> grouped(const std::string& name)
{
    auto b = std::make_unique<GroupedArgument::Builder>();
    b->setOrAdd(pkg().prop_GroupedArgument_parameterName, valueOf<std::string>(name));
    return b;
}

// One parameter of each kind, named after its kind.
std::vector<std::unique_ptr<ModelElement::Builder>> everyKind()
{
    // The name property belongs to the shared level InterfaceParameter, so this one handle fits
    // all five builder classes.
    const meta::Property& name = pkg().prop_InterfaceParameter_parameterName;
    // Filled by `push_back` and not from a braced list, because the elements of an initializer
    // list can only be copied and a `unique_ptr` cannot be.
    std::vector<std::unique_ptr<ModelElement::Builder>> builders;
    builders.push_back(named<BuiltinParameter::Builder>(name, u"builtin"));
    builders.push_back(named<EnumParameter::Builder>(name, u"enum"));
    builders.push_back(named<FixedAndFloatParameter::Builder>(name, u"numeric"));
    builders.push_back(named<FixedPointParameter::Builder>(name, u"fixed"));
    // The order of these five is relied on elsewhere: `kindNames` repeats it, and tests take
    // position 3 for the fixed-point parameter and position 4 for the structure. A new kind
    // belongs at the end, or those places must change too.
    builders.push_back(named<StructureParameter::Builder>(name, u"structure"));
    return builders;
}

// Reads the names through the shared base class, so one loop serves a sequence of mixed kinds. The
// result keeps the order of the sequence, which lets a single comparison with `kindNames` check
// content and order together.
std::vector<std::u16string> namesIn(const qf::zero::ElementSequence<InterfaceParameter>& list)
{
    std::vector<std::u16string> names;
    for (const InterfaceParameter& p : itemsOf<InterfaceParameter>(list.getAllValues())) {
        names.push_back(p.impl()->getParameterName());
    }
    return names;
}

// Must list the names in the order in which `everyKind` makes its builders.
const std::vector<std::u16string> kindNames{u"builtin", u"enum", u"numeric", u"fixed", u"structure"};

// The members are initialised in the order they are declared: the record needs the model, and the
// reference needs the record. Google Test constructs a new fixture for each test, so a test starts
// from an empty record in a model of its own.
struct InterfaceParameters : ::testing::Test {
    Model model = Model::create();
    InterfaceParameterInfo info = InterfaceParameterInfo::create(model);
    InterfaceParameterInfo::Impl& impl = *info.impl();
};

// Each property's builder bit is its index, so the masks run 2, 4, 8, 16, 32, 64.
TEST_F(InterfaceParameters, EachPropertySetsTheBuilderBitOfItsIndex)
{
    // The position in this array is the property's index less one: modelArguments at position 0
    // has index 1, autosarPerInstanceParameterInfo at position 5 has index 6.
    const meta::Property* properties[] = {&pkg().prop_InterfaceParameterInfo_modelArguments,  &pkg().prop_InterfaceParameterInfo_blockArguments,
                                          &pkg().prop_InterfaceParameterInfo_globalVariables, &pkg().prop_InterfaceParameterInfo_groupedArgumentMap,
                                          &pkg().prop_InterfaceParameterInfo_inactiveParamNames,
                                          &pkg().prop_InterfaceParameterInfo_autosarPerInstanceParameterInfo};
    for (unsigned long index = 1; index <= 6; ++index) {
        // A new builder for each pass, because bits accumulate in a builder: with a shared one the
        // second pass would read 2 + 4 = 6 and not 4.
        InterfaceParameterInfo::Builder builder;
        const meta::Property& p = *properties[index - 1];
        // Index 5 is the list of names, which holds plain strings and so takes a value; the other
        // five take child builders.
        if (index == 5) {
            builder.setOrAdd(p, valueOf<std::string>("unused"));
        } else {
            std::unique_ptr<ModelElement::Builder> child;
            if (index == 4) {
                child = grouped("g");
            } else if (index == 6) {
                child = std::make_unique<AutosarPerInstanceParameterInfo::Builder>();
            } else {
                // Indices 1 to 3 are the sequences. They accept a parameter of any kind, so the
                // builtin one stands for all of them here.
                child = std::make_unique<BuiltinParameter::Builder>();
            }
            builder.setOrAdd(p, child);
            EXPECT_FALSE(child); // taken by the builder
        }
        // The whole mask is compared, not just the one bit, so a stray second bit would fail as
        // well. Bit 0 stays unused: index 1 gives 1 << 1 = 2, and index 6 gives 64.
        EXPECT_EQ(builder.bits().to_ulong(), 1ul << index) << index;
        // The record must give back the same handle for the index, which ties the numbering of the
        // builder to that of reflection.
        EXPECT_EQ(impl.getPropertyByIndex(index), p);
    }
}

TEST_F(InterfaceParameters, ASequenceTakesEveryKindAndKeepsTheBuildersOrder)
{
    InterfaceParameterInfo::Builder builder;
    for (const meta::Property* p : {&pkg().prop_InterfaceParameterInfo_modelArguments, &pkg().prop_InterfaceParameterInfo_globalVariables}) {
        // `everyKind()` is called again for each property because `setOrAdd` empties the pointers
        // it is given. The temporary vector lives until the inner loop ends, so the references to
        // its elements stay valid.
        for (std::unique_ptr<ModelElement::Builder>& child : everyKind()) {
            builder.setOrAdd(*p, child);
        }
    }
    const InterfaceParameterInfo built = build<InterfaceParameterInfo>(builder, model);
    EXPECT_EQ(namesIn(built.impl()->getModelArguments()), kindNames);
    EXPECT_EQ(namesIn(built.impl()->getGlobalVariables()), kindNames);
    // No child was given for this property, so it must read as unset although its two sibling
    // sequences are filled.
    EXPECT_FALSE(built.impl()->hasBlockArguments());
    // Positions 3 and 4 are the fixed-point and the structure parameter, as `everyKind` orders
    // them. Their meta classes show that the sequence keeps the concrete kind and does not reduce
    // a child to InterfaceParameter.
    const auto made = itemsOf<InterfaceParameter>(built.impl()->getModelArguments().getAllValues());
    EXPECT_EQ(made[3].getImpl()->getMetaClass(), FixedPointParameter::metaClass());
    EXPECT_EQ(made[4].getImpl()->getMetaClass(), StructureParameter::metaClass());
    EXPECT_EQ(made[4].getImpl()->container(), built);
}

TEST_F(InterfaceParameters, CreateIntoAppendsAChildOfTheKindTheWrappedBuilderBuilds)
{
    FixedPointParameter::Builder fixed;
    // The word length is set so that the child can be told from a default one: the value has to
    // travel from the builder into the new parameter.
    fixed.setOrAdd(pkg().prop_FixedPointParameter_wordLength, valueOf<unsigned int>(16));
    StructureParameter::Builder structure;
    // The builder is passed without giving up ownership. `fixed` is used a second time below for
    // blockArguments, so one builder can produce several children.
    const InterfaceParameter first = impl.createIntoModelArguments(fixed);
    const InterfaceParameter second = impl.createIntoModelArguments(structure);
    EXPECT_EQ(impl.getModelArguments().getAllValues(), (std::vector<ModelElement>{first, second}));
    // The handle is typed as InterfaceParameter, so the specific getter needs a downcast. It is
    // valid only because `first` was made from a fixed-point builder.
    EXPECT_EQ(static_cast<FixedPointParameter::Impl*>(first.impl())->getWordLength(), 16u);
    EXPECT_EQ(second.getImpl()->getMetaClass(), StructureParameter::metaClass());
    EXPECT_TRUE(impl.hasModelArguments());
    // Checked before and after the first block argument is made: having a value means that the
    // sequence is not empty, and filling modelArguments must not affect its neighbour.
    EXPECT_FALSE(impl.hasPropertyValue(pkg().prop_InterfaceParameterInfo_blockArguments, Tag::PUBLIC_ACCESS));
    impl.createIntoBlockArguments(fixed);
    EXPECT_TRUE(impl.hasPropertyValue(pkg().prop_InterfaceParameterInfo_blockArguments, Tag::PUBLIC_ACCESS));
}

// A builder of a class the property cannot hold stays with the caller, and the framework's
// builder refuses the property.
TEST_F(InterfaceParameters, AChildBuilderOfTheWrongClassIsNotTaken)
{
    InterfaceParameterInfo::Builder builder;
    std::unique_ptr<ModelElement::Builder> child = grouped("g");
    EXPECT_EQ(frameworkErrorOf([&] { builder.setOrAdd(pkg().prop_InterfaceParameterInfo_modelArguments, child); }), "IncompatibleChildBuilder");
    EXPECT_TRUE(child);
    // The refusal must come before the property's bit is set; otherwise the builder would claim a
    // value that it never received.
    EXPECT_TRUE(builder.bits().none());
}

TEST_F(InterfaceParameters, NamesGivenTwiceAreHeldTwice)
{
    InterfaceParameterInfo::Builder builder;
    // For a list, `setOrAdd` appends and does not replace. Two calls with "k" followed by the bulk
    // call with "m" and "k" give k, k, m, k: nothing is merged or sorted.
    builder.setOrAdd(pkg().prop_InterfaceParameterInfo_inactiveParamNames, valueOf<std::string>("k"));
    builder.setOrAdd(pkg().prop_InterfaceParameterInfo_inactiveParamNames, valueOf<std::string>("k"));
    builder.doAddInactiveParamNames({"m", "k"});
    const InterfaceParameterInfo built = build<InterfaceParameterInfo>(builder, model);
    EXPECT_EQ(built.impl()->getInactiveParamNames().getItems(), (std::vector<std::string>{"k", "k", "m", "k"}));
}

// Keys are bytes: a taken key is refused, one that differs in case is another key, and the
// two tables never see each other's keys.
TEST_F(InterfaceParameters, EachTableRefusesATakenKeyOfItsOwn)
{
    GroupedArgument::Builder a;
    a.setOrAdd(pkg().prop_GroupedArgument_parameterName, valueOf<std::string>("k"));
    const GroupedArgument first = impl.createIntoGroupedArgumentMap(a);
    // The same builder carries the same key, so using it a second time is enough to cause the
    // clash.
    EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { impl.createIntoGroupedArgumentMap(a); }));
    GroupedArgument::Builder upper;
    upper.setOrAdd(pkg().prop_GroupedArgument_parameterName, valueOf<std::string>("K"));
    impl.createIntoGroupedArgumentMap(upper);
    AutosarPerInstanceParameterInfo::Builder twin;
    // The same bytes "k" go into the other table. This call must succeed, since uniqueness is
    // checked within one table only.
    twin.setOrAdd(pkg().prop_AutosarPerInstanceParameterInfo_parameterName, valueOf<std::string>("k"));
    impl.createIntoAutosarPerInstanceParameterInfo(twin);
    EXPECT_EQ(impl.getGroupedArgumentMap()["k"], first);
    // Two entries, "k" and "K": the refused attempt has left nothing behind, and the entry under
    // "k" is still the first one.
    EXPECT_EQ(impl.getGroupedArgumentMap().getAllValues().size(), 2u);
    EXPECT_EQ(impl.getAutosarPerInstanceParameterInfo().getAllValues().size(), 1u);
}

TEST_F(InterfaceParameters, TheQueryTableNamesTheFiveContainmentsInIndexOrder)
{
    // Checked at compile time: a member of another type stops the build and not merely the test.
    static_assert(std::is_same_v<decltype(InterfaceParameterInfo::Constrainables::modelArguments), query::RelationMember<InterfaceParameter>>);
    static_assert(std::is_same_v<decltype(InterfaceParameterInfo::Constrainables::autosarPerInstanceParameterInfo),
                                 query::RelationMember<AutosarPerInstanceParameterInfo>>);
    query::AbstractQuery q;
    const InterfaceParameterInfo::Constrainables t(q, InterfaceParameterInfo::metaClass(), query::SearchClassMatchMode::ExactClass);
    // Within one object, members declared later have higher addresses, so rising addresses prove
    // the declaration order without naming it. Moving a member in Constrainables makes the
    // comparison in the loop fail.
    const void* addresses[] = {&t.modelArguments, &t.blockArguments, &t.globalVariables, &t.groupedArgumentMap,
                               &t.autosarPerInstanceParameterInfo};
    const meta::Property* handles[] = {&t.modelArguments.getProperty(), &t.blockArguments.getProperty(), &t.globalVariables.getProperty(),
                                       &t.groupedArgumentMap.getProperty(), &t.autosarPerInstanceParameterInfo.getProperty()};
    // Index 5 is left out because the names are strings and not elements, so there is no relation
    // to query.
    const unsigned long indices[] = {1, 2, 3, 4, 6};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(handles[i]->impl()->getIndex(), indices[i]);
        if (i > 0) {
            EXPECT_LT(addresses[i - 1], addresses[i]);
        }
    }
    EXPECT_EQ(InterfaceParameterInfo::groupedArgumentMap().getProperty(), pkg().prop_InterfaceParameterInfo_groupedArgumentMap);
}

// A single same child is no change; two are a change even when they are the same two.
TEST_F(InterfaceParameters, ASequenceIsUnchangedWhenEmptyOrHoldingTheSameSingleChild)
{
    const unsigned long globals = 3;
    // The same record grows through the passes, with the inner loop adding one parameter whenever
    // the sequence is shorter than `size`. The sizes must therefore be listed in rising order.
    for (std::size_t size : {0u, 1u, 2u}) {
        while (impl.getGlobalVariables().getAllValues().size() < size) {
            impl.getGlobalVariablesMutable().push_back(BuiltinParameter::create(model));
        }
        // Each pass gets its own storage, so no mark is carried over. Nothing is edited between
        // `save` and `revertUnchanged`: at sizes 0 and 1 the mark is dropped, at size 2 it stays
        // although the content is identical.
        auto s = storageOf(info);
        save(info, *s, globals);
        s->revertUnchanged(info.getImpl());
        EXPECT_EQ(s->isChanged(globals), size == 2) << size;
    }
}

// Invalidation reports each owned collection once; a structure parameter reports its own list
// before the one of the shared level.
std::vector<const void*> reported;
// The hook is a plain function without captured state, so it hands its findings over through the
// namespace-level vector. A test that uses it must clear that vector first.
void noteCollection(qf::zero::ElementImpl*, qf::zero::AbstractOwnedCollection* c) { reported.push_back(c); }

TEST_F(InterfaceParameters, InvalidationReportsEveryCollectionInIndexOrder)
{
    // Created on its own in the model and not added to the record, so its lists are reported by
    // its own invalidation and not by that of the record.
    const StructureParameter structure = StructureParameter::create(model);
    // Both sides are compared as untyped addresses. That works only while the
    // AbstractOwnedCollection part lies at the very start of each collection; with another base
    // placed before it, the addresses would differ for the same object.
    const std::vector<const void*> expected{&impl.getModelArguments(), &impl.getBlockArguments(), &impl.getGlobalVariables(),
                                            &impl.getGroupedArgumentMap(), &impl.getInactiveParamNames(),
                                            &impl.getAutosarPerInstanceParameterInfo(), &structure.impl()->getDatatypeChecksum(),
                                            &structure.impl()->getDimensions()};
    reported.clear();
    // The hook is a static member shared by all elements, so it is installed just around the two
    // calls and reset afterwards. Left in place, it would go on recording in later tests.
    qf::zero::ElementImpl::m_callback = &noteCollection;
    impl.invalidate();
    structure.impl()->invalidate();
    qf::zero::ElementImpl::m_callback = nullptr;
    // This must stop the test on a mismatch, because the lines below step six places into the
    // vector and would run past the end of a shorter one.
    ASSERT_EQ(reported.size(), expected.size());
    // The record's own six collections may be reported in any order; only the two of the
    // structure, at positions 6 and 7, are compared in sequence.
    EXPECT_TRUE(std::is_permutation(reported.begin(), reported.begin() + 6, expected.begin()));
    EXPECT_EQ(std::vector<const void*>(reported.begin() + 6, reported.end()), std::vector<const void*>(expected.begin() + 6, expected.end()));
}

// Destroying the record destroys every child of its five containments; the names stay.
TEST_F(InterfaceParameters, DestroyingTheRecordDestroysItsParametersAndKeepsItsNames)
{
    const BuiltinParameter p = BuiltinParameter::create(model);
    // The parameter is created loose in the model; adding it to the sequence is what makes the
    // record its owner, and hence what makes it go when the record is destroyed.
    impl.getBlockArgumentsMutable().push_back(p);
    GroupedArgument::Builder g;
    const GroupedArgument entry = impl.createIntoGroupedArgumentMap(g);
    impl.getInactiveParamNamesMutable().push_back("n");
    impl.doDestroy(false, false);
    // A handle to a destroyed element tests as false, so handles taken before the destruction are
    // enough to see that both children are gone.
    EXPECT_FALSE(p);
    EXPECT_FALSE(entry);
    EXPECT_FALSE(impl.hasBlockArguments());
    EXPECT_FALSE(impl.hasGroupedArgumentMap());
    // The names are values held by the record and not elements with a life of their own, so
    // destroying the children does not touch them.
    EXPECT_EQ(impl.getInactiveParamNames().getItems(), std::vector<std::string>{"n"});
}

// A key taken twice among the child builders fails the creation at the second child; the
// record, its first child and every parameter made before it are taken out of the model again.
TEST_F(InterfaceParameters, ACreationThatFailsPartWayLeavesNothingInTheModel)
{
    for (bool insideTransaction : {false, true}) {
        // A model of its own for each pass, so that the element count compared below cannot
        // include leftovers of the other pass or of the fixture.
        Model m = Model::create();
        InterfaceParameterInfo::Builder builder;
        for (std::unique_ptr<ModelElement::Builder>& child : everyKind()) {
            builder.setOrAdd(pkg().prop_InterfaceParameterInfo_modelArguments, child);
        }
        // The repeated key comes with the third child, after two that can be filed. Collecting the
        // builders raises nothing; the clash shows only when `create` files the children.
        for (const char* key : {"a", "b", "a"}) {
            std::unique_ptr<ModelElement::Builder> child = grouped(key);
            builder.setOrAdd(pkg().prop_InterfaceParameterInfo_groupedArgumentMap, child);
        }
        builder.setModel(m);
        // Counted after the builders are filled and directly before `create`, so any difference
        // afterwards comes from the creation alone.
        const std::size_t before = m.getImpl()->elementCount();
        if (insideTransaction) {
            // The caller's transaction goes on and commits: the failed creation must not.
            qf::zero::Transaction t = m.getImpl()->beginTransaction(false);
            // The exception is caught inside the transaction's scope, so the transaction is still
            // open and can be committed on the next line.
            EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { builder.create(boost::uuids::nil_uuid()); }));
            t.commit();
        } else {
            EXPECT_TRUE(raises<qf0::messages::UniquenessConstraint>([&] { builder.create(boost::uuids::nil_uuid()); }));
        }
        // Checked after the commit in the first case: elements that were merely hidden until then,
        // or committed along with the caller's work, would raise the count.
        EXPECT_EQ(m.getImpl()->elementCount(), before) << insideTransaction;
    }
}

// Every kind of parameter in every sequence, both tables and the names, changed in one
// transaction that is then abandoned: everything is as it was.
TEST_F(InterfaceParameters, AnAbandonedEditOfEveryPartIsRolledBack)
{
    for (std::unique_ptr<ModelElement::Builder>& child : everyKind()) {
        impl.createIntoModelArguments(*child);
    }
    // The temporary vector lives until the end of the full expression, so the builder at position
    // 3 is valid for the whole call.
    impl.createIntoBlockArguments(*everyKind()[3]);
    GroupedArgument::Builder g;
    g.setOrAdd(pkg().prop_GroupedArgument_parameterName, valueOf<std::string>("g"));
    const GroupedArgument kept = impl.createIntoGroupedArgumentMap(g);
    impl.getInactiveParamNamesMutable().push_back("n");
    // Copies of the handles and not views of the sequences. They are needed to reach the first
    // parameter after it is erased below, and to compare the restored sequences with.
    const std::vector<ModelElement> models = impl.getModelArguments().getAllValues();
    const std::vector<ModelElement> blocks = impl.getBlockArguments().getAllValues();
    // The casts rely on the order of `everyKind`. The two pointers are read again after the
    // rollback, which must therefore restore these same objects and not put new ones in their
    // place.
    const auto fixed = static_cast<FixedPointParameter::Impl*>(models[3].getImpl());
    const auto structure = static_cast<StructureParameter::Impl*>(models[4].getImpl());
    // Gives the list some content before the transaction, so that the rollback has to bring back
    // the 9 and cannot pass by leaving the list empty.
    structure->getDatatypeChecksumMutable().push_back(9);
    {
        // Never committed: leaving the block destroys `t`, and that abandons the edits.
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        for (std::unique_ptr<ModelElement::Builder>& child : everyKind()) {
            impl.createIntoGlobalVariables(*child);
        }
        // Removes the builtin parameter from the sequence, yet it is edited further down through
        // `models[0]`. Both its place and its value have to come back.
        impl.getModelArgumentsMutable().erase(impl.getModelArgumentsMutable().begin());
        impl.getBlockArgumentsMutable().eraseRange(impl.getBlockArgumentsMutable().begin(), impl.getBlockArgumentsMutable().end());
        fixed->setWordLength(32);
        fixed->setBias(1.5);
        fixed->getDimensionsMutable().push_back(4);
        structure->getDatatypeChecksumMutable().clear();
        static_cast<BuiltinParameter::Impl*>(models[0].getImpl())->setDatatypeID(3);
        static_cast<EnumParameter::Impl*>(models[1].getImpl())->setEnumName(u"E");
        static_cast<FixedAndFloatParameter::Impl*>(models[2].getImpl())->setNumericTypeString("single");
        // Changes the key of an entry that is filed in the table, so the table's lookup changes
        // along with the property. After the rollback "g" must find the entry again and "renamed"
        // must find nothing.
        kept.impl()->setParameterName("renamed");
        kept.impl()->setGroupName("group");
        AutosarPerInstanceParameterInfo::Builder a;
        impl.createIntoAutosarPerInstanceParameterInfo(a);
        impl.getInactiveParamNamesMutable().clear();
        impl.getInactiveParamNamesMutable().push_back("m");
    }
    // Compares handles, so the restored sequence must hold the same elements in the same order;
    // equal copies would not do.
    EXPECT_EQ(impl.getModelArguments().getAllValues(), models);
    EXPECT_EQ(impl.getBlockArguments().getAllValues(), blocks);
    EXPECT_FALSE(impl.hasGlobalVariables());
    EXPECT_FALSE(impl.hasAutosarPerInstanceParameterInfo());
    // The builder set only a name, so the values to return to are the defaults: the word length
    // goes from 0 to 32 and back to 0, the bias from 0.0 to 1.5 and back.
    EXPECT_EQ(fixed->getWordLength(), 0u);
    EXPECT_EQ(fixed->getBias(), 0.0);
    EXPECT_FALSE(fixed->hasDimensions());
    EXPECT_EQ(structure->getDatatypeChecksum().getItems(), std::vector<unsigned int>{9});
    EXPECT_EQ(static_cast<BuiltinParameter::Impl*>(models[0].getImpl())->getDatatypeID(), 0);
    EXPECT_EQ(static_cast<EnumParameter::Impl*>(models[1].getImpl())->getEnumName(), u"");
    EXPECT_EQ(static_cast<FixedAndFloatParameter::Impl*>(models[2].getImpl())->getNumericTypeString(), "");
    EXPECT_EQ(kept.impl()->getParameterName(), "g");
    EXPECT_EQ(kept.impl()->getGroupName(), "");
    EXPECT_EQ(impl.getGroupedArgumentMap()["g"], kept);
    EXPECT_FALSE(impl.getGroupedArgumentMap()["renamed"]);
    EXPECT_EQ(impl.getInactiveParamNames().getItems(), std::vector<std::string>{"n"});
    // Includes the parameter that was erased inside the transaction: being back in the sequence is
    // not enough, it must also name the record as its container again.
    for (const ModelElement& p : models) {
        EXPECT_EQ(p.getImpl()->container(), info);
    }
}

} // namespace
} // namespace parameters_test
