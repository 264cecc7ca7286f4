// The records of system-function blocks: their module list, their sequence of parameter
// values and how both are built, saved, restored and destroyed.
#include "parameter_fixture.hpp"

#include "ky/ky_array.hpp"

#include <gtest/gtest.h>

namespace parameters_test {
namespace {

// Neither the text list nor the array pointer has a query accessor. The concepts turn the missing
// call into false so that the assertion can check it while compiling.
template <class C> concept HasModulesAccessor = requires { C::modules(); };
template <class C> concept HasParameterAccessor = requires { C::parameter(); };
static_assert(!HasModulesAccessor<SFcnInformation> && !HasParameterAccessor<SFcnParameter>);

// Makes a builder for a parameter whose value is a 1 by 1 array holding x.
std::unique_ptr<ModelElement::Builder> parameterHolding(double x)
{
    kyArray_tag* array = kyCreateNumericMatrix(1, 1);
    array->cells = {x};
    auto b = std::make_unique<SFcnParameter::Builder>();
    b->setOrAdd(pkg().prop_SFcnParameter_parameter, Value::createPrimitiveValue<kyArray_tag*>(qf::zero::values::standardTypeOf<kyArray_tag*>(), array, true));
    // The array made above is released here, once setOrAdd is done with it. The builder does not
    // depend on it any more, since contents() still finds x in elements made later; omitting this
    // call would upset the count of live arrays in TearDown.
    kyDestroyArray(array);
    return b;
}

// Reads the first cell of each parameter in sequence order, with -1.0 marking a parameter without
// an array. Test data should therefore avoid -1.0, and each array needs at least one cell.
std::vector<double> contents(const SFcnInformation& info)
{
    std::vector<double> xs;
    for (const SFcnParameter& p : itemsOf<SFcnParameter>(info.impl()->getParameters().getAllValues())) {
        xs.push_back(p.impl()->getParameter() ? p.impl()->getParameter()->cells.front() : -1.0);
    }
    return xs;
}

// The declaration order matters: the array count is taken before anything is created, info needs
// the model, and impl refers into info. Each case is a leak check too, because TearDown compares
// the count after the body's builders, storages and handles are gone.
struct SFcnRecords : ::testing::Test {
    std::int64_t arraysBefore = ky::liveArrays();
    Model model = Model::create();
    SFcnInformation info = SFcnInformation::create(model);
    SFcnInformation::Impl& impl = *info.impl();
    void TearDown() override
    {
        // Both handles are let go before counting, as the elements they keep may still own arrays.
        // impl must not be used after this.
        info = SFcnInformation();
        model = Model();
        EXPECT_EQ(ky::liveArrays(), arraysBefore);
    }
};

TEST_F(SFcnRecords, ABuilderMakesModulesAndParametersInTheOrderGiven)
{
    SFcnInformation::Builder builder;
    builder.setOrAdd(pkg().prop_SFcnInformation_modules, valueOf<std::u16string>(u"m"));
    // The plain add sets no bit itself; its two names count because the setOrAdd before it has
    // already set bit 4. The result is m, m, n.
    builder.doAddModules({u"m", u"n"});
    builder.setOrAdd(pkg().prop_SFcnInformation_name, valueOf<std::u16string>(u"sfun"));
    for (double x : {2.0, 1.0, 2.0}) {
        std::unique_ptr<ModelElement::Builder> child = parameterHolding(x);
        builder.setOrAdd(pkg().prop_SFcnInformation_parameters, child);
    }
    // Name, modules and parameters have indices 1, 4 and 7, giving 2 + 16 + 128 = 146. Three
    // children still set just one bit.
    EXPECT_EQ(builder.bits().to_ulong(), (1ul << 1) | (1ul << 4) | (1ul << 7));
    const SFcnInformation built = build<SFcnInformation>(builder, model);
    EXPECT_EQ(built.impl()->getModules().getItems(), (std::vector<std::u16string>{u"m", u"m", u"n"}));
    EXPECT_EQ(built.impl()->getName(), u"sfun");
    EXPECT_EQ(contents(built), (std::vector<double>{2.0, 1.0, 2.0}));
    // The earlier element is not affected by clearing the builder; only the one built afterwards
    // comes out with both lists empty.
    builder.doClearModules();
    builder.doClearParameters();
    const SFcnInformation emptied = build<SFcnInformation>(builder, model);
    EXPECT_FALSE(emptied.impl()->hasModules());
    EXPECT_FALSE(emptied.impl()->hasParameters());
}

// setOrAdd receives the pointer by reference and takes it only after the class check, so a refused
// builder is still owned by the caller and can be used again.
TEST_F(SFcnRecords, AChildBuilderOfAnotherClassStaysWithTheCaller)
{
    SFcnInformation::Builder builder;
    std::unique_ptr<ModelElement::Builder> other = std::make_unique<BuiltinParameter::Builder>();
    EXPECT_EQ(frameworkErrorOf([&] { builder.setOrAdd(pkg().prop_SFcnInformation_parameters, other); }), "IncompatibleChildBuilder");
    EXPECT_TRUE(other);
}

// One call creates the element from the builder, makes info its container and appends it to the
// sequence. Observers of info see a single change, that of property 7.
TEST_F(SFcnRecords, CreateIntoAppendsAndAnnouncesSeven)
{
    observe::ScopedRecorder recorder;
    std::unique_ptr<ModelElement::Builder> b = parameterHolding(1.0);
    const SFcnParameter p = impl.createIntoParameters(*b);
    EXPECT_EQ(announced(*recorder, info), std::vector<std::uint64_t>{7});
    EXPECT_EQ(p.getImpl()->container(), info);
    EXPECT_EQ(contents(info), std::vector<double>{1.0});
}

// Nothing saved for an empty module list: restoring leaves it empty and its old value reads
// empty; a parameter sequence of one same child is no change, of two always one.
TEST_F(SFcnRecords, ChangeRecordsOfTheTwoLists)
{
    auto s = storageOf(info);
    // The module list is empty here, so there are no old values to copy; only the bit records that
    // it was saved.
    save(info, *s, 4);
    impl.getModulesMutable().push_back(u"m");
    const Value old = s->getOldValue(pkg().prop_SFcnInformation_modules, Tag::PUBLIC_ACCESS);
    ASSERT_NE(old.getCell(), nullptr);
    EXPECT_TRUE(static_cast<const qf::zero::PrimitiveSequence<std::u16string>*>(static_cast<const qf::zero::AbstractOwnedCollection*>(old.getCell()))->empty());
    // Restoring has to remove the m pushed after the save, even though the storage held no list at
    // the time of saving.
    impl.copyStateFromStorage(s.get());
    EXPECT_FALSE(impl.hasModules());

    // The sequence only grows from round to round, so the sizes must ascend. Nothing is edited
    // between save and revert, yet the expected answers are unchanged, unchanged and changed for
    // 0, 1 and 2 children.
    for (std::size_t size : {0u, 1u, 2u}) {
        while (impl.getParameters().size() < size) {
            impl.getParametersMutable().push_back(SFcnParameter::create(model));
        }
        auto t = storageOf(info);
        save(info, *t, 7);
        t->revertUnchanged(info.getImpl());
        EXPECT_EQ(t->isChanged(7), size == 2) << size;
    }
}

// Parameters and their arrays come back as they were; nothing leaks (checked after each case).
TEST_F(SFcnRecords, AnAbandonedEditIsRolledBackWithTheArraysOfItsParameters)
{
    for (double x : {1.0, 2.0}) {
        std::unique_ptr<ModelElement::Builder> b = parameterHolding(x);
        impl.createIntoParameters(*b);
    }
    impl.getModulesMutable().push_back(u"m");
    // These are handles, not copies of the contents. Comparing them later shows that the very same
    // elements are back in the same order, while contents() checks their arrays separately.
    const std::vector<ModelElement> before = impl.getParameters().getAllValues();
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        std::unique_ptr<ModelElement::Builder> b = parameterHolding(3.0);
        impl.createIntoParameters(*b);
        // After these edits the sequence has gone from 1, 2, 3 to one parameter without an array
        // followed by 3. The rollback has to restore the array, bring back the erased element and
        // drop the new one.
        itemsOf<SFcnParameter>(before)[0].impl()->setParameter(nullptr);
        impl.getParametersMutable().erase(impl.getParametersMutable().begin() + 1);
        impl.getModulesMutable().clear();
        impl.setWillBeDynamicallyLoaded(true);
    }
    EXPECT_EQ(impl.getParameters().getAllValues(), before);
    EXPECT_EQ(contents(info), (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(impl.getModules().getItems(), std::vector<std::u16string>{u"m"});
    EXPECT_FALSE(impl.getWillBeDynamicallyLoaded());
}

// The parameter's handle turns false because the element goes with its record, and its array must
// be gone by TearDown. The module names are plain values and remain readable.
TEST_F(SFcnRecords, DestroyingTheRecordDestroysItsParameters)
{
    std::unique_ptr<ModelElement::Builder> b = parameterHolding(1.0);
    const SFcnParameter p = impl.createIntoParameters(*b);
    impl.getModulesMutable().push_back(u"m");
    impl.doDestroy(false, false);
    EXPECT_FALSE(p);
    EXPECT_FALSE(impl.hasParameters());
    EXPECT_TRUE(impl.hasModules());
}

} // namespace
} // namespace parameters_test
