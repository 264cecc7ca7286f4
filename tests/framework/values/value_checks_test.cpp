/*
 * Runs the compatibility check of a Value against many requested C++ types and expects either
 * silence or a refusal that names the type the value holds. The values have a type, a kind and a
 * managed flag but no cell. A table of cases feeds one parameterized test, and separate tests
 * cover the wording of a refusal, values without a type, and the lookup of standard types. Two of
 * these alter global state, a cached handle or the registry, and leave it usable for later tests.
 */
#include "framework/values/value_checks.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "expect_message.hpp"
#include "fixture_elements.hpp"
#include "fixture_meta.hpp"
#include "framework/values/typed_values.hpp"
#include "packages/ci/model.hpp"
#include "packages/cvexec_mm_sto/client_data_registry.hpp"
#include "packages/cvtp_mm/meta_package_cvtp_mm.hpp"
#include "qf0/collections/abstract_primitive_collection.hpp"
#include "qf0/registry/missing_primitive_type.hpp"
#include "qf0/registry/standard_types.hpp"

namespace {

using qf::zero::Value;
using qf::zero::ValueFlags;
using values_fixture::FixtureMeta;
namespace meta = qf::zero::meta;
namespace repo = ZodovIroInfoRepo;

// A value of the given type and kind with no cell: the checks read nothing else.
Value shaped(const meta::Type& type, ValueFlags kind, bool managed = true)
{
    Value value;
    value.m_type = type;
    value.m_kind = kind;
    if (!managed) {
        value.setUnmanaged();
    }
    return value;
}

std::u16string nameOf(const meta::Type& type) { return type.impl()->getQualifiedName(); }

using Check = std::function<void(const Value&)>;

template <class T>
Check check()
{
    return [](const Value& value) { value.checkCompatible<T>(); };
}

struct CheckCase {
    const char* label;
    std::function<Value()> value;
    Check check;
    bool passes;
};

const meta::Type& enumType(const char16_t* name) { return FixtureMeta::get().enumNamed(name).type; }

std::vector<CheckCase> checkCases()
{
    const auto& f = [] { return &FixtureMeta::get(); };
    auto single = [](std::function<meta::Type()> type, ValueFlags kind = qf::zero::VALUE_SINGLE, bool managed = true) {
        return [type, kind, managed] { return shaped(type(), kind, managed); };
    };
    auto queueType = [] { return meta::Type(enumType(u"QueueType")); };
    auto integer = [] { return meta::Type(FixtureMeta::primitive(u"Integer")); };
    auto rate = [f] { return meta::Type(f()->rateInfo); };
    return {
        // Enumeration values read as integers, but not as optional integers or other primitives.
        {"EnumAsInt", single(queueType), check<int>(), true},
        {"EnumAsUnsignedInt", single(queueType), check<unsigned int>(), true},
        {"EnumAsUnsignedLong", single(queueType), check<unsigned long>(), true},
        {"EnumAsOptionalInt", single(queueType), check<boost::optional<int>>(), false},
        {"EnumAsBool", single(queueType), check<bool>(), false},
        {"EnumAsDouble", single(queueType), check<double>(), false},
        {"EnumAsItself", single(queueType), check<repo::QueueType>(), true},
        {"EnumAsAnotherEnum", single(queueType), check<repo::SolverMode>(), false},
        {"EnumAsOptionalItself", single(queueType, qf::zero::VALUE_OPTIONAL), check<boost::optional<repo::QueueType>>(), true},
        // Optional values without a datum.
        {"EmptyOptionalAsOptionalInt", single(integer, qf::zero::VALUE_OPTIONAL), check<boost::optional<int>>(), true},
        {"SingleAsOptionalInt", single(integer), check<boost::optional<int>>(), true},
        {"EmptyOptionalAsInt", single(integer, qf::zero::VALUE_OPTIONAL), check<int>(), false},
        {"EmptyOptionalRateAsOptional", single(rate, qf::zero::VALUE_OPTIONAL), check<boost::optional<repo::RateInfo>>(), true},
        {"EmptyOptionalRateAsSingle", single(rate, qf::zero::VALUE_OPTIONAL), check<repo::RateInfo>(), false},
        {"SequenceAsOptionalInt", single(integer, qf::zero::VALUE_SEQUENCE), check<boost::optional<int>>(), false},
        // Primitives by their standard type.
        {"IntegerAsInt", single(integer), check<int>(), true},
        {"IntegerAsUnsignedLong", single(integer), check<unsigned long>(), false},
        {"BooleanAsBool", single([] { return meta::Type(FixtureMeta::primitive(u"Boolean")); }), check<bool>(), true},
        {"RealAsDouble", single([] { return meta::Type(FixtureMeta::primitive(u"Real")); }), check<double>(), true},
        {"StringAsWideText", single([] { return meta::Type(FixtureMeta::primitive(u"String")); }), check<std::u16string>(), true},
        {"StringAsNarrowText", single([] { return meta::Type(FixtureMeta::primitive(u"String")); }), check<std::string>(), false},
        {"StdStringAsNarrowText", single([] { return meta::Type(FixtureMeta::primitive(u"StdString")); }), check<std::string>(), true},
        {"KyArrayAsPointer", single([] { return meta::Type(FixtureMeta::primitive(u"KyArray")); }), check<kyArray_tag*>(), true},
        {"UnlimitedNaturalAsUnsignedInt", single([] { return meta::Type(FixtureMeta::primitive(u"UnlimitedNatural")); }),
         check<unsigned int>(), true},
        {"UInteger64AsOptionalUnsignedLong", single([] { return meta::Type(FixtureMeta::primitive(u"UInteger64")); }),
         check<boost::optional<unsigned long>>(), true},
        {"IntegerSequenceAsInt", single(integer, qf::zero::VALUE_SEQUENCE), check<int>(), false},
        // Records and their detached collections.
        {"RateAsRate", single(rate), check<repo::RateInfo>(), true},
        {"RateAsServicePortKey", single(rate), check<repo::ServicePortKey>(), false},
        {"DetachedSequenceAsVector", single(rate, qf::zero::VALUE_SEQUENCE, false), check<std::vector<repo::RateInfo>>(), true},
        {"DetachedSequenceAsSet", single(rate, qf::zero::VALUE_SEQUENCE, false), check<std::set<repo::RateInfo>>(), false},
        {"ManagedSequenceAsVector", single(rate, qf::zero::VALUE_SEQUENCE), check<std::vector<repo::RateInfo>>(), false},
        {"DetachedSetAsSet", single(rate, qf::zero::VALUE_SET, false), check<std::set<repo::RateInfo>>(), true},
        {"SingleRateAsVector", single(rate), check<std::vector<repo::RateInfo>>(), false},
        {"DetachedEnumSetAsSet", single(queueType, qf::zero::VALUE_SET, false), check<std::set<repo::QueueType>>(), true},
        {"DetachedEnumSetOfAnotherEnum", single(queueType, qf::zero::VALUE_SET, false), check<std::set<repo::DataClass>>(), false},
        {"DetachedEnumSequenceAsVector", single(queueType, qf::zero::VALUE_SEQUENCE, false), check<std::vector<repo::QueueType>>(), true},
        // Live primitive collections handed out through a value.
        {"LiveSequenceAsPrimitiveCollection", single(integer, qf::zero::VALUE_SEQUENCE), check<qf::zero::AbstractPrimitiveCollection&>(), true},
        {"LiveSetAsPrimitiveCollection", single(rate, qf::zero::VALUE_SET), check<qf::zero::AbstractPrimitiveCollection&>(), true},
        {"LiveSequenceAsVector", single(rate, qf::zero::VALUE_SEQUENCE), check<std::vector<repo::RateInfo>>(), false},
        {"LiveSetAsSet", single(rate, qf::zero::VALUE_SET), check<std::set<repo::RateInfo>>(), false},
        {"DetachedSequenceAsPrimitiveCollection", single(rate, qf::zero::VALUE_SEQUENCE, false),
         check<qf::zero::AbstractPrimitiveCollection&>(), false},
        {"SingleAsPrimitiveCollection", single(integer), check<qf::zero::AbstractPrimitiveCollection&>(), false},
        {"ClassSequenceAsPrimitiveCollection", single([f] { return meta::Type(f()->shape); }, qf::zero::VALUE_SEQUENCE),
         check<qf::zero::AbstractPrimitiveCollection&>(), false},
        // Element classes by conformance.
        {"CircleAsShape", single([f] { return meta::Type(f()->circle); }), check<values_fixture::Shape>(), true},
        {"CircleAsModelElement", single([f] { return meta::Type(f()->circle); }), check<qf::zero::ModelElement>(), true},
        {"ShapeAsCircle", single([f] { return meta::Type(f()->shape); }), check<values_fixture::Circle>(), false},
        {"NoteAsShape", single([f] { return meta::Type(f()->note); }), check<values_fixture::Shape>(), false},
        {"EmptyOptionalShapeAsShape", single([f] { return meta::Type(f()->shape); }, qf::zero::VALUE_OPTIONAL),
         check<values_fixture::Shape>(), true},
        {"ShapeSequenceAsShape", single([f] { return meta::Type(f()->shape); }, qf::zero::VALUE_SEQUENCE),
         check<values_fixture::Shape>(), false},
        {"DataTypeAsModelElement", single(rate), check<qf::zero::ModelElement>(), false},
        {"ImportedModelAsItself", single([] { return meta::Type(cv::ci::Model::metaClass()); }), check<cv::ci::Model>(), true},
        {"ImportedModelAsRegistry", single([] { return meta::Type(cv::ci::Model::metaClass()); }),
         check<cvexec::mm::sto::ClientDataRegistry>(), false},
        {"ImportedRegistryAsItself", single([] { return meta::Type(cvexec::mm::sto::ClientDataRegistry::metaClass()); }),
         check<cvexec::mm::sto::ClientDataRegistry>(), true},
        {"ImportedEventScope", single([] { return meta::Type(MetaPackageCvtp_mm::getInstance()->eventScope); }),
         check<cvtp::mm::core::EventScope>(), true},
        {"QueueTypeAsEventScope", single(queueType), check<cvtp::mm::core::EventScope>(), false},
    };
}

class CheckCompatible : public testing::TestWithParam<CheckCase> {};

TEST_P(CheckCompatible, PassesOrRefusesNamingTheHeldType)
{
    const CheckCase& c = GetParam();
    const Value value = c.value();
    if (c.passes) {
        EXPECT_NO_THROW(c.check(value));
    } else {
        values_fixture::expectCastRefused([&] { c.check(value); }, nameOf(value.m_type));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CheckCompatible, testing::ValuesIn(checkCases()),
                         [](const testing::TestParamInfo<CheckCase>& param) { return std::string(param.param.label); });

TEST(CheckCompatibleRefusal, NamesTheFoundTypeNotTheExpectedOne)
{
    const Value rate = shaped(FixtureMeta::get().rateInfo, qf::zero::VALUE_SINGLE);
    values_fixture::expectCastRefused([&] { rate.checkCompatible<std::vector<repo::RateInfo>>(); }, u"ZodovIroInfoRepo.RateInfo");
    const Value note = shaped(FixtureMeta::get().note, qf::zero::VALUE_SINGLE);
    values_fixture::expectCastRefused([&] { note.checkCompatible<values_fixture::Shape>(); }, u"Fixture.Note");
}

TEST(CheckCompatibleRefusal, ValueWithoutTypeFailsEveryShape)
{
    const Value untyped = shaped(meta::Type(), qf::zero::VALUE_SINGLE);
    values_fixture::expectCastRefused([&] { untyped.checkCompatible<int>(); }, u"");
    values_fixture::expectCastRefused([&] { untyped.checkCompatible<repo::RateInfo>(); }, u"");
    values_fixture::expectCastRefused([&] { untyped.checkCompatible<qf::zero::ModelElement>(); }, u"");
}

TEST(CheckCompatibleStandardTypes, FillTheFrameworksCachedHandleOnFirstUse)
{
    const meta::PrimitiveType real = FixtureMeta::primitive(u"Real");
    meta::StandardTypes::realMeta = meta::PrimitiveType();
    shaped(real, qf::zero::VALUE_SINGLE).checkCompatible<double>();
    EXPECT_EQ(meta::StandardTypes::realMeta.getImpl(), real.getImpl());
}

TEST(CheckCompatibleStandardTypes, AnUnknownStandardTypeMatchesNothing)
{
    const meta::PrimitiveType kyArray = FixtureMeta::primitive(u"KyArray");
    const Value value = shaped(kyArray, qf::zero::VALUE_SINGLE);
    {
        const qf::zero::meta::test_hooks::ScopedMissingPrimitiveType missing(u"KyArray");
        values_fixture::expectCastRefused([&] { value.checkCompatible<kyArray_tag*>(); }, u"KyArray");
    }
    EXPECT_NO_THROW(value.checkCompatible<kyArray_tag*>());
}

} // namespace
