/*
 * Exercises the three text forms of the enumeration serializers: by name under the key "", by
 * number under "ID" and by public identifier under "PublicID". A parameterized suite first sends
 * eight enumerations through each form in both directions, and single tests then probe edge cases,
 * mostly with QueueType. Later tests look at the Value objects around the enumerators: kind, type
 * checks, collections, reference counts and lookup through the registry. The metadata comes from
 * the shared FixtureMeta, and two helpers tell a text that does not convert from one that converts
 * but matches no literal.
 */
#include "framework/values/enum_property_serializers.hpp"

#include <gtest/gtest.h>

#include <boost/exception/exception.hpp>
#include <boost/lexical_cast.hpp>
#include <boost/uuid/nil_generator.hpp>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "expect_message.hpp"
#include "fixture_meta.hpp"
#include "framework/values/enumerations.hpp"
#include "qf0/registry/property_serializer_registry.hpp"

namespace {

using qf::zero::Value;
using values_fixture::FixtureMeta;
namespace meta = qf::zero::meta;
namespace repo = ZodovIroInfoRepo;

const FixtureMeta& fx() { return FixtureMeta::get(); }

const meta::Enum& enumType(const char16_t* name) { return FixtureMeta::get().enumNamed(name).type; }

// The number is not checked here against the literals, so tests can ask for a value such as 7 that
// QueueType does not have.
Value enumValue(const char16_t* enumName, std::int32_t enumerator)
{
    return Value(enumType(enumName), qf::zero::values::enumeratorCell(enumerator), qf::zero::VALUE_SINGLE);
}

// Returns a signed 32-bit number, so results compare directly with the int32_t enumerators the
// tests pass in.
std::int32_t enumeratorOf(const Value& value) { return qf::zero::values::readLow32(value); }

// ------------------------------------------------------------------ the three forms, every enumeration

struct EnumerationCase {
    // Used to look up the fixture's enumeration and also as the suffix of the test name, so it
    // must be unique among the cases and hold just ASCII letters, digits or underscores.
    const char16_t* name;
    // The index is the enumerator's number, so values must run from 0 without gaps. With
    // u"Q_TYPE_LIFO" in second place, it is expected to be 1.
    std::vector<std::u16string> literals; // value order
    // A factory hides the enumeration's C++ type, which differs from case to case, and gives each
    // key a new serializer owned by the caller.
    std::function<std::unique_ptr<meta::PropertySerializer>(const char*)> make;
};

// Ties the C++ enumeration E to the metadata found under the name. The compiler cannot check that
// the two belong together, so each row of the case table has to pair them correctly.
template <class E>
std::function<std::unique_ptr<meta::PropertySerializer>(const char*)> makerOf(const char16_t* name)
{
    // Captures the pointer and not the text, which works because the callers pass string literals.
    // The metadata lookup waits until the factory is called, so building the case table does not
    // touch the fixture.
    return [name](const char* key) -> std::unique_ptr<meta::PropertySerializer> {
        const meta::Enum& type = enumType(name);
        const std::string form(key);
        if (form.empty()) {
            return std::make_unique<meta::EnumPropertySerializerAsName<E>>(type);
        }
        if (form == "ID") {
            return std::make_unique<meta::EnumPropertySerializerAsValue<E>>(type);
        }
        // Any key other than "" and "ID" ends up here, so a misspelled key would quietly test this
        // form.
        return std::make_unique<meta::EnumPropertySerializerAsPublicId<E>>(type);
    };
}

// A new enumeration needs its literals in value order and the same name in both places of its row.
// DataClass, the longest row with ten literals, already uses up the single digits 0 to 9 that the
// expected "ID" text can express.
std::vector<EnumerationCase> enumerationCases()
{
    return {
        {u"DataClass",
         {u"Inherit", u"Numeric", u"Enum", u"Bus", u"Alias", u"String", u"Pointer", u"Custom", u"Opaque", u"Image"},
         makerOf<repo::DataClass>(u"DataClass")},
        {u"DenormalBehavior", {u"DENORMAL_TYPE_DEFAULT", u"DENORMAL_TYPE_DAZ", u"DENORMAL_TYPE_FTZ"},
         makerOf<repo::DenormalBehavior>(u"DenormalBehavior")},
        {u"MessagePortType",
         {u"MESSAGE_PORT_NA", u"MESSAGE_PORT_SEND", u"MESSAGE_PORT_RECEIVE", u"MESSAGE_PORT_TRIGGER", u"MESSAGE_PORT_QUEUE"},
         makerOf<repo::MessagePortType>(u"MessagePortType")},
        {u"ModelWideEventType", {u"Unspecified", u"Initialize", u"Terminate", u"Reset", u"ResetWithInit"},
         makerOf<repo::ModelWideEventType>(u"ModelWideEventType")},
        {u"QueuePriorityOrder", {u"Q_PRIORITY_ASCENDING", u"Q_PRIORITY_DESCENDING"}, makerOf<repo::QueuePriorityOrder>(u"QueuePriorityOrder")},
        {u"QueueType", {u"Q_TYPE_FIFO", u"Q_TYPE_LIFO", u"Q_TYPE_PRIORITY"}, makerOf<repo::QueueType>(u"QueueType")},
        {u"SolverMode", {u"SOLVER_MODE_SINGLETASKING", u"SOLVER_MODE_MULTITASKING"}, makerOf<repo::SolverMode>(u"SolverMode")},
        {u"cvSolverType", {u"SOLVER_TYPE_VARIABLESTEP", u"SOLVER_TYPE_FIXEDSTEP"}, makerOf<repo::cvSolverType>(u"cvSolverType")},
    };
}

class EveryEnumeration : public testing::TestWithParam<EnumerationCase> {};

// DataClass alone makes 30 round trips, ten literals in three forms. The expected "PublicID" text
// is the plain name, so this holds only for enumerations whose literals carry no public
// identifier.
TEST_P(EveryEnumeration, WritesAndReadsBackEveryLiteralInAllThreeForms)
{
    const EnumerationCase& c = GetParam();
    const meta::Enum& type = enumType(c.name);
    for (const char* key : {"", "ID", "PublicID"}) {
        const std::unique_ptr<meta::PropertySerializer> serializer = c.make(key);
        for (std::size_t value = 0; value < c.literals.size(); ++value) {
            const std::int32_t enumerator = static_cast<std::int32_t>(value);
            const std::u16string text = serializer->serializeValue(enumValue(c.name, enumerator));
            // The number is built as one character, u'0' plus the value: 9 gives "9". An eleventh
            // literal would need two digits and break this expression.
            const std::u16string expected =
                std::string(key) == "ID" ? std::u16string(1, static_cast<char16_t>(u'0' + value)) : c.literals[value];
            EXPECT_EQ(text, expected) << "form '" << key << "' value " << value;
            // Reads back the text just written and not the expected one, so the two directions are
            // tested against each other.
            EXPECT_EQ(enumeratorOf(serializer->parseValue(text, type)), enumerator) << "form '" << key << "'";
        }
        // The default is the enumerator 0 in each form, for example Inherit for DataClass.
        EXPECT_EQ(enumeratorOf(serializer->createDefaultValue(type)), 0);
    }
}

// Parses the table's own literals, so a mistake shared by writing and reading cannot hide here. A
// literal placed at the wrong index fails with the number the metadata gives it.
TEST_P(EveryEnumeration, TheCppEnumeratorsMatchTheLiteralTable)
{
    const EnumerationCase& c = GetParam();
    const auto serializer = c.make("");
    const meta::Enum& type = enumType(c.name);
    for (std::size_t value = 0; value < c.literals.size(); ++value) {
        EXPECT_EQ(enumeratorOf(serializer->parseValue(c.literals[value], type)), static_cast<std::int32_t>(value));
    }
}

// The last argument replaces the numeric suffix of the test names, so a failure reads
// EveryEnumeration and then, for instance, QueueType.
INSTANTIATE_TEST_SUITE_P(Package, EveryEnumeration, testing::ValuesIn(enumerationCases()),
                         [](const testing::TestParamInfo<EnumerationCase>& param) {
                             const std::u16string name(param.param.name);
                             // Copies each UTF-16 unit into a char, which keeps the text intact
                             // because the names are plain ASCII.
                             return std::string(name.begin(), name.end());
                         });

// Checks the C++ side without metadata: the last enumerator of each enumeration must equal its
// literal count minus one, as with ten DataClass literals ending at 9.
TEST(EnumeratorTable, HoldsThePackagesValues)
{
    EXPECT_EQ(static_cast<int>(repo::DataClass::Image), 9);
    EXPECT_EQ(static_cast<int>(repo::DenormalBehavior::DENORMAL_TYPE_FTZ), 2);
    EXPECT_EQ(static_cast<int>(repo::MessagePortType::MESSAGE_PORT_QUEUE), 4);
    EXPECT_EQ(static_cast<int>(repo::ModelWideEventType::ResetWithInit), 4);
    EXPECT_EQ(static_cast<int>(repo::QueuePriorityOrder::Q_PRIORITY_DESCENDING), 1);
    EXPECT_EQ(static_cast<int>(repo::QueueType::Q_TYPE_PRIORITY), 2);
    EXPECT_EQ(static_cast<int>(repo::SolverMode::SOLVER_MODE_MULTITASKING), 1);
    EXPECT_EQ(static_cast<int>(repo::cvSolverType::SOLVER_TYPE_FIXEDSTEP), 1);
    // The tests cast between these enumerations and int32_t, which needs four bytes; a change of
    // the underlying size already fails the build.
    static_assert(sizeof(repo::DataClass) == 4);
}

// ------------------------------------------------------------------ name form

using QueueByName = meta::EnumPropertySerializerAsName<repo::QueueType>;
using QueueById = meta::EnumPropertySerializerAsValue<repo::QueueType>;
using QueueByPublicId = meta::EnumPropertySerializerAsPublicId<repo::QueueType>;

// Refusals that find no literal are default-constructed casts: no Boost exception part,
// source and target type both void.
template <class Call>
void expectNoLiteral(Call&& call)
{
    // Only this exception type is caught. Anything else leaves the helper and fails the calling
    // test.
    try {
        call();
        // Reached only when the call returns normally, that is, when the text was accepted.
        ADD_FAILURE() << "accepted";
    } catch (const boost::bad_lexical_cast& e) {
        EXPECT_EQ(e.source_type(), typeid(void));
        EXPECT_EQ(e.target_type(), typeid(void));
        // bad_lexical_cast does not derive from boost::exception, so this looks sideways into the
        // object actually thrown. It depends on catching by reference, since a copy would lose the
        // extra base.
        EXPECT_EQ(dynamic_cast<const boost::exception*>(&e), nullptr);
    }
}

// Texts that are no 32-bit decimal integer: thrown through Boost, naming string and int.
template <class Call>
void expectNoInteger(Call&& call)
{
    try {
        call();
        ADD_FAILURE() << "accepted";
    } catch (const boost::bad_lexical_cast& e) {
        // The source type is the narrow std::string although the callers pass UTF-16 text, so the
        // conversion to int is expected to run on a narrow copy.
        EXPECT_EQ(e.source_type(), typeid(std::string));
        EXPECT_EQ(e.target_type(), typeid(int));
        // boost::throw_exception throws a type that also derives from boost::exception, and that
        // base is what is found here.
        EXPECT_NE(dynamic_cast<const boost::exception*>(&e), nullptr);
    }
}

TEST(NameForm, ReadsExactNamesOnly)
{
    const QueueByName serializer(enumType(u"QueueType"));
    EXPECT_EQ(serializer.parseEnum(u"Q_TYPE_LIFO"), repo::QueueType::Q_TYPE_LIFO);
    EXPECT_EQ(serializer.serializeEnum(repo::QueueType::Q_TYPE_LIFO), u"Q_TYPE_LIFO");
    // Wrong case, a space before or after, and an empty text all fail. So does "1", although it is
    // the number of Q_TYPE_LIFO, because the name form does not fall back to numbers.
    for (const std::u16string text : {u"q_type_lifo", u" Q_TYPE_LIFO", u"Q_TYPE_LIFO ", u"", u"1"}) {
        expectNoLiteral([&] { (void)serializer.parseEnum(text); });
    }
}

// The text form of such a value is empty; writing the value itself is refused, naming the
// enumeration and the value, since no text of it would read back.
TEST(NameForm, AValueNoLiteralHasIsRefusedWhenWritten)
{
    const QueueByName serializer(enumType(u"QueueType"));
    // QueueType ends at 2, so 7 has no name. The enumerator-level call answers with an empty text
    // and does not throw.
    EXPECT_EQ(serializer.serializeEnum(static_cast<repo::QueueType>(7)), u"");
    // The message must carry the enumeration's qualified name and then the number as text, in this
    // order.
    values_fixture::expectMessage<qf0::messages::NoSuchEnumLiteral>(
        [&] { (void)serializer.serializeValue(enumValue(u"QueueType", 7)); },
        {enumType(u"QueueType").impl()->getQualifiedName(), std::u16string(u"7")});
}

// ------------------------------------------------------------------ "ID" form

TEST(ValueForm, WritesDecimalTextForAnyValue)
{
    const QueueById serializer(enumType(u"QueueType"));
    EXPECT_EQ(serializer.serializeEnum(repo::QueueType::Q_TYPE_PRIORITY), u"2");
    // Writing does not ask for a literal: -3 and 42 come out as text although parseEnum would
    // refuse both for QueueType.
    EXPECT_EQ(serializer.serializeEnum(static_cast<repo::QueueType>(-3)), u"-3");
    EXPECT_EQ(serializer.serializeEnum(static_cast<repo::QueueType>(42)), u"42");
}

TEST(ValueForm, ReadsSignedDecimalsOfLiteralValues)
{
    const QueueById serializer(enumType(u"QueueType"));
    // A plus sign and leading zeros are allowed, and the zeros do not switch to octal.
    for (const std::u16string text : {u"2", u"+2", u"002", u"+0002"}) {
        EXPECT_EQ(serializer.parseEnum(text), repo::QueueType::Q_TYPE_PRIORITY) << std::string(text.begin(), text.end());
    }
    // Minus zero converts to 0 and so finds the first literal.
    EXPECT_EQ(serializer.parseEnum(u"-0"), repo::QueueType::Q_TYPE_FIFO);
}

TEST(ValueForm, RefusesTextsThatDoNotConvert)
{
    const QueueById serializer(enumType(u"QueueType"));
    // Covers spaces, a fraction, a hex prefix, an empty text, signs without digits and a doubled
    // sign. 2147483648 is one more than a 32-bit int can hold, and the last entry is a digit two
    // from outside ASCII.
    for (const std::u16string text : {u"2 ", u" 2", u"2.0", u"0x2", u"", u"+", u"-", u"2147483648", u"--2", u"\u0662"}) {
        expectNoInteger([&] { (void)serializer.parseEnum(text); });
    }
}

TEST(ValueForm, RefusesIntegersNoLiteralHas)
{
    const QueueById serializer(enumType(u"QueueType"));
    // These convert to int and fail one step later, at the literal lookup, hence the other helper.
    // 3 is one past the highest QueueType value, and the last two are the limits of the 32-bit
    // range.
    for (const std::u16string text : {u"3", u"-1", u"-2147483648", u"2147483647"}) {
        expectNoLiteral([&] { (void)serializer.parseEnum(text); });
    }
}

// ------------------------------------------------------------------ "PublicID" form

TEST(PublicIdForm, WritesTheNameOfALiteralWithoutPublicIdentifier)
{
    // SolverMode's literals have no public identifier, so the name stands in for it both ways,
    // with the exact case still required. An unknown value gives an empty text, as in the name
    // form.
    const meta::EnumPropertySerializerAsPublicId<repo::SolverMode> serializer(enumType(u"SolverMode"));
    EXPECT_EQ(serializer.serializeEnum(repo::SolverMode::SOLVER_MODE_MULTITASKING), u"SOLVER_MODE_MULTITASKING");
    EXPECT_EQ(serializer.parseEnum(u"SOLVER_MODE_MULTITASKING"), repo::SolverMode::SOLVER_MODE_MULTITASKING);
    EXPECT_EQ(serializer.serializeEnum(static_cast<repo::SolverMode>(5)), u"");
    expectNoLiteral([&] { (void)serializer.parseEnum(u"solver_mode_multitasking"); });
    expectNoLiteral([&] { (void)serializer.parseEnum(u""); });
}

TEST(PublicIdForm, PrefersThePublicIdentifierWhereALiteralHasOne)
{
    // The fixture's colour literals: Red "rd", Green (none), Blue "bl"; the C++ side reads them as a QueueType.
    const QueueByPublicId serializer(fx().color.type);
    EXPECT_EQ(serializer.serializeEnum(static_cast<repo::QueueType>(0)), u"rd");
    EXPECT_EQ(serializer.serializeEnum(static_cast<repo::QueueType>(1)), u"Green");
    EXPECT_EQ(serializer.parseEnum(u"bl"), static_cast<repo::QueueType>(2));
    EXPECT_EQ(serializer.parseEnum(u"Green"), static_cast<repo::QueueType>(1));
    // A public identifier replaces the name when reading: Red is known as "rd" alone, while Green,
    // which has none, is still found by name.
    expectNoLiteral([&] { (void)serializer.parseEnum(u"Red"); });

    // Same metadata in the name form, where the public identifier plays no part.
    const QueueByName byName(fx().color.type);
    EXPECT_EQ(byName.serializeEnum(static_cast<repo::QueueType>(0)), u"Red");
}

TEST(NameOrder, TheFirstLiteralByNameWinsWhenTwoShareAValue)
{
    // Literals are walked in ascending name order: of "Blue" 2 and "Aqua" 2, "Aqua" is written.
    qf::zero::Model model = qf::zero::Model::create();
    const meta::Enum shades(new meta::Enum::Impl(model, boost::uuids::nil_uuid(), u"Shades", nullptr));
    // Blue is added before Aqua, so insertion order would give the wrong answer for 2. The
    // lower-case "aqua" with 3 shows that lookup keeps names differing only in case apart.
    for (const auto& [name, value] : std::vector<std::pair<std::u16string, std::int32_t>>{{u"Blue", 2}, {u"Aqua", 2}, {u"aqua", 3}}) {
        meta::EnumLiteral literal(new meta::EnumLiteral::Impl(model, boost::uuids::nil_uuid(), name, value, u""));
        // Attaching the literal makes it part of the enumeration, which keeps it after the local
        // handle ends with this loop pass; the lookups below depend on that.
        literal.impl()->setParentEnum(shades);
    }
    const QueueByName byName(shades);
    EXPECT_EQ(byName.serializeEnum(static_cast<repo::QueueType>(2)), u"Aqua");
    EXPECT_EQ(byName.parseEnum(u"aqua"), static_cast<repo::QueueType>(3));
}

// ------------------------------------------------------------------ values

TEST(EnumSerializerValues, ParsedValuesAreManagedSingleValuesOfTheGivenType)
{
    const QueueByName serializer(enumType(u"QueueType"));
    const Value value = serializer.parseValue(u"Q_TYPE_PRIORITY", enumType(u"QueueType"));
    EXPECT_EQ(value.m_kind, qf::zero::VALUE_SINGLE);
    EXPECT_TRUE(value.isManaged());
    EXPECT_FALSE(value.isReflective());
    // Compares the implementation pointers, so the value must refer to the very same enumeration
    // and not to an equal one.
    EXPECT_EQ(value.m_type.getImpl(), enumType(u"QueueType").getImpl());
    // Enumerators are held in an unsigned long cell, not in a cell of the C++ enumeration type, so
    // hashing uses the unsigned long version.
    EXPECT_EQ(value.m_hasher, &Value::genericHasher<unsigned long>);
    EXPECT_EQ(value.m_extractor, nullptr);
    // Reads the full width of the cell, so any stray upper bits would show up as a number other
    // than 2.
    EXPECT_EQ(*static_cast<const unsigned long*>(value.getCell()), 2u);

    const Value optional = serializer.parseOptionalValue(u"Q_TYPE_LIFO", enumType(u"QueueType"));
    // Parsing as optional still gives a single value once there is a text; the optional kind is
    // kept for the empty case.
    EXPECT_EQ(optional.m_kind, qf::zero::VALUE_SINGLE);
    EXPECT_EQ(optional.getValue<int>(), 1);
}

TEST(EnumSerializerValues, ParsingForAnotherTypeIsRefusedAfterTheText)
{
    const QueueByName serializer(enumType(u"QueueType"));
    // The text is valid for the serializer's own enumeration, so what fails is the type asked for,
    // and the message names that type.
    values_fixture::expectCastRefused([&] { (void)serializer.parseValue(u"Q_TYPE_LIFO", enumType(u"SolverMode")); },
                                      u"ZodovIroInfoRepo.SolverMode");
    values_fixture::expectCastRefused([&] { (void)serializer.createDefaultValue(enumType(u"SolverMode")); },
                                      u"ZodovIroInfoRepo.SolverMode");
    // A text that names no literal is refused first.
    expectNoLiteral([&] { (void)serializer.parseValue(u"nope", enumType(u"SolverMode")); });
}

// An empty text does not stand for an empty optional. Each form refuses it in its own way: the
// number form because it does not convert, the other two because no literal matches.
TEST(EnumSerializerValues, AnEmptyTextIsParsedLikeAnyOther)
{
    const meta::Enum& type = enumType(u"QueueType");
    expectNoLiteral([&] { (void)QueueByName(type).parseOptionalValue(u"", type); });
    expectNoInteger([&] { (void)QueueById(type).parseOptionalValue(u"", type); });
    expectNoLiteral([&] { (void)QueueByPublicId(type).parseOptionalValue(u"", type); });
}

TEST(EnumSerializerValues, SerializingChecksTheValueFirst)
{
    const meta::EnumPropertySerializerAsName<repo::DataClass> serializer(enumType(u"DataClass"));
    Value cellless;
    cellless.m_type = enumType(u"DataClass");
    cellless.m_kind = qf::zero::VALUE_SINGLE;
    // A single value without a cell is written as enumerator 0, which is Inherit for DataClass.
    EXPECT_EQ(serializer.serializeValue(cellless), u"Inherit");
    // The number 1 exists in DataClass too, so the refusal must come from the value's type and not
    // from its number.
    values_fixture::expectCastRefused([&] { (void)serializer.serializeValue(enumValue(u"QueueType", 1)); },
                                      u"ZodovIroInfoRepo.QueueType");
    // Here the type fits and the kind does not: an empty optional is refused where a single value
    // is expected, and the message names the matching type.
    Value optional = serializer.createEmptyOptionalValue(enumType(u"DataClass"));
    values_fixture::expectCastRefused([&] { (void)serializer.serializeValue(optional); }, u"ZodovIroInfoRepo.DataClass");
}

TEST(EnumSerializerValues, EmptyOptionalHasNoCellAndNoFunctions)
{
    const Value empty = QueueByName(enumType(u"QueueType")).createEmptyOptionalValue(enumType(u"QueueType"));
    EXPECT_EQ(empty.m_kind, qf::zero::VALUE_OPTIONAL);
    EXPECT_FALSE(empty.hasCell());
    // With no cell there is nothing to delete or hash, so code that calls these pointers must test
    // them first.
    EXPECT_EQ(empty.m_deleter, nullptr);
    EXPECT_EQ(empty.m_hasher, nullptr);
    EXPECT_TRUE(empty.isManaged());
}

TEST(EnumSerializerValues, BaseDefaultsLeaveValuesAlone)
{
    const QueueByName serializer(enumType(u"QueueType"));
    // No text comes back even though the value is set, so callers cannot take an empty result to
    // mean an empty value.
    EXPECT_FALSE(serializer.serializeOptionalValue(enumValue(u"QueueType", 1)).has_value());
    EXPECT_EQ(serializer.toOptionalValue(enumValue(u"QueueType", 1)), enumValue(u"QueueType", 1));
    Value value = enumValue(u"QueueType", 1);
    // std::move is only a cast, and releaseValue must take nothing out of the value: it still
    // reads 1 afterwards.
    serializer.releaseValue(std::move(value), enumType(u"QueueType"));
    EXPECT_EQ(value.getValue<int>(), 1);
}

TEST(EnumSerializerCombine, SequenceKeepsOrderAndDuplicatesSetAscendsOnce)
{
    const meta::Enum& type = enumType(u"QueueType");
    const QueueByName serializer(type);
    // The numbers 2, 0, 2 are unsorted and hold a duplicate, so the sequence must give 2, 0, 2 and
    // the set 0, 2.
    const std::vector<Value> items{enumValue(u"QueueType", 2), enumValue(u"QueueType", 0), enumValue(u"QueueType", 2)};

    const Value sequence = serializer.combineAsUnmanagedSequenceValue(type, items);
    // The cell is untyped, so the cast has to name the exact container, a vector of the C++
    // enumeration and not of Value or int.
    EXPECT_EQ(*static_cast<const std::vector<repo::QueueType>*>(sequence.getCell()),
              (std::vector<repo::QueueType>{repo::QueueType::Q_TYPE_PRIORITY, repo::QueueType::Q_TYPE_FIFO, repo::QueueType::Q_TYPE_PRIORITY}));
    EXPECT_FALSE(sequence.isManaged());
    EXPECT_EQ(sequence.m_kind, qf::zero::VALUE_SEQUENCE);
    // The extractor has to match the container in the cell, since it is what turns the untyped
    // collection back into single values.
    EXPECT_EQ(sequence.m_extractor, &Value::typeMapperBasedExtractor<std::vector<repo::QueueType>>);

    const Value set = serializer.combineAsUnmanagedSetValue(type, items);
    const auto& values = *static_cast<const std::set<repo::QueueType>*>(set.getCell());
    EXPECT_EQ(std::vector<repo::QueueType>(values.begin(), values.end()),
              (std::vector<repo::QueueType>{repo::QueueType::Q_TYPE_FIFO, repo::QueueType::Q_TYPE_PRIORITY}));
    EXPECT_EQ(set.m_kind, qf::zero::VALUE_SET);
    // Pins the hash to a fixed number, so any change to how a set is hashed fails here.
    EXPECT_EQ(set.hash(), 0x82dd87c0404c7690ULL);
    EXPECT_EQ(set.m_extractor, &Value::typeMapperBasedExtractor<std::set<repo::QueueType>>);

    const std::vector<Value> listed = set.extract();
    // Stops the test on a wrong size, because the next line indexes the list.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[1], enumValue(u"QueueType", 2));
}

// An empty list still produces a cell holding an empty container. The casts read it while the
// temporary value is alive, within the same expression.
TEST(EnumSerializerCombine, EmptyListsGiveEmptyCollections)
{
    const meta::Enum& type = enumType(u"QueueType");
    const QueueByName serializer(type);
    EXPECT_TRUE(static_cast<const std::vector<repo::QueueType>*>(serializer.combineAsUnmanagedSequenceValue(type, {}).getCell())->empty());
    EXPECT_TRUE(static_cast<const std::set<repo::QueueType>*>(serializer.combineAsUnmanagedSetValue(type, {}).getCell())->empty());
}

TEST(EnumSerializerCombine, AnItemOfAnotherTypeRefusesTheWholeList)
{
    const meta::Enum& type = enumType(u"QueueType");
    const QueueByName serializer(type);
    // The first item fits and the second does not, so a check of the first item alone would let
    // the list through. Both items have the number 1, which leaves the type as the difference.
    const std::vector<Value> items{enumValue(u"QueueType", 1), enumValue(u"SolverMode", 1)};
    values_fixture::expectCastRefused([&] { (void)serializer.combineAsUnmanagedSequenceValue(type, items); },
                                      u"ZodovIroInfoRepo.SolverMode");
    values_fixture::expectCastRefused([&] { (void)serializer.combineAsUnmanagedSetValue(type, items); },
                                      u"ZodovIroInfoRepo.SolverMode");
    // Items that fit, but a collection type that is not the enumeration's: the finished value is refused.
    values_fixture::expectCastRefused(
        [&] { (void)serializer.combineAsUnmanagedSetValue(enumType(u"SolverMode"), {enumValue(u"QueueType", 1)}); },
        u"ZodovIroInfoRepo.SolverMode");
}

TEST(EnumSerializerLifetime, HoldsOneReferenceOnItsEnumerationAndNoneAfterwards)
{
    const meta::Enum& type = enumType(u"QueueType");
    // The fixture holds references of its own, so the counts are compared with this starting point
    // and not with fixed numbers.
    const std::int32_t before = type.getImpl()->getRefCount();
    {
        const QueueById serializer(type);
        EXPECT_EQ(type.getImpl()->getRefCount(), before + 1);
        // A refused parse leaves by exception and must not leave an extra reference behind.
        expectNoLiteral([&] { (void)serializer.parseEnum(u"9"); });
        EXPECT_EQ(type.getImpl()->getRefCount(), before + 1);
    }
    // The inner block has ended, so the serializer's destructor has already given back its
    // reference.
    EXPECT_EQ(type.getImpl()->getRefCount(), before);
}

TEST(EnumSerializerRegistry, TheThreeFormsAreFoundByTheirKeys)
{
    const meta::Enum& type = enumType(u"cvSolverType");
    auto* registry = meta::PropertySerializerRegistry::getInstance();
    // The registry takes ownership of each serializer. ASSERT is used because the lookups below
    // dereference the result and would have nothing to work on after a failed registration.
    ASSERT_TRUE(registry->registerPropertySerializer(
        type, std::make_unique<meta::EnumPropertySerializerAsName<repo::cvSolverType>>(type), ""));
    ASSERT_TRUE(registry->registerPropertySerializer(
        type, std::make_unique<meta::EnumPropertySerializerAsValue<repo::cvSolverType>>(type), "ID"));
    ASSERT_TRUE(registry->registerPropertySerializer(
        type, std::make_unique<meta::EnumPropertySerializerAsPublicId<repo::cvSolverType>>(type), "PublicID"));
    // The keys were registered in the same order in which they sort, so this list fits either
    // rule.
    EXPECT_EQ(registry->getPropertySerializerKeys(type), (std::vector<std::string>{"", "ID", "PublicID"}));
    const Value fixedStep = enumValue(u"cvSolverType", 1);
    EXPECT_EQ(registry->getPropertySerializer(type, "")->serializeValue(fixedStep), u"SOLVER_TYPE_FIXEDSTEP");
    EXPECT_EQ(registry->getPropertySerializer(type, "ID")->serializeValue(fixedStep), u"1");
    EXPECT_EQ(registry->getPropertySerializer(type, "PublicID")->serializeValue(fixedStep), u"SOLVER_TYPE_FIXEDSTEP");
    // Value equality covers the round trip: the number form's text "1" must give back a value
    // equal to the one built by hand.
    EXPECT_EQ(registry->getPropertySerializer(type, "ID")->parseValue(u"1", type), fixedStep);
}

} // namespace
