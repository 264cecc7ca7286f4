#pragma once
// What every record class answers alike, as one parameterized suite over a domain's table of
// classes: sizes by the flat property list, every index named by the level that owns it, a
// new element's presence per property kind, and an empty builder making what create makes.
// A domain's test instantiates it once with its rows:
//
//   INSTANTIATE_TEST_SUITE_P(States, EveryRecordClass, ::testing::ValuesIn(stateClasses()), rowName);
#include "record_support.hpp"

#include "qf0/element/changes.hpp"
#include "qf0/meta/class.hpp"
#include "qf0/meta/handle_cast.hpp"

#include <gtest/gtest.h>

namespace model_test {

class EveryRecordClass : public ::testing::TestWithParam<ClassRow> {};

inline std::string rowName(const ::testing::TestParamInfo<ClassRow>& row) { return row.param.name; }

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

// Plain single attributes always hold a value; an optional one or a host array only once
// set, collections, children and references once filled.
TEST_P(EveryRecordClass, ANewElementHasEveryPropertyPresentOrEmptyAsItsKindSays)
{
    const ClassRow& c = GetParam();
    Model model = Model::create();
    ModelElement element = c.create(model);
    EXPECT_EQ(element.getImpl()->getMetaClass(), c.builder()->getMetaClass());
    for (unsigned long i = 1; i <= c.n; ++i) {
        const meta::Property p = element.getImpl()->getPropertyByIndex(i);
        const bool plainAttribute = !p.impl()->isMany() && !meta::handleCast<meta::Class>(p.impl()->getType()) &&
                                    p.impl()->getValueFlags() != 0 && typeName(*element.getImpl(), p) != u"KyArray";
        EXPECT_EQ(element.getImpl()->hasPropertyValue(p, Tag::PUBLIC_ACCESS), plainAttribute) << c.name << " " << i;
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
    for (unsigned long i = 1; i <= c.n; ++i) {
        const meta::Property p = made.getImpl()->getPropertyByIndex(i);
        if (p.impl()->isMany() || p.impl()->isComposite()) {
            EXPECT_FALSE(built.getImpl()->hasPropertyValue(p, Tag::PUBLIC_ACCESS)) << c.name << " " << i;
            continue;
        }
        EXPECT_EQ(made.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS), built.getImpl()->getPropertyValue(p, Tag::PUBLIC_ACCESS))
            << c.name << " " << i;
    }
}

// One storage holding every property of the class: it reaches past its own bytes into blocks
// of its own, and each value is still the one saved for its property, read back, compared and
// restored by index.
TEST_P(EveryRecordClass, AStorageOfEveryPropertyKeepsEachValueUnderItsOwnIndex)
{
    const ClassRow& c = GetParam();
    Model model = Model::create();
    ModelElement element = c.create(model);
    ModelElement::Impl& impl = *element.getImpl();
    std::unique_ptr<ModelElement::Impl::Storage> s(impl.createStorage());
    for (unsigned long i = c.n; i >= 1; --i) {
        impl.copyValue(s.get(), i);
        s->setChanged(i);
    }
    const auto single = [&](unsigned long i) {
        const meta::Property p = impl.getPropertyByIndex(i);
        return p.impl()->isMany() || p.impl()->isComposite() ? meta::Property() : p;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (unsigned long i = 1; i <= c.n; ++i) {
            if (const meta::Property p = single(i)) {
                EXPECT_EQ(s->getOldValue(p, Tag::PUBLIC_ACCESS), impl.getPropertyValue(p, Tag::PUBLIC_ACCESS)) << c.name << " " << i;
            }
        }
        // Putting every value back changes nothing, and leaves the storage as it was.
        impl.copyStateFromStorage(s.get());
    }
    s->revertUnchanged(&impl);
    EXPECT_FALSE(s->anyChanged()) << c.name;
}

} // namespace model_test
