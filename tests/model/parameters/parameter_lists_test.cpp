// The two lists of plain values of the interface parameters: `dimensions` of every kind and
// `datatypeChecksum` of the structure parameter. One set of cases serves both, since they
// are held, built, reflected, saved and restored by the same rules.
#include "parameter_fixture.hpp"

#include <gtest/gtest.h>

namespace parameters_test {
namespace {

// No query accessor for a list of values.
template <class C> concept HasDimensionsAccessor = requires { C::dimensions(); };
// A call that does not compile inside a requires expression makes the concept false instead of
// stopping the build, which is what allows the assertions below to state an absence.
template <class C> concept HasChecksumAccessor = requires { C::datatypeChecksum(); };
// Adding such an accessor breaks compilation here, before any test runs.
static_assert(!HasDimensionsAccessor<InterfaceParameter> && !HasDimensionsAccessor<StructureParameter>);
static_assert(!HasChecksumAccessor<StructureParameter>);

// The members form the contract that the typed tests rely on, so Checksum must offer the same
// names. One concrete class is enough here, because the dimensions belong to the level that all
// kinds share.
struct Dimensions {
    using Class = FixedAndFloatParameter;
    using Item = int;
    // Used both as the builder's bit number and as the index to save, so it must stay equal to the
    // index of the property returned below.
    static constexpr unsigned long index = 4;
    static const meta::Property& property() { return pkg().prop_InterfaceParameter_dimensions; }
    static auto& list(const Class& e) { return e.impl()->getDimensionsMutable(); }
    static bool has(const Class& e) { return e.impl()->hasDimensions(); }
    static void doAdd(Class::Builder& b, std::initializer_list<Item> items) { b.doAddDimensions(items); }
    static void doClear(Class::Builder& b) { b.doClearDimensions(); }
};

// Index 21 is the first property of the structure parameter's own level. The typed tests therefore
// cover a list taken by the concrete level as well as one passed on to the shared level.
struct Checksum {
    using Class = StructureParameter;
    using Item = unsigned int;
    static constexpr unsigned long index = 21;
    static const meta::Property& property() { return pkg().prop_StructureParameter_datatypeChecksum; }
    static auto& list(const Class& e) { return e.impl()->getDatatypeChecksumMutable(); }
    static bool has(const Class& e) { return e.impl()->hasDatatypeChecksum(); }
    static void doAdd(Class::Builder& b, std::initializer_list<Item> items) { b.doAddDatatypeChecksum(items); }
    static void doClear(Class::Builder& b) { b.doClearDatatypeChecksum(); }
};

// Runs each case against the list described by L. The model is declared before the element because
// members are initialised in order and the element is created in it.
template <class L>
class ValueLists : public ::testing::Test {
protected:
    using Class = typename L::Class;
    using Item = typename L::Item;
    using Items = std::vector<Item>;
    Model model = Model::create();
    Class element = Class::create(model);

