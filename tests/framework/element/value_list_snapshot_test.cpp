// A collection of plain values saved in change storage and put back by the rules generated
// classes apply to it, over a row made here the way the generator writes one: a restore gives
// back exactly what was saved, and one that held anything never counts as unchanged.
#include "fixture_elements.hpp"

#include "framework/element/collection_kinds.hpp"

#include <gtest/gtest.h>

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

// The row of one many-valued property of plain values: the element's collection and the
// storage's saved copy.
template <class C>
struct NumbersRow {
    struct Impl {
        std::unique_ptr<C> numbers;
    };
    struct Storage {
        std::unique_ptr<C> numbers;
    };
    struct BuilderImpl {};
    using Collection = C;
    using Item = int;
    static constexpr unsigned long index = 3;
    static const meta::Property& handle() { return numbersProperty(); }
    static constexpr auto field = &Impl::numbers;
    static constexpr auto old = &Storage::numbers;
};

template <class C>
struct ValueListStorage : ::testing::Test {
    using Row = NumbersRow<C>;
    using Kind = cv::element::ValueList<Row>;

    typename Row::Impl self{Kind::detached()};

    void hold(const std::vector<int>& items)
    {
        self.numbers = Kind::detached();
        for (const int item : items) {
            Kind::Shape::add(*self.numbers, item);
        }
    }
    std::vector<int> items() const { return std::vector<int>(self.numbers->getItems().begin(), self.numbers->getItems().end()); }
};

using PlainKinds = ::testing::Types<PrimitiveSequence<int>, PrimitiveSet<int>>;
TYPED_TEST_SUITE(ValueListStorage, PlainKinds);

} // namespace

TYPED_TEST(ValueListStorage, SaveChangeRestoreGivesBackExactlyWhatWasHeld)
{
    for (const std::vector<int>& held : {std::vector<int>{}, std::vector<int>{4}, std::vector<int>{4, 5}}) {
        SCOPED_TRACE(held.size());
        this->hold(held);
        typename TestFixture::Row::Storage s;
        TestFixture::Kind::save(this->self, s);
        ASSERT_EQ(s.numbers != nullptr, !held.empty()) << "only a collection holding nothing is not saved";
        EXPECT_EQ(TestFixture::Kind::unchanged(s, this->self), held.empty())
            << "a collection of plain values that held anything never counts as unchanged";

        this->self.numbers->clear();
        TestFixture::Kind::Shape::add(*this->self.numbers, 6);
        TestFixture::Kind::restore(this->self, s);
        EXPECT_EQ(this->items(), held);
    }
}

TYPED_TEST(ValueListStorage, RestoringNothingEmptiesTheCollectionAndItsOldValueIsMadeOnce)
{
    this->hold({4, 5});
    typename TestFixture::Row::Storage nothing;
    TestFixture::Kind::restore(this->self, nothing);
    EXPECT_TRUE(this->self.numbers->empty());
    EXPECT_TRUE(TestFixture::Kind::unchanged(nothing, this->self));

    const Value old = TestFixture::Kind::oldValue(nothing);
    ASSERT_NE(nothing.numbers, nullptr);
    EXPECT_TRUE(nothing.numbers->empty());
    EXPECT_EQ(static_cast<AbstractOwnedCollection*>(old.getCell()), nothing.numbers.get());
    EXPECT_EQ(old.getProperty(), numbersProperty());
    EXPECT_EQ(TestFixture::Kind::oldValue(nothing).getCell(), old.getCell());
}
