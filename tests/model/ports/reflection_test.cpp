// Reflective access by property kind, on the root port record that has every kind.
#include "port_fixture.hpp"

#include "ky/ky_array.hpp"
#include "qf0/element/changes.hpp"

#include <gtest/gtest.h>

#include <array>

namespace ports_test {
namespace {

// Members are initialized in the order they are declared: the port needs the model, and impl
// refers to the implementation behind the port. Reordering them would use a member before it is
// constructed. Tests write through impl by property and read through the typed getters, or the
// other way round, so both routes are checked against one element.
struct Reflection : ::testing::Test {
    Model model = Model::create();
    RootIOPortInformation port = RootIOPortInformation::create(model);
    ModelElement::Impl& impl = *port.getImpl();
};

TEST_F(Reflection, PlainAttributesRoundTripAndAreAlwaysPresent)
{
    const meta::Property& label = pkg().prop_RootIOPortInformation_compiledSignalLabel;
    const meta::Property& number = pkg().prop_RootIOPortInformation_originalPortNumber;
    const meta::Property& testpoint = pkg().prop_RootIOPortInformation_BrexTestpoint;
    const meta::Property& designMin = pkg().prop_RootIOPortInformation_designMin;
    // Asked before the first set: a plain attribute counts as present even while it still holds
    // its initial value.
    EXPECT_TRUE(impl.hasPropertyValue(label, Tag::PUBLIC_ACCESS));
    impl.setPropertyValue(label, valueOf<std::u16string>(u"sig"), Tag::PUBLIC_ACCESS);
    impl.setPropertyValue(number, valueOf<unsigned int>(4u), Tag::PUBLIC_ACCESS);
    impl.setPropertyValue(testpoint, valueOf<bool>(true), Tag::PUBLIC_ACCESS);
    impl.setPropertyValue(designMin, valueOf<double>(-2.5), Tag::PUBLIC_ACCESS);
    // The label and the test point are read by typed getters, the number and the minimum by
    // property, so the reflective setter is not checked only against its own getter.
    EXPECT_EQ(port.impl()->getCompiledSignalLabel(), u"sig");
    EXPECT_EQ(impl.getPropertyValue(number, Tag::PUBLIC_ACCESS).getValue<unsigned int>(), 4u);
    EXPECT_TRUE(port.impl()->getBrexTestpoint());
    EXPECT_EQ(impl.getPropertyValue(designMin, Tag::PUBLIC_ACCESS).getValue<double>(), -2.5);
    // A value without data sets the zero value.
    impl.setPropertyValue(label, noData<std::u16string>(), Tag::PUBLIC_ACCESS);
    EXPECT_EQ(port.impl()->getCompiledSignalLabel(), u"");
}

// A read hands out a value that borrows the type of its property: no reference to the type
// is taken or released, by the read, by copies of the value or when they go.
TEST_F(Reflection, AttributeReadsBorrowTheirPropertysTypeAndHandOverTheirText)
{
    const std::u16string label = u"subsystem/gain_output_with_a_long_label";
    port.impl()->setCompiledSignalLabel(label);
    port.impl()->setOriginalPortNumber(7u);
    port.impl()->setBrexTestpoint(true);
    const std::array<const meta::Property*, 3> read{&pkg().prop_RootIOPortInformation_compiledSignalLabel,
                                                    &pkg().prop_RootIOPortInformation_originalPortNumber,
                                                    &pkg().prop_RootIOPortInformation_BrexTestpoint};
    for (const meta::Property* p : read) {
        // Held by reference, since a handle copied here could take a reference of its own and
        // disturb the counts compared below.
        const meta::Type& type = p->impl()->getType();
        // The first read in the process may fill the framework's cached handle of the type.
        (void)impl.getPropertyValue(*p, Tag::PUBLIC_ACCESS);
        // The baseline is taken after the warming read. Taken earlier, a handle cached by that
        // read could raise the count by one and look like a reference held by the value.
        const std::int32_t before = type.getImpl()->getRefCount();
        {
            const Value value = impl.getPropertyValue(*p, Tag::PUBLIC_ACCESS);
            // Compares implementation pointers, so the value must carry the property's very type
            // object and not an equal one.
            EXPECT_EQ(value.m_type.getImpl(), type.getImpl());
            EXPECT_TRUE(value.m_type.isBorrowed());
            const Value copy = value;
            EXPECT_EQ(copy, value);
            // Counted while the value and its copy are both alive, and again after both are gone.
            // The first check catches a reference taken, the second one released without having
            // been taken; either check alone could miss half of that.
            EXPECT_EQ(type.getImpl()->getRefCount(), before);
        }
        EXPECT_EQ(type.getImpl()->getRefCount(), before);
    }
    // The loop looks only at types and counts, so the contents are read here, after several reads
    // of each property, to show that earlier reads did not use them up.
    EXPECT_EQ(impl.getPropertyValue(*read[0], Tag::PUBLIC_ACCESS).getValue<std::u16string>(), label);
    EXPECT_EQ(impl.getPropertyValue(*read[1], Tag::PUBLIC_ACCESS).getValue<unsigned int>(), 7u);
    EXPECT_TRUE(impl.getPropertyValue(*read[2], Tag::PUBLIC_ACCESS).getValue<bool>());
    // The element keeps its own text when a read hands the copy over.
    EXPECT_EQ(port.impl()->getCompiledSignalLabel(), label);
}

TEST_F(Reflection, AValueOfTheWrongTypeIsRefusedAndChangesNothing)
{
    const meta::Property& label = pkg().prop_RootIOPortInformation_compiledSignalLabel;
    // A text other than the initial one, so that a refused set which still reset the label would
    // be noticed.
    port.impl()->setCompiledSignalLabel(u"kept");
    const Value wrong = valueOf<bool>(true);
    EXPECT_TRUE(raises<qf0::messages::CannotCastIncompatibleTypes>([&] { impl.setPropertyValue(label, wrong, Tag::PUBLIC_ACCESS); }));
    EXPECT_EQ(port.impl()->getCompiledSignalLabel(), u"kept");
    auto* builder = new OutportInformation::Builder();
    // Owns the builder, while the raw pointer keeps the concrete type for the calls below.
    std::unique_ptr<ModelElement::Builder> owned(builder);
    EXPECT_TRUE(raises<qf0::messages::CannotCastIncompatibleTypes>([&] { builder->setOrAdd(label, wrong); }));
    // A refused value must not mark its property as set, so no bit may be on after the throw.
    EXPECT_TRUE(builder->bits().none());
}

// The ports have no optional attribute; the root record's serve for the kind.
TEST_F(Reflection, AnOptionalAttributeIsPresentOnlyWithAValueAndSavedInItsOptionalForm)
{
    ZodovIroInfoRoot root = ZodovIroInfoRoot::create(model);
    const meta::Property& constant = pkg().prop_ZodovIroInfoRoot_isRefModelConstant;
    ModelElement::Impl& r = *root.getImpl();
    EXPECT_FALSE(r.hasPropertyValue(constant, Tag::PUBLIC_ACCESS));
    // Reading an unset optional does not fail: it answers a value of the optional kind, which is
    // how a caller can tell it from a plain bool.
    EXPECT_EQ(r.getPropertyValue(constant, Tag::PUBLIC_ACCESS).getKind(), qf::zero::VALUE_OPTIONAL);
    // Begun before the set and held to the end of the test, so the set and the storage reads below
    // happen while it is open.
    qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
    r.setPropertyValue(constant, valueOf<bool>(true), Tag::PUBLIC_ACCESS);
    EXPECT_TRUE(r.hasPropertyValue(constant, Tag::PUBLIC_ACCESS));
    EXPECT_TRUE(root.impl()->getIsRefModelConstant() == boost::optional<bool>(true));
    EXPECT_TRUE(r.getPropertyValue(constant, Tag::PUBLIC_ACCESS).getValue<bool>());
    std::unique_ptr<ModelElement::Impl::Storage> s(r.createStorage());
    s->setChanged(60);
    // The set above passed a plain bool, yet the storage answers the optional kind, so a saved
    // state can also express that there was no value.
    EXPECT_EQ(s->getOldValue(constant, Tag::PUBLIC_ACCESS).getKind(), qf::zero::VALUE_OPTIONAL);
}

TEST(HostArray, IsCopiedInAndCarriedOutWithoutBeingOwnedByTheValue)
{
    // Counted before the model exists and compared after the inner block has destroyed model, port
    // and value. One copy left behind would make the final count one higher than this.
    const std::int64_t before = ky::liveArrays();
    {
        // A model of its own: its committed change records hold copies until it goes.
        Model own = Model::create();
        RootIOPortInformation port = RootIOPortInformation::create(own);
        ModelElement::Impl& impl = *port.getImpl();
        const meta::Property& object = pkg().prop_RootIOPortInformation_resolvedSignalObject;
        kyArray_tag* array = kyCreateNumericMatrix(1, 2);
        EXPECT_FALSE(impl.hasPropertyValue(object, Tag::PUBLIC_ACCESS));
        port.impl()->setResolvedSignalObject(array);
        EXPECT_NE(port.impl()->getResolvedSignalObject(), array); // a copy of its own
        // The caller still owns the array it passed in and destroys it here. The property stays
        // present afterwards because the port holds its own copy.
        kyDestroyArray(array);
        EXPECT_TRUE(impl.hasPropertyValue(object, Tag::PUBLIC_ACCESS));
        const Value carried = impl.getPropertyValue(object, Tag::PUBLIC_ACCESS);
        // The value carries the port's own pointer, not a further copy, so it must not be
        // destroyed through the value.
        EXPECT_EQ(carried.getValue<kyArray_tag*>(), port.impl()->getResolvedSignalObject());
        // Null empties the property, which turns its presence back to false.
        port.impl()->setResolvedSignalObject(nullptr);
        EXPECT_FALSE(impl.hasPropertyValue(object, Tag::PUBLIC_ACCESS));
    }
    EXPECT_EQ(ky::liveArrays(), before);
}

TEST_F(Reflection, ASingleChildIsSetThroughTheFullSetterAndPresentWhileHeld)
{
    const meta::Property& map = pkg().prop_RootIOPortInformation_sigNameToEMVCEMap;
    EXPECT_FALSE(impl.hasPropertyValue(map, Tag::PUBLIC_ACCESS));
    SigNameEMVCEInfo child = SigNameEMVCEInfo::create(model);
    impl.setPropertyValue(map, Value::createElementValue<SigNameEMVCEInfo>(map, child), Tag::PUBLIC_ACCESS);
    EXPECT_TRUE(impl.hasPropertyValue(map, Tag::PUBLIC_ACCESS));
    // Both ends of the containment are checked: the port holds the child, and the child names the
    // port as its container. Setting only the field would pass the first check and fail the
    // second.
    EXPECT_EQ(port.impl()->getSigNameToEMVCEMap(), child);
    EXPECT_EQ(child.getImpl()->container(), port);
    EXPECT_EQ(impl.getPropertyValue(map, Tag::IN_MEMORY_ONLY).getValue<SigNameEMVCEInfo>(), child);
    // A child of another class is refused by the value's check.
    const Value other = Value::createElementValue<HierCondInfo>(pkg().prop_RootIOPortInformation_hierCondInfos, HierCondInfo::create(model));
    EXPECT_TRUE(raises<qf0::messages::CannotCastIncompatibleTypes>([&] { impl.setPropertyValue(map, other, Tag::PUBLIC_ACCESS); }));
    EXPECT_EQ(port.impl()->getSigNameToEMVCEMap(), child);
}

TEST_F(Reflection, ManyValuedPropertiesReferToTheLiveCollectionAndAreNotSetAtTheClassLevel)
{
    const meta::Property& rates = pkg().prop_RootIOPortInformation_rateInfos;
    const meta::Property& hier = pkg().prop_RootIOPortInformation_hierCondInfos;
    const Value live = impl.getPropertyValue(rates, Tag::PUBLIC_ACCESS);
    // Compares addresses: the value points at the port's collection itself, so later changes to
    // the collection show through it.
    EXPECT_EQ(live.getCell(), &port.impl()->getRateInfos());
    // Presence follows the content: false with no rates, true after one is pushed, even if that
    // one is a default RateInfo.
    EXPECT_FALSE(impl.hasPropertyValue(rates, Tag::PUBLIC_ACCESS));
    port.impl()->getRateInfosMutable().push_back(RateInfo());
    EXPECT_TRUE(impl.hasPropertyValue(rates, Tag::PUBLIC_ACCESS));
    EXPECT_EQ(impl.getPropertyValue(hier, Tag::PUBLIC_ACCESS).getCell(), &port.impl()->getHierCondInfos());
    // Even the value just read from this property is refused, so the error is about setting a
    // collection as a whole and not about the value's type.
    EXPECT_EQ(frameworkErrorOf([&] { impl.setPropertyValue(rates, live, Tag::PUBLIC_ACCESS); }), "NoSuchProperty");
}

TEST_F(Reflection, TheDerivedRateIsAlwaysPresentAndReachesTheHandWrittenMembers)
{
    const meta::Property& rate = pkg().prop_RootIOPortInformation_rateInfo;
    // True although the port holds no rates yet, unlike the collection the rate is derived from.
    EXPECT_TRUE(impl.hasPropertyValue(rate, Tag::PUBLIC_ACCESS));
    RateInfo r;
    r.setPeriod(0.5);
    // The reflective set ends in the list of rates: one entry with period 0.5, which the derived
    // read then answers.
    impl.setPropertyValue(rate, valueOf<RateInfo>(r), Tag::PUBLIC_ACCESS);
    ASSERT_EQ(port.impl()->getRateInfos().size(), 1u);
    EXPECT_EQ(impl.getPropertyValue(rate, Tag::PUBLIC_ACCESS).getValue<RateInfo>(), r);
    std::unique_ptr<ModelElement::Builder> builder(new RootIOPortInformation::Builder());
    // A builder does not accept the derived rate, though the element's setter does, and the
    // refusal leaves its bits clear.
    EXPECT_EQ(frameworkErrorOf([&] { builder->setOrAdd(rate, valueOf<RateInfo>(r)); }), "NoSuchProperty");
    EXPECT_TRUE(builder->bits().none());
}

TEST_F(Reflection, SettingTheCurrentValueRecordsNothing)
{
    // Both setters run inside this one transaction, so a single commit covers them, and a record
    // made by either would leave the committed changes non-empty.
    qf::zero::Transaction outer = model.getImpl()->beginTransaction(false);
    port.impl()->setCompiledSignalLabel(u"");
    port.impl()->setDesignMin(0.0);
    outer.commit();
    EXPECT_TRUE(model.getImpl()->lastCommittedChanges().empty());
}

} // namespace
} // namespace ports_test
