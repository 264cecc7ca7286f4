// A new root: its values, its collections, its property numbers, and the setters' equality
// rules (the derived solver flags, doubles, the host array).
#include "root_fixture.hpp"

#include "ky/ky_array.hpp"
#include "qf0/collections/abstract_owned_collection.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace root_test {
namespace {

// Builds a new root for each test and reads it both through its typed getters and by property,
// mostly by walking the rows() table so that one rule covers a whole kind of property. The two
// helpers turn an untyped Value into something a test can compare; collectionOf casts unchecked,
// so it may be given only properties whose row is a ValueList or ChildList. Setter tests wrap each
// call in announced(), where an empty result means that the setter took the new value as equal and
// changed nothing. Query accessors are checked partly at compile time.
const qf::zero::AbstractOwnedCollection* collectionOf(const ZodovIroInfoRoot::Impl& impl, const meta::Property& p)
{
    return static_cast<const qf::zero::AbstractOwnedCollection*>(impl.getPropertyValue(p, Tag::IN_MEMORY_ONLY).getCell());
}

// The value a new root holds in a plain attribute, as that attribute's type reads it.
bool holdsNewRootValue(const Value& v, const Row& r)
{
    // Booleans start false with one exception: row 45 must read true, while a row such as 24 must
    // read false.
    if (r.type == u"Boolean") {
        return v.getValue<bool>() == (r.index == 45);
    }
    if (r.type == u"Integer") {
        // Row 82 starts at 5; the other integers start at 0.
        return v.getValue<int>() == (r.index == 82 ? 5 : 0);
    }
    if (r.type == u"UnlimitedNatural") {
        return v.getValue<unsigned int>() == 0u;
    }
    if (r.type == u"UInteger64") {
        return v.getValue<unsigned long>() == 0ul;
    }
    if (r.type == u"Real") {
        const double d = v.getValue<double>();
        // Negative zero compares equal to 0.0, so the sign bit is tested as well to reject it.
        return d == 0.0 && !std::signbit(d);
    }
    // A plain attribute of a type not listed above ends here as false, so a new type fails the
    // test until a rule is added for it.
    return r.type == u"String" && v.getValue<std::u16string>().empty();
}

TEST(NewRoot, EveryPropertyHoldsTheValueOfANewRoot)
{
    Fixture f;
    std::size_t collections = 0;
    for (const Row& r : rows()) {
        SCOPED_TRACE(nameOf(r.property));
        const Value v = f.impl().getPropertyValue(r.property, Tag::PUBLIC_ACCESS);
        switch (r.kind) {
        case Kind::Plain: EXPECT_TRUE(holdsNewRootValue(v, r)); break;
        case Kind::Optional:
        // hasCell() is asked first, so the element is read only when there is a cell. A child may
        // therefore read either as no cell or as a cell whose element has no Impl.
        case Kind::Child: EXPECT_FALSE(v.hasCell() && v.getValue<ModelElement>().getImpl()); break;
        case Kind::HostArray: EXPECT_EQ(v.getValue<kyArray_tag*>(), nullptr); break;
        case Kind::ValueList:
        case Kind::ChildList: {
            const qf::zero::AbstractOwnedCollection* c = collectionOf(f.impl(), r.property);
            // Stops the test here, because the next checks go through the pointer.
            ASSERT_NE(c, nullptr);
            EXPECT_TRUE(c->empty());
            EXPECT_EQ(c->getOwner(), &f.impl());
            EXPECT_EQ(c->getCollectionProperty().getImpl(), r.property.getImpl());
            ++collections;
            break;
        }
        }
    }
    // Shows that the loop really met the collections; if kindOf sorted them elsewhere, the checks
    // in that case would be skipped silently.
    EXPECT_EQ(collections, 52u);
    EXPECT_EQ(f.impl().getAutoSolverStatusFlags(), 0u);
    EXPECT_TRUE(f.impl().getIsBdInSimModeForSimCodegenVariants());
    EXPECT_EQ(f.impl().getTriggerType(), 5);
}

TEST(NewRoot, OptionalValuesReadAsEmptyValuesNotAsTheirTypesDefault)
{
    Fixture f;
    for (const Row& r : rowsOf(Kind::Optional)) {
        SCOPED_TRACE(nameOf(r.property));
        const Value v = f.impl().getPropertyValue(r.property, Tag::PUBLIC_ACCESS);
        // The value is empty but still typed, so an empty optional boolean can be told from false
        // and also from a property that gives no type at all.
        EXPECT_FALSE(v.hasCell());
        EXPECT_TRUE(v.getType());
    }
}

TEST(NewRoot, HasPropertyValueHoldsForThePlainAttributesAndTheDerivedOneOnly)
{
    Fixture f;
    std::size_t answered = 0;
    for (const Row& r : rows()) {
        const bool has = f.impl().hasPropertyValue(r.property, Tag::PUBLIC_ACCESS);
        EXPECT_EQ(has, r.kind == Kind::Plain) << nameOf(r.property);
        // The bool adds 1 or 0, so the sum is the number of properties that answered yes.
        answered += has;
    }
    EXPECT_EQ(answered, 78u);
    // The derived property has no row in the table, so the loop never reaches it and it is asked
    // separately.
    EXPECT_TRUE(f.impl().hasPropertyValue(pkg().prop_ZodovIroInfoRoot_autoSolverStatusFlags, Tag::PUBLIC_ACCESS));
}

TEST(NewRoot, CollectionsOfOneChildClassAreSeparateObjects)
{
    Fixture f;
    // Comparing against a void pointer checks object identity whether or not the two getters
    // return the same collection type.
    EXPECT_NE(&f.impl().getGrToCompInputPortsMaps(), static_cast<const void*>(&f.impl().getGrToCompOutputPortsMaps()));
    EXPECT_NE(&f.impl().getCompToGrInputPortMaps(), static_cast<const void*>(&f.impl().getCompToGrOutputPortMaps()));
    EXPECT_NE(&f.impl().getContStateRecordInfo(), static_cast<const void*>(&f.impl().getMrefStateRecordInfo()));
    // Both getters must give one object, or changes made through the mutable one would not show in
    // the other.
    EXPECT_EQ(&f.impl().getIsOrigInportVirtualBus(), &f.impl().getIsOrigInportVirtualBusMutable());
}

TEST(PropertyByIndex, NumbersNameTheStoredPropertiesAndTheRestGoToTheBase)
{
    Fixture f;
    const auto& p = pkg();
    const struct {
        unsigned long index;
        const meta::Property& expected;
    } named[] = {{1, p.prop_ZodovIroInfoRoot_inports},
                 {32, p.prop_ZodovIroInfoRoot_solverStatusFlags},
                 {33, p.prop_ZodovIroInfoRoot_hasStatesModifiedInOutputUpdate},
                 {171, p.prop_ZodovIroInfoRoot_startupVariantBlockInfo}};
    for (const auto& n : named) {
        EXPECT_EQ(f.impl().getPropertyByIndex(n.index).getImpl(), n.expected.getImpl()) << n.index;
    }
    // The valid numbers are 1 to 171, so 0 and 172 are the nearest ones outside; the largest value
    // would expose arithmetic on the index that wraps round.
    for (unsigned long i : {0ul, 172ul, std::numeric_limits<unsigned long>::max()}) {
        EXPECT_EQ(frameworkErrorOf([&] { f.impl().getPropertyByIndex(i); }), "NoSuchProperty") << i;
    }
    for (const Row& r : rows()) {
        EXPECT_EQ(r.property.impl()->getIndex(), r.index);
        EXPECT_NE(r.property.getImpl(), p.prop_ZodovIroInfoRoot_autoSolverStatusFlags.getImpl());
    }
}

TEST(DerivedFlags, WritingThemWritesSolverStatusFlagsAndAnnouncesItsIndex)
{
    Fixture f;
    // The announced number is 32, that of solverStatusFlags, because the derived property stores
    // nothing under a number of its own.
    EXPECT_EQ(announced([&] { f.impl().setAutoSolverStatusFlags(7); }), std::vector<std::uint64_t>{32});
    EXPECT_EQ(f.impl().getSolverStatusFlags(), 7u);
    EXPECT_EQ(f.impl().getAutoSolverStatusFlags(), 7u);
    EXPECT_TRUE(announced([&] { f.impl().setAutoSolverStatusFlags(7); }).empty());

    const meta::Property& derived = pkg().prop_ZodovIroInfoRoot_autoSolverStatusFlags;
    // The generic path by property must end in the same stored value as the typed setter, so 9 is
    // read back below through both properties.
    EXPECT_EQ(announced([&] { f.impl().setPropertyValue(derived, valueOf(9u), Tag::PUBLIC_ACCESS); }),
              std::vector<std::uint64_t>{32});
    EXPECT_EQ(f.impl().getPropertyValue(derived, Tag::PUBLIC_ACCESS).getValue<unsigned int>(), 9u);
    EXPECT_EQ(f.impl().getPropertyValue(pkg().prop_ZodovIroInfoRoot_solverStatusFlags, Tag::PUBLIC_ACCESS).getValue<unsigned int>(), 9u);
}

TEST(DoubleSetters, NaNAlwaysChangesAndNegativeZeroEqualsZero)
{
    Fixture f;
    const double nan = std::nan("");
    EXPECT_EQ(announced([&] { f.impl().setFundamentalSampleTimePeriod(nan); }), std::vector<std::uint64_t>{55});
    // NaN is unequal even to itself, so writing it again is a change again and announces 55 a
    // second time.
    EXPECT_EQ(announced([&] { f.impl().setFundamentalSampleTimePeriod(nan); }), std::vector<std::uint64_t>{55});
    EXPECT_TRUE(std::isnan(f.impl().getFundamentalSampleTimePeriod()));

    // The stored value is 0.0 and -0.0 == 0.0, so the setter stores nothing and the sign bit stays
    // clear.
    EXPECT_TRUE(announced([&] { f.impl().setMaxFreqHz(-0.0); }).empty());
    EXPECT_FALSE(std::signbit(f.impl().getMaxFreqHz()));
}

TEST(HostArray, TheRootHoldsItsOwnCopyAndComparesArraysByIdentity)
{
    // Counted before the fixture exists, so that the count after the block covers every copy the
    // root made, including those replaced on the way.
    const std::int64_t live = ky::liveArrays();
    {
        Fixture f;
        kyArray_tag* mine = kyCreateNumericMatrix(1, 2);
        EXPECT_EQ(announced([&] { f.impl().setDataTransferInfos(mine); }), std::vector<std::uint64_t>{42});
        const kyArray_tag* held = f.impl().getDataTransferInfos();
        ASSERT_NE(held, nullptr);
        EXPECT_NE(held, mine);
        // The array the root holds is unchanged; an equal array elsewhere is a change.
        EXPECT_TRUE(announced([&] { f.impl().setDataTransferInfos(held); }).empty());
        EXPECT_EQ(announced([&] { f.impl().setDataTransferInfos(mine); }), std::vector<std::uint64_t>{42});
        EXPECT_EQ(announced([&] { f.impl().setDataTransferInfos(nullptr); }), std::vector<std::uint64_t>{42});
        EXPECT_EQ(f.impl().getDataTransferInfos(), nullptr);
        EXPECT_TRUE(announced([&] { f.impl().setDataTransferInfos(nullptr); }).empty());
        f.impl().setDataTransferInfos(mine);
        // The caller still owns its array after the setter. Destroying it here leaves the root's
        // copy as the only one, which must go when the fixture ends.
        kyDestroyArray(mine);
        EXPECT_TRUE(f.impl().hasPropertyValue(pkg().prop_ZodovIroInfoRoot_dataTransferInfos, Tag::PUBLIC_ACCESS));
    }
    // Gone with the root: its copy is released once.
    EXPECT_EQ(ky::liveArrays(), live);
}

// These are concepts because a missing member makes a requires expression false only where it
// depends on a template parameter; with a fixed class it would be a compile error.
template <class C>
concept QueriesTheHostArray = requires { C::dataTransferInfos(); };
template <class C>
concept QueriesTheDerivedFlags = requires { C::autoSolverStatusFlags(); };
template <class C>
concept QueriesAValueList = requires { C::varCond(); };
static_assert(!QueriesTheHostArray<ZodovIroInfoRoot> && !QueriesTheDerivedFlags<ZodovIroInfoRoot> && !QueriesAValueList<ZodovIroInfoRoot>);

TEST(Query, AccessorsAreBuiltOnceAndCarryTheirPropertiesHandle)
{
    EXPECT_EQ(&ZodovIroInfoRoot::inports(), &ZodovIroInfoRoot::inports());
    EXPECT_EQ(ZodovIroInfoRoot::inports().getProperty().getImpl(), pkg().prop_ZodovIroInfoRoot_inports.getImpl());
    // The accessor starts with a small letter while the property is named FMUBlockMap, so the
    // match is checked by handle.
    EXPECT_EQ(ZodovIroInfoRoot::fMUBlockMap().getProperty().getImpl(), pkg().prop_ZodovIroInfoRoot_FMUBlockMap.getImpl());
    EXPECT_EQ(&ZodovIroInfoRoot::Uuid(), &ZodovIroInfoRoot::Uuid());
    EXPECT_TRUE(ZodovIroInfoRoot::Uuid().is_nil());
}

} // namespace
} // namespace root_test
