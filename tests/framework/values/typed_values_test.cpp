/*
 * Exercises how a Value is built, read back, compared, hashed, copied and moved. Builders pair a
 * datum with the type of a property or with a type given directly; typed reads then check that
 * type and return the datum, or an empty result when there is no cell. The later tests look at
 * ownership: which data live inside the Value object, what a read of a temporary takes over, and
 * when a carried type counts a reference. Reference counts are compared with a figure taken at the
 * start of a test, since the fixture metadata is shared.
 */
#include "framework/values/typed_values.hpp"

#include <gtest/gtest.h>

#include <boost/optional/optional_io.hpp>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "expect_message.hpp"
#include "fixture_elements.hpp"
#include "fixture_meta.hpp"
#include "packages/ci/model.hpp"
#include "packages/cvexec_mm_sto/client_data_registry.hpp"
#include "qf0/element/element_impl.hpp"

namespace {

using qf::zero::Value;
using values_fixture::Circle;
using values_fixture::FixtureMeta;
using values_fixture::Note;
using values_fixture::Shape;
namespace meta = qf::zero::meta;
namespace repo = ZodovIroInfoRepo;

const FixtureMeta& fx() { return FixtureMeta::get(); }

const meta::Type& enumType(const char16_t* name) { return FixtureMeta::get().enumNamed(name).type; }

// The enumerator goes through enumeratorCell, which widens it with its sign to 64 bits: 2 is
// stored as 2, and -1 as the largest unsigned 64-bit number. Tests use the result as the canonical
// form of an enumeration value.
Value enumValue(const char16_t* enumName, std::int32_t enumerator)
{
    return Value(enumType(enumName), qf::zero::values::enumeratorCell(enumerator), qf::zero::VALUE_SINGLE);
}

// Sets type and kind but attaches no datum and no functions, so reads and comparisons have to cope
// with a missing cell. The type is assigned as a plain handle and therefore counts one reference
// while the value lives.
Value cellless(const meta::Type& type, qf::zero::ValueFlags kind = qf::zero::VALUE_SINGLE)
{
    Value value;
    value.m_type = type;
    value.m_kind = kind;
    return value;
}

TEST(PrimitiveValues, CarryTheDeclaredTypeACopyAndTheFunctionsOfTheirType)
{
    const Value value = Value::createPrimitiveValue<std::u16string>(fx().noteText, u"hello");
    EXPECT_EQ(value.m_type.getImpl(), fx().noteText.impl()->getType().getImpl());
    EXPECT_EQ(value.m_kind, qf::zero::VALUE_SINGLE);
    EXPECT_TRUE(value.isManaged());
    EXPECT_FALSE(value.isReflective());
    // A plain primitive fills in only its type, kind, cell and cell functions; the second type,
    // the property and the extractor stay empty even though a property was passed to the builder.
    EXPECT_FALSE(value.m_secondType.getImpl());
    EXPECT_FALSE(value.m_property.getImpl());
    EXPECT_EQ(value.m_extractor, nullptr);
    EXPECT_EQ(value.m_comparator, &Value::genericComparator<std::u16string>);
    EXPECT_EQ(value.getValue<std::u16string>(), u"hello");

    const Value copy = value;
    // The copy must own a separate cell, or both destructors would free the same string. Equality
    // and hash therefore have to depend on the text and not on the address.
    EXPECT_NE(copy.getCell(), value.getCell());
    EXPECT_EQ(copy, value);
    EXPECT_EQ(copy.hash(), value.hash());
}

TEST(PrimitiveValues, RoundTripEveryPrimitiveThroughItsProperty)
{
    // A made-up address is enough because the pointer is only stored and compared, never followed.
    auto* array = reinterpret_cast<kyArray_tag*>(std::uintptr_t{0x2000});
    EXPECT_EQ(Value::createPrimitiveValue<int>(fx().requiredCount, -7).getValue<int>(), -7);
    EXPECT_EQ(Value::createPrimitiveValue<double>(fx().realProperty, 2.5).getValue<double>(), 2.5);
    EXPECT_EQ(Value::createPrimitiveValue<std::string>(fx().stdStringProperty, "narrow").getValue<std::string>(), "narrow");
    EXPECT_EQ(Value::createPrimitiveValue<kyArray_tag*>(fx().kyArrayProperty, array).getValue<kyArray_tag*>(), array);
    // 1UL << 40 has no bit set in its lower 32, so a cell or a read cut down to 32 bits would give
    // 0.
    EXPECT_EQ(Value::createPrimitiveValue<unsigned long>(fx().uint64Property, 1UL << 40).getValue<unsigned long>(), 1UL << 40);
    EXPECT_TRUE(Value::createPrimitiveValue<bool>(fx().booleanProperty, true).getValue<bool>());
    const repo::RateInfo rate = repo::RateInfo().setPriority(3);
    EXPECT_EQ(Value::createPrimitiveValue<repo::RateInfo>(fx().rateInfoProperty, rate).getValue<repo::RateInfo>(), rate);
}

TEST(PrimitiveValues, FromATypeIgnoreTheFlag)
{
    // The last argument is false for the boolean and true for the integer, and both values are
    // built and read normally.
    const Value flag = Value::createPrimitiveValue<bool>(FixtureMeta::primitive(u"Boolean"), true, false);
    EXPECT_TRUE(flag.getValue<boost::optional<bool>>().value());
    const Value number = Value::createPrimitiveValue<int>(FixtureMeta::primitive(u"Integer"), 12, true);
    EXPECT_EQ(number.getValue<int>(), 12);
}

TEST(PrimitiveValues, ABuilderWhoseCheckFailsRaisesAndFreesItsCell)
{
    // The property is typed String; an int is refused.
    values_fixture::expectCastRefused([] { (void)Value::createPrimitiveValue<int>(fx().noteText, 1); }, u"String");
    values_fixture::expectCastRefused([] { (void)Value::createPrimitiveValue<int>(FixtureMeta::primitive(u"Real"), 1, true); },
                                      u"Real");
}

TEST(OptionalValues, AnEmptyOptionalForAnOptionalPropertyHasKindZeroAndNothingElse)
{
    // The property is optional, so boost::none is a legal value of it. What remains is the
    // declared type and the optional kind; with no cell there is nothing to free, clone, compare
    // or hash, and those function pointers stay null.
    const Value value = Value::createPrimitiveValue<boost::optional<int>>(fx().optionalCount, boost::none);
    EXPECT_EQ(value.m_kind, qf::zero::VALUE_OPTIONAL);
    EXPECT_EQ(value.m_type.getImpl(), fx().optionalCount.impl()->getType().getImpl());
    EXPECT_FALSE(value.hasCell());
    EXPECT_EQ(value.m_deleter, nullptr);
    EXPECT_EQ(value.m_cloner, nullptr);
    EXPECT_EQ(value.m_comparator, nullptr);
    EXPECT_EQ(value.m_hasher, nullptr);
    EXPECT_EQ(value.m_extractor, nullptr);
    EXPECT_FALSE(value.getValue<boost::optional<int>>().has_value());
}

TEST(OptionalValues, AnEmptyOptionalForARequiredPropertyIsAnInvalidValue)
{
    // An absent datum is acceptable only where the property allows it. A required property and an
    // empty property handle, which cannot say that it is optional, both end in InvalidValue with
    // no arguments.
    values_fixture::expectMessage<qf0::messages::InvalidValue>(
        [] { (void)Value::createPrimitiveValue<boost::optional<int>>(fx().requiredCount, boost::none); }, {});
    values_fixture::expectMessage<qf0::messages::InvalidValue>(
        [] { (void)Value::createPrimitiveValue<boost::optional<bool>>(meta::Property(), boost::none); }, {});
}

TEST(OptionalValues, APresentOptionalIsASingleValueOfItsInnerType)
{
    // The optional wrapper is dropped when the value is built: the cell holds a bare bool, as the
    // comparator shows, so the same value can be read both as bool and as optional<bool>.
    const Value flag = Value::createPrimitiveValue<boost::optional<bool>>(fx().optionalFlag, true);
    EXPECT_EQ(flag.m_kind, qf::zero::VALUE_SINGLE);
    EXPECT_EQ(flag.m_comparator, &Value::genericComparator<bool>);
    EXPECT_EQ(flag.getValue<boost::optional<bool>>(), boost::optional<bool>(true));
    EXPECT_TRUE(flag.getValue<bool>());

    const Value wide = Value::createPrimitiveValue<boost::optional<unsigned long>>(fx().optionalWide, 5UL);
    EXPECT_EQ(wide.getValue<boost::optional<unsigned long>>(), boost::optional<unsigned long>(5UL));
}

TEST(OptionalValues, OnlyASingleValueReadsAsPresent)
{
    Value withCellButOptionalKind = Value::createPrimitiveValue<int>(fx().optionalCount, 4);
    // The kind is overwritten by hand to separate it from the cell. The cell still holds 4, yet
    // the optional read reports nothing; the next check is the reverse, a single kind without a
    // cell, and that is absent too. Presence needs both.
    withCellButOptionalKind.m_kind = qf::zero::VALUE_OPTIONAL;
    EXPECT_FALSE(withCellButOptionalKind.getValue<boost::optional<int>>().has_value());
    EXPECT_FALSE(cellless(FixtureMeta::primitive(u"Integer")).getValue<boost::optional<int>>().has_value());
}

TEST(TypedReads, AValueWithoutCellReadsAsTheEmptyResult)
{
    EXPECT_EQ(cellless(FixtureMeta::primitive(u"Integer")).getValue<int>(), 0);
    EXPECT_EQ(cellless(FixtureMeta::primitive(u"UInteger64")).getValue<unsigned long>(), 0u);
    EXPECT_EQ(cellless(FixtureMeta::primitive(u"String")).getValue<std::u16string>(), u"");
    EXPECT_EQ(cellless(FixtureMeta::primitive(u"StdString")).getValue<std::string>(), "");
    const repo::RateInfo rate = cellless(fx().rateInfo).getValue<repo::RateInfo>();
    // A record without a cell reads as a default-constructed one and not as zeroed memory: the
    // default period is -1.0.
    EXPECT_EQ(rate.period, -1.0);
    EXPECT_EQ(rate, repo::RateInfo());
    EXPECT_EQ(cellless(fx().servicePortKey).getValue<repo::ServicePortKey>(), repo::ServicePortKey());
    // For an element class the empty result is a handle with no element behind it.
    EXPECT_FALSE(cellless(fx().shape).getValue<Shape>().getImpl());
}

TEST(TypedReads, EnumerationValuesReadAsTheirEnumerator)
{
    EXPECT_EQ(enumValue(u"QueueType", 2).getValue<int>(), 2);
    EXPECT_EQ(enumValue(u"QueueType", -3).getValue<int>(), -3);
    // The 32-bit read keeps the low bits of the cell, so -3 becomes 4294967293.
    EXPECT_EQ(enumValue(u"QueueType", -3).getValue<unsigned int>(), static_cast<unsigned int>(-3));
    // The 64-bit read returns the whole cell. -1 was widened with its sign, so all 64 bits are
    // set; widening without the sign would give 4294967295.
    EXPECT_EQ(enumValue(u"QueueType", -1).getValue<unsigned long>(), std::numeric_limits<unsigned long>::max());
    // 42 is no literal's value, yet a value holds it like any other.
    EXPECT_EQ(enumValue(u"QueueType", 42).getValue<int>(), 42);
}

TEST(TypedReads, EnumerationValuesCompareAndHashByTheirCell)
{
    EXPECT_EQ(enumValue(u"QueueType", 1), enumValue(u"QueueType", 1));
    EXPECT_FALSE(enumValue(u"QueueType", 1) == enumValue(u"QueueType", 2));
    // The hash of such a value is the cell's number itself, which makes the expected results
    // exact: 2 for 2, and all bits set for -1.
    EXPECT_EQ(enumValue(u"QueueType", 2).hash(), 2u);
    EXPECT_EQ(enumValue(u"QueueType", -1).hash(), std::numeric_limits<std::uint64_t>::max());
}

// An integer built for an enumeration type is that enumeration's value, in its 64-bit cell,
// so it reads, compares and hashes like one whichever reader or operand comes first.
TEST(TypedReads, IntegersBuiltForAnEnumerationAreItsValues)
{
    const meta::Type& queueType = enumType(u"QueueType");
    // Zero and a small positive number look the same with or without sign extension; -3 and the
    // lowest 32-bit value do not. They catch a builder that widens the unsigned form 4294967293 to
    // itself and not to the cell of -3.
    for (const std::int32_t enumerator : {0, 2, -3, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(enumerator);
        const Value canonical = enumValue(u"QueueType", enumerator);
        const Value fromInt = Value::createPrimitiveValue<int>(queueType, enumerator, true);
        const Value fromUnsigned =
            Value::createPrimitiveValue<unsigned int>(queueType, static_cast<unsigned int>(enumerator), true);
        for (const Value* built : {&fromInt, &fromUnsigned}) {
            EXPECT_EQ(built->getValue<unsigned long>(), qf::zero::values::enumeratorCell(enumerator));
            EXPECT_EQ(built->getValue<int>(), enumerator);
            // Equality is tried from both sides because each operand brings its own comparator. If
            // one value had a 32-bit cell and the other a 64-bit one, the answer could depend on
            // which stands on the left.
            EXPECT_TRUE(canonical == *built);
            EXPECT_TRUE(*built == canonical);
            EXPECT_EQ(built->hash(), canonical.hash());
        }
    }
}

// A value assembled by hand with a 32-bit cell under an enumeration type is read by its
// 32 bits, never past them.
TEST(TypedReads, AnEnumerationValueWithA32BitCellIsReadWithinIt)
{
    Value value;
    value.m_type = enumType(u"QueueType");
    value.m_kind = qf::zero::VALUE_SINGLE;
    // This attaches a four-byte cell, unlike the eight-byte cell the builders make for an
    // enumeration. The unsigned long read must load four bytes and widen them with the sign;
    // loading eight would run past the int.
    qf::zero::values::attachCell<int>(value, -3);
    EXPECT_EQ(value.getValue<unsigned long>(), qf::zero::values::enumeratorCell(-3));
    EXPECT_EQ(value.getValue<int>(), -3);
    EXPECT_EQ(value.getValue<unsigned int>(), static_cast<unsigned int>(-3));
}

TEST(ValueComparison, CelllessValuesAreEqualAndDifferFromEveryValueWithACell)
{
    const Value none = cellless(FixtureMeta::primitive(u"Integer"));
    const Value zero = Value::createPrimitiveValue<int>(fx().requiredCount, 0);
    // Two values of one type that both lack a cell are equal, although there is no datum to
    // compare.
    EXPECT_EQ(none, cellless(FixtureMeta::primitive(u"Integer")));
    // An absent integer is not the integer 0, even though it reads as 0. Both orders are checked
    // because cellless gives its value no comparator, so the missing cell has to be noticed on
    // either side.
    EXPECT_FALSE(none == zero);
    EXPECT_FALSE(zero == none);
}

TEST(ValueComparison, RealsAreComparedAsIeeeValues)
{
    const Value nan = Value::createPrimitiveValue<double>(fx().realProperty, std::numeric_limits<double>::quiet_NaN());
    // The operand is compared with itself on purpose: a shortcut that treats the same object or
    // the same cell as equal would break the rule that NaN differs from everything.
    EXPECT_FALSE(nan == nan);
    const Value positive = Value::createPrimitiveValue<double>(fx().realProperty, 0.0);
    // 0.0 and -0.0 are equal but differ in their sign bit. Equal values must hash alike, so the
    // hash cannot be taken from the raw bits; both give 0.
    const Value negative = Value::createPrimitiveValue<double>(fx().realProperty, -0.0);
    EXPECT_EQ(positive, negative);
    EXPECT_EQ(positive.hash(), 0u);
    EXPECT_EQ(negative.hash(), 0u);
    // An int is widened with its sign before it becomes a hash, so -1 gives all 64 bits set.
    EXPECT_EQ(Value::createPrimitiveValue<int>(fx().requiredCount, -1).hash(), std::numeric_limits<std::uint64_t>::max());
}

// A Shape whose element reports the class "Fixture.Note".
class MislabelledShape : public Shape {
public:
    class Impl : public Shape::Impl {
    public:
        using Shape::Impl::Impl;
        // Only the reported class changes; the C++ type remains a Shape. A handle can thus pass
        // the compiler and still be refused by the check on the element's class.
        const meta::Class& getMetaClass() const override { return FixtureMeta::get().note; }
    };
    explicit MislabelledShape(const Impl* impl) noexcept : Shape(impl) {}
};

class ElementValues : public testing::Test {
protected:
    // GoogleTest constructs the fixture anew for each test, so elements and their reference counts
    // do not carry over from one test to another.
    qf::zero::Model model = qf::zero::Model::create();
};

TEST_F(ElementValues, CarryTheElementsOwnClassAndOneReference)
{
    const Circle circle = values_fixture::createElement<Circle>(model);
    const std::int32_t before = circle.getImpl()->getRefCount();
    {
        const Value value = Value::createElementValue<Shape>(fx().shapeReference, circle);
        // The handle type is Shape and so is the property's declared type, yet the value carries
        // Circle, because the class is asked from the element itself.
        EXPECT_EQ(value.m_type.getImpl(), fx().circle.getImpl());
        EXPECT_EQ(value.m_kind, qf::zero::VALUE_SINGLE);
        EXPECT_EQ(circle.getImpl()->getRefCount(), before + 1);
        const Shape read = value.getValue<Shape>();
        EXPECT_EQ(read.getImpl(), circle.getImpl());
        // The value holds one reference and the handle returned by the read holds another, hence
        // two above the start. Both are gone when the block ends, which brings the count back.
        EXPECT_EQ(circle.getImpl()->getRefCount(), before + 2);
        EXPECT_EQ(value.getValue<qf::zero::ModelElement>().getImpl(), circle.getImpl());
        EXPECT_EQ(value.getValue<Circle>().getImpl(), circle.getImpl());
    }
    EXPECT_EQ(circle.getImpl()->getRefCount(), before);
}

TEST_F(ElementValues, AnEmptyHandleTakesThePropertysDeclaredType)
{
    // With no element there is no class to ask, so the declared type has to serve. The value still
    // gets a cell, containing an empty handle, and is thus different from a value without a cell.
    const Value value = Value::createElementValue<Shape>(fx().shapeReference, Shape());
    EXPECT_EQ(value.m_type.getImpl(), fx().shape.getImpl());
    ASSERT_TRUE(value.hasCell());
    EXPECT_FALSE(static_cast<const Shape*>(value.getCell())->getImpl());
    EXPECT_EQ(value.hash(), 0u);
    EXPECT_FALSE(value.getValue<Shape>().getImpl());
}

TEST_F(ElementValues, ADestroyedElementTakesThePropertysDeclaredType)
{
    const Circle circle = values_fixture::createElement<Circle>(model);
    // Destroying the element empties its handle as far as its truth value goes, although circle
    // still exists as an object. The builder must treat it like an empty handle, so the type is
    // Shape and not Circle.
    model.getImpl()->destroy(circle);
    ASSERT_FALSE(circle);
    const Value value = Value::createElementValue<Shape>(fx().shapeReference, circle);
    EXPECT_EQ(value.m_type.getImpl(), fx().shape.getImpl());
}

TEST_F(ElementValues, DifferentHandlesOfOneElementAreEqualAndHashAlike)
{
    const Shape shape = values_fixture::createElement<Shape>(model);
    const Value a = Value::createElementValue<Shape>(fx().shapeReference, shape);
    // The same element is stored once through a Shape handle and once through a ModelElement
    // handle. Comparison and hash go by the element, so the static type of the handle makes no
    // difference.
    const Value b = Value::createElementValue<qf::zero::ModelElement>(fx().shapeReference, qf::zero::ModelElement(shape));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_NE(a.hash(), 0u);
    // A second element of the same class with nothing set on it is still unequal: identity counts,
    // not content.
    const Value other = Value::createElementValue<Shape>(fx().shapeReference, values_fixture::createElement<Shape>(model));
    EXPECT_FALSE(a == other);
}

TEST_F(ElementValues, AnUnrelatedElementIsRefusedNamingItsClass)
{
    const Note note = values_fixture::createElement<Note>(model);
    // A Shape handle whose element reports a class that is no Shape.
    const Shape mislabelled = values_fixture::createElement<MislabelledShape>(model);
    // The count is taken before the refused build and must be the same after it, so a reference
    // taken on the way to the exception has to be given back.
    const std::int32_t mislabelledBefore = mislabelled.getImpl()->getRefCount();
    values_fixture::expectCastRefused([&] { (void)Value::createElementValue<Shape>(fx().shapeReference, mislabelled); },
                                      u"Fixture.Note");
    EXPECT_EQ(mislabelled.getImpl()->getRefCount(), mislabelledBefore);
    // Building succeeds although the property is declared as Shape, since the handle type asked
    // for is Note and the element conforms to it. The mismatch comes to light when the value is
    // read as a Shape.
    const Value value = Value::createElementValue<Note>(fx().shapeReference, note);
    values_fixture::expectCastRefused([&] { (void)value.getValue<Shape>(); }, u"Fixture.Note");
}

TEST_F(ElementValues, ImportedClassesWorkLikeThePackagesOwn)
{
    const cv::ci::Model child = cv::ci::Model::create(model);
    const Value value = Value::createElementValue<cv::ci::Model>(fx().shapeReference, child);
    EXPECT_EQ(value.m_type.getImpl(), cv::ci::Model::metaClass().getImpl());
    EXPECT_EQ(value.getValue<cv::ci::Model>().getImpl(), child.getImpl());
    EXPECT_EQ(value.getValue<qf::zero::ModelElement>().getImpl(), child.getImpl());
    // The refusal names the class the value holds, here that of cv::ci::Model, and not the class
    // that was requested.
    values_fixture::expectCastRefused([&] { (void)value.getValue<cvexec::mm::sto::ClientDataRegistry>(); },
                                      cv::ci::Model::metaClass().impl()->getQualifiedName());

    const cvexec::mm::sto::ClientDataRegistry registry = cvexec::mm::sto::ClientDataRegistry::create(model);
    const Value registryValue = Value::createElementValue<cvexec::mm::sto::ClientDataRegistry>(fx().shapeReference, registry);
    EXPECT_EQ(registryValue.getValue<cvexec::mm::sto::ClientDataRegistry>().getImpl(), registry.getImpl());
}

TEST(ExtractedItems, ASetOfEnumeratorsListsSingleValuesInAscendingOrder)
{
    const meta::Type& dataClass = enumType(u"DataClass");
    // Enumerators 1 and 3 come out in the order std::set keeps them, whatever the order in the
    // initializer.
    const Value set = qf::zero::values::makeDetachedCollectionValue(
        dataClass, std::set<repo::DataClass>{repo::DataClass::Bus, repo::DataClass::Numeric});
    const std::vector<Value> items = set.extract();
    ASSERT_EQ(items.size(), 2u);
    for (const Value& item : items) {
        EXPECT_EQ(item.m_type.getImpl(), dataClass.getImpl());
        EXPECT_EQ(item.m_kind, qf::zero::VALUE_SINGLE);
        EXPECT_TRUE(item.isManaged());
        // Extracted items have the 64-bit cell of any other enumeration value, so they compare
        // with values built one at a time.
        EXPECT_EQ(item.m_comparator, &Value::genericComparator<unsigned long>);
    }
    EXPECT_EQ(items[0].getValue<int>(), 1);
    EXPECT_EQ(items[1].getValue<int>(), 3);
    EXPECT_EQ(*static_cast<const unsigned long*>(items[1].getCell()), 3u);
}

TEST(ExtractedItems, ASequenceOfRecordsListsEveryRecordInOrder)
{
    // The first and the third record are equal on purpose. A sequence must list all three in
    // place, whereas going through a set would merge the two.
    const std::vector<repo::RateInfo> rates{repo::RateInfo().setPeriod(2.0), repo::RateInfo(), repo::RateInfo().setPeriod(2.0)};
    const Value sequence = qf::zero::values::makeDetachedCollectionValue(fx().rateInfo, std::vector<repo::RateInfo>(rates));
    const std::vector<Value> items = sequence.extract();
    ASSERT_EQ(items.size(), 3u);
    for (std::size_t i = 0; i < rates.size(); ++i) {
        EXPECT_EQ(items[i].getValue<repo::RateInfo>(), rates[i]);
    }
}

TEST(EnumerationConstructor, MakesAnUncheckedSingleOrCollectionCell)
{
    // This constructor takes the cell's number as it is, together with a kind, and stores it as
    // unsigned long; no property or enumerator is consulted.
    const Value value(enumType(u"SolverMode"), 1UL, qf::zero::VALUE_SINGLE);
    EXPECT_EQ(value.m_hasher, &Value::genericHasher<unsigned long>);
    EXPECT_TRUE(value.isManaged());
    EXPECT_EQ(value.getValue<unsigned long>(), 1u);
    // The constructor checks nothing: an optional kind with a cell is made as asked.
    const Value optional(enumType(u"SolverMode"), 1UL, qf::zero::VALUE_OPTIONAL);
    // A builder given an empty optional leaves the cell out for this kind; here kind and cell
    // exist side by side.
    EXPECT_EQ(optional.m_kind, qf::zero::VALUE_OPTIONAL);
    EXPECT_TRUE(optional.hasCell());
}

// ---------------------------------------------------------------- where a value keeps its datum

// Whether the value's cell lies inside the value object itself.
bool heldInside(const Value& value)
{
    // The addresses are compared as bytes against the half-open range from the start of the object
    // to its size, so a cell that begins just past the end counts as outside.
    const auto* cell = static_cast<const char*>(value.getCell());
    const auto* begin = reinterpret_cast<const char*>(&value);
    return cell >= begin && cell < begin + sizeof value;
}

// A small datum lives in the value: every copy has its own, a move carries it over and leaves
// the source without one, and an assignment frees what the target held first.
template <class T>
void expectHeldInPlace(const meta::Property& property, const T& datum)
{
    Value value = Value::createPrimitiveValue<T>(property, datum);
    EXPECT_TRUE(heldInside(value));
    EXPECT_EQ(value.getValue<T>(), datum);

    const Value copy = value;
    EXPECT_TRUE(heldInside(copy));
    // Being inside its own object already implies a separate cell; the comparison also guards
    // against a copied cell pointer that still leads into the source.
    EXPECT_NE(copy.getCell(), value.getCell());
    EXPECT_EQ(copy, value);
    EXPECT_EQ(copy.hash(), value.hash());

    Value moved(std::move(value));
    EXPECT_TRUE(heldInside(moved));
    EXPECT_EQ(moved.getValue<T>(), datum);
    // The moved-from value must give up its cell, or its destructor would destroy a datum that now
    // belongs to the target.
    EXPECT_FALSE(value.hasCell());

    // Over a heap cell, over a datum in place, and onto itself.
    Value target = Value::createPrimitiveValue<repo::RateInfo>(fx().rateInfoProperty, repo::RateInfo().setPriority(2));
    target = moved;
    // The target held a record before. After the assignment its cell must be the new datum inside
    // itself, with the record's deleter and other functions replaced as well.
    EXPECT_TRUE(heldInside(target));
    EXPECT_EQ(target.getValue<T>(), datum);
    target = std::move(moved);
    EXPECT_EQ(target.getValue<T>(), datum);
    EXPECT_FALSE(moved.hasCell());
    // The reference hides the self-move from the compiler, which may otherwise warn. An assignment
    // that frees the target before taking from the source would destroy the datum it is about to
    // move.
    Value& self = target;
    target = std::move(self);
    EXPECT_EQ(target.getValue<T>(), datum);
    target = copy;
    EXPECT_EQ(target, copy);
}

TEST(ValueCells, SmallDataAreHeldInTheValueAndKeptByCopiesAndMoves)
{
    // The empty and the long text take different paths: common string implementations keep short
    // text inside the string object, so moving its bytes alone would leave a pointer to the old
    // place, while long text has a heap buffer that must change owner exactly once.
    expectHeldInPlace<std::u16string>(fx().noteText, u"");
    expectHeldInPlace<std::u16string>(fx().noteText, u"a text far too long for the string's own buffer");
    expectHeldInPlace<std::string>(fx().stdStringProperty, "a narrow text far too long for the string's own buffer");
    expectHeldInPlace<int>(fx().requiredCount, -7);
    expectHeldInPlace<bool>(fx().booleanProperty, true);
    expectHeldInPlace<double>(fx().realProperty, 2.5);
    expectHeldInPlace<unsigned long>(fx().uint64Property, 1UL << 40);
}

TEST(ValueCells, ADatumTooLargeForTheValueKeepsItsHeapCellThroughAMove)
{
    const std::set<repo::RateInfo> rates{repo::RateInfo().setPeriod(1.0), repo::RateInfo().setPeriod(2.0)};
    Value set = qf::zero::values::makeDetachedCollectionValue(fx().rateInfo, std::set<repo::RateInfo>(rates));
    // The address is noted before the move so that the test can tell a handed-over cell from a new
    // one with equal content. A copy, by contrast, gets a heap cell of its own.
    const void* cell = set.getCell();
    EXPECT_FALSE(heldInside(set));
    const Value moved(std::move(set));
    EXPECT_EQ(moved.getCell(), cell);
    EXPECT_EQ(*static_cast<const std::set<repo::RateInfo>*>(moved.getCell()), rates);
    const Value copy = moved;
    EXPECT_FALSE(heldInside(copy));
    EXPECT_EQ(copy, moved);
}

TEST(ValueCells, TheClonerAndDeleterOfADatumHeldInPlaceMakeAndFreeHeapCopies)
{
    const std::u16string text = u"a text far too long for the string's own buffer";
    const Value value = Value::createPrimitiveValue<std::u16string>(fx().noteText, text);
    ASSERT_TRUE(heldInside(value));
    // The cloner returns a heap object even when its source lies inside a value. The caller owns
    // that object and must hand it to the matching deleter, as the last step does; in between,
    // comparator and hasher accept it like any other cell.
    void* clone = value.m_cloner(value.getCell());
    EXPECT_EQ(*static_cast<const std::u16string*>(clone), text);
    EXPECT_TRUE(value.m_comparator(clone, value.getCell()));
    EXPECT_EQ(value.m_hasher(clone), value.hash());
    value.m_deleter(clone);
}

TEST_F(ElementValues, AnElementHeldInPlaceCountsOneReferencePerValue)
{
    const Circle circle = values_fixture::createElement<Circle>(model);
    const std::int32_t before = circle.getImpl()->getRefCount();
    {
        Value value = Value::createElementValue<Shape>(fx().shapeReference, circle);
        EXPECT_TRUE(heldInside(value));
        const Value copy = value;
        EXPECT_EQ(circle.getImpl()->getRefCount(), before + 2);
        const Value moved(std::move(value));
        // The value and its copy account for two references. The move passes the first one on, so
        // the count stays at two above the start and does not reach three.
        EXPECT_EQ(circle.getImpl()->getRefCount(), before + 2);
        EXPECT_EQ(moved.getValue<Shape>().getImpl(), circle.getImpl());
        EXPECT_FALSE(value.hasCell());
    }
    EXPECT_EQ(circle.getImpl()->getRefCount(), before);
}

// ---------------------------------------------------------------- reads of a temporary value

TEST(TemporaryReads, ATemporaryValueHandsOverItsTextRatherThanACopy)
{
    const std::u16string text = u"a text far too long for the string's own buffer";
    Value value = Value::createPrimitiveValue<std::u16string>(fx().noteText, text);
    // The address of the characters is noted to prove that the buffer itself is handed over. This
    // needs a long text: a short one may sit inside the string object, and its address would
    // change even in a move.
    const char16_t* held = static_cast<const std::u16string*>(value.getCell())->data();
    // std::move makes the value a temporary for overload resolution, which selects the read that
    // may take the datum out.
    const std::u16string read = std::move(value).getValue<std::u16string>();
    EXPECT_EQ(read, text);
    EXPECT_EQ(read.data(), held);

    const std::string narrow = "a narrow text far too long for the string's own buffer";
    Value narrowValue = Value::createPrimitiveValue<std::string>(fx().stdStringProperty, narrow);
    const char* narrowHeld = static_cast<const std::string*>(narrowValue.getCell())->data();
    const std::string narrowRead = std::move(narrowValue).getValue<std::string>();
    EXPECT_EQ(narrowRead, narrow);
    EXPECT_EQ(narrowRead.data(), narrowHeld);

    const repo::RateInfo rate = repo::RateInfo().setPriority(3).setNonFcnCallPartitionName(u"partition_main_rate_long");
    // The value here is a true temporary and is gone after the statement, so only the content of
    // the record can be compared.
    EXPECT_EQ(Value::createPrimitiveValue<repo::RateInfo>(fx().rateInfoProperty, rate).getValue<repo::RateInfo>(), rate);
}

TEST(TemporaryReads, AValueThatDoesNotOwnItsCellIsCopiedFrom)
{
    const std::u16string text = u"someone else's text, long enough for the heap";
    std::u16string external = text;
    Value value = cellless(fx().noteText.impl()->getType());
    // The cell points at a local string and no deleter is set, so the value merely refers to a
    // datum owned elsewhere. Even a read through std::move has to copy it; taking the text would
    // change external behind its owner's back.
    value.m_cell = &external;
    EXPECT_EQ(std::move(value).getValue<std::u16string>(), text);
    EXPECT_EQ(external, text);
}

TEST(TemporaryReads, AreCheckedAndReadAsLastingValuesAre)
{
    // The type check comes before the datum is taken, so a String value refuses a read as
    // std::string for a temporary as well.
    values_fixture::expectCastRefused(
        [] { (void)Value::createPrimitiveValue<std::u16string>(fx().noteText, u"text").getValue<std::string>(); }, u"String");
    EXPECT_EQ(cellless(fx().noteText.impl()->getType()).getValue<std::u16string>(), u"");
    EXPECT_EQ(Value::createPrimitiveValue<int>(fx().requiredCount, -7).getValue<int>(), -7);
    EXPECT_EQ(Value::createPrimitiveValue<boost::optional<int>>(fx().optionalCount, 4).getValue<boost::optional<int>>(),
              boost::optional<int>(4));
}

// ---------------------------------------------------------------- the type a value carries

TEST(CarriedTypes, ABorrowedTypeTakesNoReferenceAndItsCopiesBorrowItToo)
{
    // A reference is bound here and not a handle, so the test itself adds nothing to the count it
    // measures.
    const meta::Type& type = fx().noteText.impl()->getType();
    const std::int32_t before = type.getImpl()->getRefCount();
    {
        // Borrowing takes no reference, so something else must keep the type alive for as long as
        // the borrowed handle and its copies are used.
        const qf::zero::CarriedType borrowed = qf::zero::CarriedType::borrow(type.impl());
        EXPECT_TRUE(borrowed.isBorrowed());
        EXPECT_EQ(borrowed, type);
        qf::zero::CarriedType copy = borrowed;
        EXPECT_TRUE(copy.isBorrowed());
        const qf::zero::CarriedType moved = std::move(copy);
        EXPECT_TRUE(moved.isBorrowed());
        // A move leaves the source with neither a type nor the borrowed mark; a leftover mark on
        // an empty handle would misdescribe whatever is assigned next.
        EXPECT_FALSE(copy.getImpl());
        EXPECT_FALSE(copy.isBorrowed());
        EXPECT_EQ(type.getImpl()->getRefCount(), before);

        Value value = cellless(type);
        // cellless has stored the type counted. Replacing it with the borrowed handle gives that
        // reference back, and copying the value adds none, so the count is again the one from the
        // start.
        value.m_type = borrowed;
        const Value valueCopy = value;
        EXPECT_TRUE(valueCopy.m_type.isBorrowed());
        EXPECT_EQ(type.getImpl()->getRefCount(), before);
        EXPECT_EQ(valueCopy, cellless(type));

        // A plain handle made from it counts as any copy does.
        const meta::Type plain = borrowed;
        EXPECT_EQ(type.getImpl()->getRefCount(), before + 1);
    }
    EXPECT_EQ(type.getImpl()->getRefCount(), before);
    // Borrowing null yields an ordinary empty handle; the borrowed mark needs a type to apply to.
    EXPECT_FALSE(qf::zero::CarriedType::borrow(nullptr).isBorrowed());
}

TEST(CarriedTypes, AssigningAHandleHoldsItCountedAndReleasesOnlyWhatWasCounted)
{
    const meta::Type& borrowedType = fx().noteText.impl()->getType();
    // This handle holds a reference of its own before the count is taken, so the figures below
    // show only what held adds and releases.
    const meta::Type counted = FixtureMeta::primitive(u"Integer");
    const std::int32_t borrowedBefore = borrowedType.getImpl()->getRefCount();
    const std::int32_t countedBefore = counted.getImpl()->getRefCount();
    {
        qf::zero::CarriedType held = qf::zero::CarriedType::borrow(borrowedType.impl());
        // The assignment turns a borrowed handle into a counted one: it adds a reference to the
        // new type but must not release the old one, for which none was taken.
        held = counted;
        EXPECT_FALSE(held.isBorrowed());
        EXPECT_EQ(counted.getImpl()->getRefCount(), countedBefore + 1);
        held = qf::zero::CarriedType::borrow(borrowedType.impl());
        EXPECT_TRUE(held.isBorrowed());
        EXPECT_EQ(counted.getImpl()->getRefCount(), countedBefore);
        // The temporary ends with the statement, so the net gain is one reference, whether the
        // assignment moves from it or copies it.
        held = meta::Type(counted);
        EXPECT_EQ(counted.getImpl()->getRefCount(), countedBefore + 1);
        held.reset();
        EXPECT_FALSE(held.getImpl());
        EXPECT_FALSE(held.isBorrowed());
        EXPECT_EQ(counted.getImpl()->getRefCount(), countedBefore);
        // Resetting a borrowed handle must leave the count alone. One release too many would show
        // in the check after the block, as one less than borrowedBefore.
        held = qf::zero::CarriedType::borrow(borrowedType.impl());
        held.reset();
    }
    EXPECT_EQ(borrowedType.getImpl()->getRefCount(), borrowedBefore);
    EXPECT_EQ(counted.getImpl()->getRefCount(), countedBefore);
}

} // namespace
