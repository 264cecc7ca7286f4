// The two host-array attributes, `value` of ArgumentValue and `parameter` of SFcnParameter,
// one table: every holder (element, builder, storage) keeps a copy of its own and releases it
// once; the pointer decides whether the value changed; the values handed out carry the
// holder's pointer, and no path here frees an array while such a value of the library's own
// making is still being read.
#include "parameter_fixture.hpp"

#include "ky/ky_array.hpp"

#include <gtest/gtest.h>

namespace parameters_test {
namespace {

struct HostArrayClass {
    std::string name;
    const meta::Property* property;
    unsigned long index;
    std::function<ModelElement(const Model&)> create;
    std::function<const kyArray_tag*(const ModelElement&)> get;
    std::function<void(const ModelElement&, const kyArray_tag*)> set;
    std::function<std::unique_ptr<ModelElement::Builder>()> builder;
    std::function<const kyArray_tag*(const ModelElement::Builder&)> built; // the builder's getter
};

template <class C>
HostArrayClass hostArrayClass(std::string name, const meta::Property& property, const kyArray_tag* (C::Impl::*get)() const noexcept,
                              void (C::Impl::*set)(const kyArray_tag*), const kyArray_tag* (*built)(const typename C::Builder&))
{
    return {std::move(name), &property, property.impl()->getIndex(), [](const Model& m) { return ModelElement(C::create(m)); },
            [get](const ModelElement& e) { return (static_cast<const typename C::Impl*>(e.getImpl())->*get)(); },
            [set](const ModelElement& e, const kyArray_tag* a) { (static_cast<typename C::Impl*>(e.getImpl())->*set)(a); },
            [] { return std::unique_ptr<ModelElement::Builder>(new typename C::Builder()); },
            [built](const ModelElement::Builder& b) { return built(static_cast<const typename C::Builder&>(b)); }};
}

std::vector<HostArrayClass> hostArrayClasses()
{
    return {hostArrayClass<ArgumentValue>("ArgumentValue", pkg().prop_ArgumentValue_value, &ArgumentValue::Impl::getValue,
                                          &ArgumentValue::Impl::setValue,
                                          [](const ArgumentValue::Builder& b) { return b.getValue(); }),
            hostArrayClass<SFcnParameter>("SFcnParameter", pkg().prop_SFcnParameter_parameter, &SFcnParameter::Impl::getParameter,
                                          &SFcnParameter::Impl::setParameter,
                                          [](const SFcnParameter::Builder& b) { return b.getParameter(); })};
}

// A 1 x 1 double array holding `x`, owned by the test.
struct Array {
    std::unique_ptr<kyArray_tag, void (*)(kyArray_tag*)> held{nullptr, [](kyArray_tag* a) { kyDestroyArray(a); }};
    explicit Array(double x) : held(kyCreateNumericMatrix(1, 1), [](kyArray_tag* a) { kyDestroyArray(a); }) { held->cells = {x}; }
    const kyArray_tag* get() const { return held.get(); }
};

double contentOf(const kyArray_tag* a) { return a && !a->cells.empty() ? a->cells.front() : -1.0; }
const kyArray_tag* pointerIn(const Value& v) { return v.getValue<kyArray_tag*>(); }

// The framework keeps the storages of the last commit, and the arrays they saved, until the
// next commit: an empty one lets them go.
void commitNothing(const Model& model) { model.getImpl()->beginTransaction(false).commit(); }

class HostArrays : public ::testing::TestWithParam<HostArrayClass> {
protected:
    const HostArrayClass& c = GetParam();
    std::int64_t arraysBefore = ky::liveArrays();
    Model model = Model::create();
    ModelElement element = c.create(model);
    ModelElement::Impl& impl = *element.getImpl();