    Items items(const Class& e) const { return L::list(e).getItems(); }
    // Replaces the contents through the element's live list, one edit at a time, so that a
    // surrounding transaction can undo them. An empty argument just clears the list.
    void fill(Items values)
    {
        L::list(element).clear();
        for (Item v : values) {
            L::list(element).push_back(v);
        }
    }
};

using Lists = ::testing::Types<Dimensions, Checksum>;
// Every TYPED_TEST below is instantiated once for each type in Lists; a further list needs only
// its own description added there.
TYPED_TEST_SUITE(ValueLists, Lists);

// Repeats stay, in the order given, and only while the bit is set.
TYPED_TEST(ValueLists, ABuilderHandsItsValuesOnInOrderOnlyWithItsBitSet)
{
    using L = TypeParam;
    typename L::Class::Builder builder;
    L::doAdd(builder, {9});
    // The 9 is stored, but its bit is clear, so it is not handed on. It is not lost either: once
    // setOrAdd sets the bit, the whole list 9, 7, 7, 3 goes to the element.
    EXPECT_TRUE(this->items(build<typename L::Class>(builder, this->model)).empty());
    builder.setOrAdd(L::property(), valueOf<typename L::Item>(7));
    builder.setOrAdd(L::property(), valueOf<typename L::Item>(7));
    builder.setOrAdd(L::property(), valueOf<typename L::Item>(3));
    EXPECT_EQ(this->items(build<typename L::Class>(builder, this->model)), (typename TestFixture::Items{9, 7, 7, 3}));
    L::doClear(builder);
    // Clearing drops the values and keeps the bit, so the next element is given an empty list
    // explicitly.
    EXPECT_TRUE(builder.bits().test(L::index));
    EXPECT_TRUE(this->items(build<typename L::Class>(builder, this->model)).empty());
}

TYPED_TEST(ValueLists, ReflectionReadsTheLiveListAndLeavesWritesToTheFramework)
{
    using L = TypeParam;
    ModelElement::Impl& impl = *this->element.getImpl();
    EXPECT_FALSE(impl.hasPropertyValue(L::property(), Tag::PUBLIC_ACCESS));
    // Taken while the list is still empty and without a cast error or a copy: the cell is the list
    // object itself, as the address check below shows, so the later push is visible through it.
    const Value live = impl.getPropertyValue(L::property(), Tag::PUBLIC_ACCESS);
    L::list(this->element).push_back(5);
    EXPECT_TRUE(L::has(this->element));
    EXPECT_TRUE(impl.hasPropertyValue(L::property(), Tag::PUBLIC_ACCESS));
    EXPECT_EQ(live.getCell(), &L::list(this->element));
    // A list cannot be replaced as a whole through reflection, not even by its own value; edits go
    // through the mutable list.
    EXPECT_EQ(frameworkErrorOf([&] { impl.setPropertyValue(L::property(), live, Tag::PUBLIC_ACCESS); }), "NoSuchProperty");
}

TYPED_TEST(ValueLists, RollbackPutsTheOldValuesBackOrLeavesTheListEmpty)
{
    using List = typename TestFixture::Items;
    this->fill({2, 3});
    {
        // The transaction is never committed, so leaving the scope rolls it back. The clear and
        // the push made by fill are undone together.
        qf::zero::Transaction t = this->model.getImpl()->beginTransaction(false);
        this->fill({4});
    }
    EXPECT_EQ(this->items(this->element), (List{2, 3}));
    // The second round starts from an empty list, for which no old values are held. Rollback must
    // then empty the list instead of leaving the 4 in it.
    this->fill({});
    {
        qf::zero::Transaction t = this->model.getImpl()->beginTransaction(false);
        this->fill({4});
    }
    EXPECT_TRUE(this->items(this->element).empty());
}

// A saved list keeps its bit even when the same values are back; nothing saved and nothing
// held is no change; reading the old value of an empty list saves an empty one for good.
TYPED_TEST(ValueLists, OnlyAnEmptyListThatStayedEmptyCountsAsUnchanged)
{
    using L = TypeParam;
    auto s = storageOf(this->element);
    // The list is empty at this point, so the bit is set but no values are saved. After 1 has come
    // and gone the list is empty again, and the bit is cleared.
    save(this->element, *s, L::index);
    this->fill({1});
    this->fill({});
    s->revertUnchanged(this->element.getImpl());
    EXPECT_FALSE(s->isChanged(L::index));

    this->fill({1, 2});
    auto kept = storageOf(this->element);
    save(this->element, *kept, L::index);
    // The saved 1, 2 is not compared with the current 1, 2: having a saved list is enough to keep
    // the bit.
    kept->revertUnchanged(this->element.getImpl());
    EXPECT_TRUE(kept->isChanged(L::index));

    this->fill({});
    auto read = storageOf(this->element);
    save(this->element, *read, L::index);
    // This read has a lasting effect on the storage. From here on it holds a saved list, if an
    // empty one, so the revert below keeps the bit that the first case in this test lost.
    const Value old = read->getOldValue(L::property(), Tag::PUBLIC_ACCESS);
    ASSERT_NE(old.getCell(), nullptr);
    // The casts check nothing at run time, so the sequence type must be named with exactly the
    // item type of the list.
    EXPECT_TRUE(static_cast<const qf::zero::PrimitiveSequence<typename L::Item>*>(static_cast<const qf::zero::AbstractOwnedCollection*>(old.getCell()))->empty());
    read->revertUnchanged(this->element.getImpl());
    EXPECT_TRUE(read->isChanged(L::index));
}

// Three values for one property set a single bit, and the flag sets the second. The refused text
// "7" is not parsed as a number and leaves the count at two.
TEST(StructureParameter, BuiltFromSevenSevenThreeAndAnonymous)
{
    Model model = Model::create();
    StructureParameter::Builder builder;
    for (unsigned int v : {7u, 7u, 3u}) {
        builder.setOrAdd(pkg().prop_StructureParameter_datatypeChecksum, valueOf<unsigned int>(v));
    }
    builder.setOrAdd(pkg().prop_StructureParameter_datatypeIsAnonymous, valueOf<bool>(true));
    const StructureParameter p = build<StructureParameter>(builder, model);
    EXPECT_EQ(p.impl()->getDatatypeChecksum().getItems(), (std::vector<unsigned int>{7, 7, 3}));
    EXPECT_TRUE(p.impl()->getDatatypeIsAnonymous());
    EXPECT_EQ(p.impl()->getPropertyByIndex(21), pkg().prop_StructureParameter_datatypeChecksum);
    EXPECT_EQ(p.impl()->getPropertyByIndex(22), pkg().prop_StructureParameter_datatypeIsAnonymous);
    EXPECT_TRUE(raises<qf0::messages::CannotCastIncompatibleTypes>(
        [&] { builder.setOrAdd(pkg().prop_StructureParameter_datatypeChecksum, valueOf<std::string>("7")); }));
    EXPECT_EQ(builder.bits().count(), 2u);
}

} // namespace
} // namespace parameters_test
