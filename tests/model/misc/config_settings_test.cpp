// The consistency-check configuration: its twenty properties with the child stored last but
// numbered 19, enumerations that hold any 32-bit value (and refuse to be written as text when
// no literal has it), floating-point comparison, and the hardware-settings child.
#include "misc_fixture.hpp"

#include "qf0/element/changes.hpp"
#include "qf0/model/transaction.hpp"
#include "qf0/registry/property_serializer_registry.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace misc_test {
namespace {

using Config = ConfigSettingsForConsistencyChecks;

// Members are initialised in this order, and each needs the one before it. The impl reference
// gives the reflective calls direct access to the same element that config edits through its typed
// setters.
struct ConfigSettings : ::testing::Test {
    Model model = Model::create();
    Config config = Config::create(model);
    ModelElement::Impl& impl = *config.getImpl();
};

TEST_F(ConfigSettings, TwentyPropertiesWithTheChildNumberedNineteenAndAnnouncedSo)
{
    std::unique_ptr<ModelElement::Impl::Changes> changes(impl.createChanges());
    std::unique_ptr<ModelElement::Impl::Storage> storage(impl.createStorage());
    EXPECT_EQ(changes->bitCount(), 20u);
    // Bits are addressed by property index, and the highest index is 20, so storage and builder
    // need 21 positions counted from 0. The change set has 20, one for each property.
    EXPECT_EQ(storage->bitCount(), 21u);
    EXPECT_EQ(Config::Builder().bits().size(), 21u);
    EXPECT_EQ(impl.getPropertyByIndex(19), pkg().prop_ConfigSettingsForConsistencyChecks_hardwareSettings);
    EXPECT_EQ(impl.getPropertyByIndex(20), pkg().prop_ConfigSettingsForConsistencyChecks_simSIMDOptimization);
    ScopedRecorder recorder;
    config.impl()->setSimSIMDOptimization(4);
    config.impl()->setHardwareSettings(HardwareSettings::create(model));
    // Announcements follow the order of the writes, not of the indices: the option with index 20
    // was set first, then the child with index 19.
    EXPECT_EQ(announced(recorder, config), (std::vector<std::uint64_t>{20, 19}));
}

// Pins the state that later tests start from, such as the zero that makes a write of minus zero no
// change.
TEST_F(ConfigSettings, ANewElementHoldsZeroValuesTheFirstLiteralsAndNoChild)
{
    EXPECT_FALSE(config.impl()->getConcurrentTaskSupport());
    EXPECT_EQ(config.impl()->getFixedStepSize(), 0.0);
    EXPECT_EQ(config.impl()->getSolverName(), u"");
    EXPECT_EQ(config.impl()->getSolverType(), cvSolverType::SOLVER_TYPE_VARIABLESTEP);
    EXPECT_EQ(config.impl()->getSolverMode(), SolverMode::SOLVER_MODE_SINGLETASKING);
    EXPECT_EQ(config.impl()->getDenormalBehavior(), DenormalBehavior::DENORMAL_TYPE_DEFAULT);
    EXPECT_FALSE(config.impl()->hasHardwareSettings());
}

TEST_F(ConfigSettings, AnEnumerationHoldsAnyThirtyTwoBitValueAndTextFormsRefuseOneNoLiteralHas)
{
    // The setter does no range check: 7 matches no literal, yet it is stored and read back
    // unchanged.
    config.impl()->setSolverType(static_cast<cvSolverType>(7));
    EXPECT_EQ(static_cast<int>(config.impl()->getSolverType()), 7);
    const meta::Property& mode = pkg().prop_ConfigSettingsForConsistencyChecks_solverMode;
    // The reflective write is as permissive as the typed setter, and a negative number keeps its
    // sign.
    impl.setPropertyValue(mode, qf::zero::values::makeEnumeratorValue(pkg().enum_SolverMode, -9), Tag::PUBLIC_ACCESS);
    EXPECT_EQ(static_cast<int>(config.impl()->getSolverMode()), -9);
    const Value held = impl.getPropertyValue(pkg().prop_ConfigSettingsForConsistencyChecks_solverType, Tag::PUBLIC_ACCESS);
    EXPECT_EQ(qf::zero::values::readLow32(held), 7);
    // Saved as text, a value no literal has would come back as another one or not at all.
    const auto* serializers = meta::PropertySerializerRegistry::getInstance();
    // Each of the three serializers registered for the enumeration has to refuse the value, so
    // that none of them can write text for it.
    for (const std::string key : {"", "ID", "PublicID"}) {
        const meta::PropertySerializer* serializer = serializers->getPropertySerializer(pkg().enum_cvSolverType, key);
        ASSERT_NE(serializer, nullptr) << key;
        EXPECT_TRUE(raises<qf0::messages::NoSuchEnumLiteral>([&] { serializer->serializeValue(held); })) << key;
        // The value 1 does have a literal, so the same serializer must give text for it; this
        // shows that the refusal above depends on the value.
        const Value fixed = qf::zero::values::makeEnumeratorValue(pkg().enum_cvSolverType, 1);
        EXPECT_FALSE(serializer->serializeValue(fixed).empty()) << key;
    }
}

TEST_F(ConfigSettings, NaNIsNeverTheValueHeldAndMinusZeroIsZero)
{
    ScopedRecorder recorder;
    config.impl()->setFixedStepSize(std::nan(""));
    config.impl()->setFixedStepSize(std::nan(""));
    config.impl()->setStartTime(-0.0);
    // Index 3 is the fixed step size. NaN differs even from itself, so the second NaN is announced
    // as well, giving 3 twice. Minus zero compares equal to the zero already held, so the start
    // time is not announced. A bitwise comparison would reverse both results.
    EXPECT_EQ(announced(recorder, config), (std::vector<std::uint64_t>{3, 3}));
}

TEST_F(ConfigSettings, ANewChildDetachesTheOldOneAndANullHandleLeavesNone)
{
    const HardwareSettings first = HardwareSettings::create(model), second = HardwareSettings::create(model);
    config.impl()->setHardwareSettings(first);
    config.impl()->setHardwareSettings(second);
    // Replacing the child clears the old one's container, so no element is left pointing at a
    // parent that no longer holds it.
    EXPECT_FALSE(first.getImpl()->container());
    EXPECT_EQ(second.getImpl()->container(), config);
    EXPECT_EQ(second.getImpl()->containmentFeature(), pkg().prop_ConfigSettingsForConsistencyChecks_hardwareSettings);
    {
        ScopedRecorder recorder;
        config.impl()->setHardwareSettings(second);
        // Setting the child already held returns before a transaction begins, so observers see
        // nothing.
        EXPECT_EQ(recorder->count(EventKind::TransactionBegun), 0u);
    }
    // An empty handle is how the child is removed; the removed element loses its container too.
    config.impl()->setHardwareSettings(HardwareSettings());
    EXPECT_FALSE(config.impl()->hasHardwareSettings());
    EXPECT_FALSE(second.getImpl()->container());
}

TEST_F(ConfigSettings, ABuilderMakesTheChildAndTakesNoChildOfAnotherClass)
{
    Config::Builder builder(model);
    auto child = std::make_unique<HardwareSettings::Builder>();
    child->setOrAdd(pkg().prop_HardwareSettings_prodBitPerChar, valueOf<int>(8));
    // The builder's setter takes a pointer to the base builder class, so the typed child builder
    // is moved into one first.
    std::unique_ptr<ModelElement::Builder> given = std::move(child);
    builder.setOrAdd(pkg().prop_ConfigSettingsForConsistencyChecks_hardwareSettings, given);
    std::unique_ptr<ModelElement::Builder> other = std::make_unique<VCVAndBlkPath::Builder>();
    // A builder of another class is refused, and the child given earlier survives: bit 19 is still
    // set below, and the finished child holds 8.
    EXPECT_EQ(frameworkErrorOf([&] { builder.setOrAdd(pkg().prop_ConfigSettingsForConsistencyChecks_hardwareSettings, other); }),
              "IncompatibleChildBuilder");
    builder.setOrAdd(pkg().prop_ConfigSettingsForConsistencyChecks_simSIMDOptimization, valueOf<int>(2));
    EXPECT_TRUE(builder.bits().test(19));
    EXPECT_TRUE(builder.bits().test(20));
    // create returns an untyped element; the downcast is valid because the builder is Config's
    // own.
    Config made(static_cast<const Config::Impl*>(builder.create(boost::uuids::nil_uuid()).getImpl()));
    ASSERT_TRUE(made.impl()->hasHardwareSettings());
    EXPECT_EQ(made.impl()->getHardwareSettings().impl()->getProdBitPerChar(), 8);
    EXPECT_EQ(made.impl()->getHardwareSettings().getImpl()->container(), made);
    EXPECT_EQ(made.impl()->getSimSIMDOptimization(), 2);
}

TEST_F(ConfigSettings, DestroyingTheElementDestroysItsChildAndAnnouncesNineteen)
{
    const HardwareSettings child = HardwareSettings::create(model);
    config.impl()->setHardwareSettings(child);
    ScopedRecorder recorder;
    qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
    impl.destroy();
    t.commit();
    EXPECT_FALSE(child);
    // Destroying the parent also ends the child, whose handle now tests false. The parent
    // announces only index 19, the property that held the child.
    EXPECT_EQ(announced(recorder, config), std::vector<std::uint64_t>{19});
}

TEST_F(ConfigSettings, AnAbandonedEditPutsEveryValueAndTheChildBack)
{
    const HardwareSettings child = HardwareSettings::create(model);
    config.impl()->setHardwareSettings(child);
    // These writes happen before the transaction below, so they are the state the rollback has to
    // restore.
    config.impl()->setSolverName(u"ode45");
    {
        // The transaction leaves its scope without a commit, and its destructor then undoes the
        // edits made inside it.
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        config.impl()->setSolverName(u"ode4");
        config.impl()->setSimSIMDOptimization(3);
        config.impl()->setSolverType(cvSolverType::SOLVER_TYPE_FIXEDSTEP);
        config.impl()->setHardwareSettings(HardwareSettings::create(model));
    }
    EXPECT_EQ(config.impl()->getSolverName(), u"ode45");
    EXPECT_EQ(config.impl()->getSimSIMDOptimization(), 0);
    EXPECT_EQ(config.impl()->getSolverType(), cvSolverType::SOLVER_TYPE_VARIABLESTEP);
    // The very same child returns, not an equal copy, and its container link is restored with it.
    EXPECT_EQ(config.impl()->getHardwareSettings(), child);
    EXPECT_EQ(child.getImpl()->container(), config);
}

} // namespace
} // namespace misc_test