    Value reflected() const { return impl.getPropertyValue(*c.property, Tag::PUBLIC_ACCESS); }
    void TearDown() override
    {
        element = ModelElement();
        model = Model();
        EXPECT_EQ(ky::liveArrays(), arraysBefore) << "an array was not released, or released twice";
    }
};

// The element holds its own copy; the caller's array stays the caller's.
TEST_P(HostArrays, TheElementHoldsACopyOfItsOwn)
{
    EXPECT_FALSE(impl.hasPropertyValue(*c.property, Tag::PUBLIC_ACCESS));
    {
        const Array given(2.5);
        c.set(element, given.get());
        EXPECT_NE(c.get(element), given.get());
    }
    EXPECT_EQ(contentOf(c.get(element)), 2.5);
    EXPECT_TRUE(impl.hasPropertyValue(*c.property, Tag::PUBLIC_ACCESS));
}

// The pointer decides: the held pointer is no change, an equal array at another address is.
TEST_P(HostArrays, OnlyAnotherPointerIsAChange)
{
    const Array first(1.0);
    c.set(element, first.get());
    const kyArray_tag* held = c.get(element);
    observe::ScopedRecorder recorder;
    c.set(element, held);
    impl.setPropertyValue(*c.property, reflected(), Tag::PUBLIC_ACCESS);
    EXPECT_TRUE(recorder->events.empty());
    const Array equal(1.0);
    c.set(element, equal.get());
    EXPECT_EQ(announced(*recorder, element), std::vector<std::uint64_t>{c.index});
    EXPECT_NE(c.get(element), equal.get());
    EXPECT_EQ(contentOf(c.get(element)), 1.0);
}

TEST_P(HostArrays, NullReleasesTheCopyAndHoldsNoValue)
{
    const Array given(3.0);
    c.set(element, given.get());
    c.set(element, nullptr);
    EXPECT_EQ(c.get(element), nullptr);
    EXPECT_FALSE(impl.hasPropertyValue(*c.property, Tag::PUBLIC_ACCESS));
    EXPECT_EQ(pointerIn(reflected()), nullptr);
    commitNothing(model);
    EXPECT_EQ(ky::liveArrays(), arraysBefore + 1); // the caller's alone
}

// A value handed out carries the held pointer: copies and comparisons use the pointer and
// never the array. A reflective write copies the array it is given.
TEST_P(HostArrays, ReflectionCarriesThePointerAndWritesCopy)
{
    const Array given(4.0);
    impl.setPropertyValue(*c.property, Value::createPrimitiveValue<kyArray_tag*>(qf::zero::values::standardTypeOf<kyArray_tag*>(),
                                                                                  const_cast<kyArray_tag*>(given.get()), true),
                          Tag::PUBLIC_ACCESS);
    EXPECT_NE(c.get(element), given.get());
    const Value v = reflected();
    const Value copy = v;
    EXPECT_EQ(pointerIn(v), c.get(element));
    EXPECT_EQ(pointerIn(copy), c.get(element));
    EXPECT_EQ(v, copy);
    EXPECT_EQ(typeName(impl, *c.property), u"KyArray");
    EXPECT_TRUE(raises<qf0::messages::CannotCastIncompatibleTypes>(
        [&] { impl.setPropertyValue(*c.property, valueOf<std::string>("x"), Tag::PUBLIC_ACCESS); }));
    EXPECT_EQ(contentOf(c.get(element)), 4.0);
    impl.setPropertyValue(*c.property, noData<kyArray_tag*>(), Tag::PUBLIC_ACCESS); // no data: no array
    EXPECT_EQ(c.get(element), nullptr);
}

// Builder and element each own their copy; the builder's array is used only with its bit set.
TEST_P(HostArrays, TheBuilderAndTheElementItMakesHoldCopiesOfTheirOwn)
{
    std::unique_ptr<ModelElement::Builder> builder = c.builder();
    EXPECT_EQ(c.built(*builder), nullptr);
    {
        const Array given(5.0);
        builder->setOrAdd(*c.property, Value::createPrimitiveValue<kyArray_tag*>(qf::zero::values::standardTypeOf<kyArray_tag*>(),
                                                                                 const_cast<kyArray_tag*>(given.get()), true));
    }
    EXPECT_TRUE(builder->bits().test(c.index));
    EXPECT_EQ(contentOf(c.built(*builder)), 5.0);
    const ModelElement a = build<ModelElement>(*builder, model);
    const ModelElement b = build<ModelElement>(*builder, model);
    EXPECT_EQ(contentOf(c.get(a)), 5.0);
    EXPECT_NE(c.get(a), c.get(b));
    builder.reset();
    EXPECT_EQ(contentOf(c.get(b)), 5.0);
    std::unique_ptr<ModelElement::Builder> empty = c.builder();
    EXPECT_EQ(c.get(build<ModelElement>(*empty, model)), nullptr);
}

// Saved arrays are copies too: the bit is cleared only when both hold nothing, and the old
// value carries the storage's pointer, which a write copies before anything is released.
TEST_P(HostArrays, StoragesKeepCopiesAndCompareByPointer)
{
    auto nothing = storageOf(element);
    save(element, *nothing, c.index);
    nothing->revertUnchanged(element.getImpl());
    EXPECT_FALSE(nothing->isChanged(c.index));

    const Array given(6.0);
    c.set(element, given.get());
    auto s = storageOf(element);
    save(element, *s, c.index);
    const Value old = s->getOldValue(*c.property, Tag::PUBLIC_ACCESS);
    EXPECT_NE(pointerIn(old), c.get(element));
    EXPECT_EQ(contentOf(pointerIn(old)), 6.0);
    s->revertUnchanged(element.getImpl());
    EXPECT_TRUE(s->isChanged(c.index));

    c.set(element, nullptr);
    impl.setPropertyValue(*c.property, old, Tag::PUBLIC_ACCESS);
    EXPECT_NE(c.get(element), pointerIn(old));
    s.reset(); // the storage's array goes; the element's copy stays
    EXPECT_EQ(contentOf(c.get(element)), 6.0);
}

// The array set inside an abandoned transaction goes, and a copy of the one held before comes
// back; nothing leaks (checked after every case).
TEST_P(HostArrays, RollbackOfAReplacedArrayBringsTheOldContentBack)
{
    const Array before(7.0);
    c.set(element, before.get());
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        const Array replacement(8.0);
        c.set(element, replacement.get());
        c.set(element, nullptr);
        c.set(element, replacement.get());
    }
    EXPECT_EQ(contentOf(c.get(element)), 7.0);
    EXPECT_EQ(ky::liveArrays(), arraysBefore + 2); // the test's and the element's
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        c.set(element, nullptr);
        t.commit();
    }
    EXPECT_EQ(c.get(element), nullptr);
    commitNothing(model);
    EXPECT_EQ(ky::liveArrays(), arraysBefore + 1);
}

// An element made inside an abandoned transaction goes with its array.
TEST_P(HostArrays, AnElementMadeInAnAbandonedTransactionReleasesItsArray)
{
    const Array given(9.0);
    {
        qf::zero::Transaction t = model.getImpl()->beginTransaction(false);
        const ModelElement made = c.create(model);
        c.set(made, given.get());
    }
    EXPECT_EQ(ky::liveArrays(), arraysBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Parameters, HostArrays, ::testing::ValuesIn(hostArrayClasses()),
                         [](const ::testing::TestParamInfo<HostArrayClass>& row) { return row.param.name; });

} // namespace
} // namespace parameters_test
