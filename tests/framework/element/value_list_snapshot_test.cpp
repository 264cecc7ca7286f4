// A collection of plain values saved in change storage and put back by the rules generated
// classes apply to it, over a row made here the way the generator writes one: a restore gives
// back exactly what was saved, and one that held anything never counts as unchanged.
#include "fixture_elements.hpp"

#include "framework/element/collection_kinds.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

using namespace qf::zero;

const meta::Property& numbersProperty()
{
    static const meta::Property property = [] {
        meta::Property p(new meta::Property::Impl(collections_fixture::Meta::get().model, boost::uuids::nil_uuid(), u"numbers", nullptr));
        p.impl()->setIndex(3);
        p.impl()->setUpper(meta::Property::Impl::UNLIMITED);
        return p;
    }();
    return property;
}

const meta::Property& numbersAt(std::uint32_t, std::uint32_t) { return numbersProperty(); }

// The row of one many-valued property of plain values, as the generator writes one; the
// element's collection and the storage's saved copy are the two fields its rules locate.
const cv::element::PropertyRow numbersRow{.propertyOf = &numbersAt, .index = 3};

template <class C>
struct ValueListStorage : ::testing::Test {
    using Kind = cv::element::ValueListOps<C>;
    struct Storage {
        std::unique_ptr<C> numbers;
    };

    std::unique_ptr<C> numbers = Kind::detached(numbersRow);

    void hold(const std::vector<int>& items)
    {
        numbers = Kind::detached(numbersRow);
        for (const int item : items) {
            Kind::Shape::add(*numbers, item);
        }
    }
    std::vector<int> items() const { return std::vector<int>(numbers->getItems().begin(), numbers->getItems().end()); }
    void save(Storage& s) const { Kind::saveInto(numbersRow, s.numbers, numbers.get()); }
    void restore(const Storage& s) { Kind::restoreInto(numbersRow, *numbers, s.numbers.get()); }
    bool unchanged(const Storage& s) const { return Kind::unchangedFrom(s.numbers.get(), numbers.get()); }
    static Value oldValue(Storage& s) { return Kind::oldValueOf(numbersRow, s.numbers); }
};

using PlainKinds = ::testing::Types<PrimitiveSequence<int>, PrimitiveSet<int>>;
TYPED_TEST_SUITE(ValueListStorage, PlainKinds);

} // namespace

TYPED_TEST(ValueListStorage, SaveChangeRestoreGivesBackExactlyWhatWasHeld)
{
    for (const std::vector<int>& held : {std::vector<int>{}, std::vector<int>{4}, std::vector<int>{4, 5}}) {
        SCOPED_TRACE(held.size());
        this->hold(held);
        typename TestFixture::Storage s;
        this->save(s);
        ASSERT_EQ(s.numbers != nullptr, !held.empty()) << "only a collection holding nothing is not saved";
        EXPECT_EQ(this->unchanged(s), held.empty())
            << "a collection of plain values that held anything never counts as unchanged";

        this->numbers->clear();
        TestFixture::Kind::Shape::add(*this->numbers, 6);
        this->restore(s);
        EXPECT_EQ(this->items(), held);
    }
}

TYPED_TEST(ValueListStorage, RestoringNothingEmptiesTheCollectionAndItsOldValueIsMadeOnce)
{
    this->hold({4, 5});
    typename TestFixture::Storage nothing;
    this->restore(nothing);
    EXPECT_TRUE(this->numbers->empty());
    EXPECT_TRUE(this->unchanged(nothing));

    const Value old = TestFixture::oldValue(nothing);
    ASSERT_NE(nothing.numbers, nullptr);
    EXPECT_TRUE(nothing.numbers->empty());
    EXPECT_EQ(static_cast<AbstractOwnedCollection*>(old.getCell()), nothing.numbers.get());
    EXPECT_EQ(old.getProperty(), numbersProperty());
    EXPECT_EQ(TestFixture::oldValue(nothing).getCell(), old.getCell());
}
