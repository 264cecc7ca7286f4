#pragma once
// The tests every table of record classes runs: change records of N, storages and builders of
// N + 1 bits, every index 1 to N answered by the level that owns it (0 and N + 1 by the
// framework), a new element holding its plain attributes and nothing else, and an empty
// builder making what create makes. A test folder includes this header once and instantiates
// the suite over its classes:
//   INSTANTIATE_TEST_SUITE_P(Ports, EveryRecordClass, ::testing::ValuesIn(rows), model_test::rowName);
#include "record_support.hpp"

#include "qf0/element/changes.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/handle_cast.hpp"

#include <gtest/gtest.h>

namespace model_test {

class EveryRecordClass : public ::testing::TestWithParam<ClassRow> {};

inline std::string rowName(const ::testing::TestParamInfo<ClassRow>& row) { return row.param.name; }

// An attribute that always has a value: single, not optional, of no class, no host array.
inline bool alwaysPresent(const ModelElement::Impl& element, const meta::Property& p)
{
    return !p.impl()->isMany() && !meta::handleCast<meta::Class>(p.impl()->getType()) && p.impl()->getValueFlags() != 0 &&
           typeName(element, p) != u"KyArray";
}

TEST_P(EveryRecordClass, RecordsStoragesAndBuildersAreSizedByTheFlatPropertyList)
{
    const ClassRow& c = GetParam();
    Model model = Model::create();
    ModelElement element = c.create(model);
    std::unique_ptr<ModelElement::Impl::Changes> changes(element.getImpl()->createChanges());
    std::unique_ptr<ModelElement::Impl::Storage> storage(element.getImpl()->createStorage());
    EXPECT_EQ(changes->bitCount(), c.n);
    EXPECT_EQ(storage->bitCount(), c.n + 1);
    EXPECT_EQ(changes->getMetaClass(), element.getImpl()->getMetaClass());
    EXPECT_EQ(c.builder()->bits().size(), c.n + 1);
    EXPECT_TRUE(c.builder()->bits().none());
}

TEST_P(EveryRecordClass, EveryIndexNamesThePropertyOfThatIndexAndTheEndsGoToTheFramework)
{
    const ClassRow& c = GetParam();
    Model model = Model::create();
    ModelElement element = c.create(model);
    for (unsigned long i = 1; i <= c.n; ++i) {
        const meta::Property p = element.getImpl()->getPropertyByIndex(i);
        ASSERT_TRUE(p) << c.name << " " << i;
        EXPECT_EQ(p.impl()->getIndex(), i) << c.name;
    }
    EXPECT_EQ(frameworkErrorOf([&] { element.getImpl()->getPropertyByIndex(0); }), "NoSuchProperty");
    EXPECT_EQ(frameworkErrorOf([&] { element.getImpl()->getPropertyByIndex(c.n + 1); }), "NoSuchProperty");
}

TEST_P(EveryRecordClass, ANewElementHasItsClassAndOnlyItsAlwaysPresentAttributes)
{
    const ClassRow& c = GetParam();
    Model model = Model::create();
    ModelElement element = c.create(model);
    EXPECT_EQ(element.getImpl()->getMetaClass(), c.builder()->getMetaClass());
    for (unsigned long i = 1; i <= c.n; ++i) {
        const meta::Property p = element.getImpl()->getPropertyByIndex(i);
        EXPECT_EQ(element.getImpl()->hasPropertyValue(p, Tag::PUBLIC_ACCESS), alwaysPresent(*element.getImpl(), p)) << c.name << " " << i;
    }
}

TEST_P(EveryRecordClass, AnEmptyBuilderMakesWhatCreateMakes)
{
    const ClassRow& c = GetParam();
    Model model = Model::create();
    ModelElement made = c.create(model);
    std::unique_ptr<ModelElement::Builder> builder = c.builder();
    builder->setModel(model);
    ModelElement built = builder->create(boost::uuids::nil_uuid());
    EXPECT_EQ(built.getImpl()->getMetaClass(), made.getImpl()->getMetaClass());
    for (unsigned long i = 1; i <= c.n; ++i) {
        const meta::Property p = made.getImpl()->getPropertyByIndex(i);
        if (p.impl()->isMany() || p.impl()->isComposite()) {
            EXPECT_FALSE(built.getImpl()->hasPropertyValue(p, Tag::PUBLIC_ACCESS));
            continue;
        }
        EXPECT_EQ(made.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS), built.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS))
            << c.name << " " << i;
    }
}

} // namespace model_test
