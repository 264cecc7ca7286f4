#pragma once
// The checks every record class passes, as one parameterized suite over a domain's table of
// ClassRow: records, storages and builders sized by the flat property list; every index
// answered by the level that owns it and the ends by the framework; an empty builder making
// what create makes. A domain's test includes this header in one source file and
// instantiates the suite over its rows:
//
//   INSTANTIATE_TEST_SUITE_P(Functions, EveryRecordClass, ::testing::ValuesIn(functionClasses()),
//                            [](const ::testing::TestParamInfo<ClassRow>& row) { return row.param.name; });
#include "record_support.hpp"

#include "qf0/element/changes.hpp"

#include <gtest/gtest.h>

namespace model_test {

class EveryRecordClass : public ::testing::TestWithParam<ClassRow> {};

TEST_P(EveryRecordClass, RecordsStoragesAndBuildersAreSizedByTheFlatPropertyList)
{
    const ClassRow& c = GetParam();
    Model model = Model::create();
    ModelElement element = c.create(model);
    std::unique_ptr<ModelElement::Impl::Changes> changes(element.getImpl()->createChanges());
    std::unique_ptr<ModelElement::Impl::Storage> storage(element.getImpl()->createStorage());
    EXPECT_EQ(changes->bitCount(), c.n);
    EXPECT_EQ(storage->bitCount(), c.n + 1);
    EXPECT_EQ(c.builder()->bits().size(), c.n + 1);
    EXPECT_TRUE(c.builder()->bits().none());
    EXPECT_EQ(changes->getMetaClass(), element.getImpl()->getMetaClass());
    EXPECT_EQ(storage->getMetaClass(), element.getImpl()->getMetaClass());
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
        EXPECT_EQ(made.getImpl()->hasPropertyValue(p, Tag::PUBLIC_ACCESS), built.getImpl()->hasPropertyValue(p, Tag::PUBLIC_ACCESS))
            << c.name << " " << i;
        if (p.impl()->isMany() || p.impl()->isComposite()) {
            EXPECT_FALSE(built.getImpl()->hasPropertyValue(p, Tag::PUBLIC_ACCESS)) << c.name << " " << i;
            continue;
        }
        EXPECT_EQ(made.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS), built.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS))
            << c.name << " " << i;
    }
}

} // namespace model_test
