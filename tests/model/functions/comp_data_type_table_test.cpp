// Data-type records made from table entries and registered back for blocks.
#include "model/functions/CompDataType.hpp"

#include "../raises_message.hpp"

#include "corvel/cv_block.hpp"
#include "corvel/cvsv_diagnostic.hpp"
#include "corvel/data_type_table.hpp"
#include "corvel/opaque_type_feature.hpp"
#include "framework/values/exception.hpp"
#include "framework/values/messages.hpp"
#include "meta/meta_package_cv_zodoviro_info.hpp"
#include "qf0/model/model_impl.hpp"
#include "qf0/observe/fault.hpp"
#include "qf0/observe/recorder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace ZodovIroInfoRepo;
using qf::zero::Model;
namespace observe = qf::zero::observe;
using Entry = CVTypeSys::DataType::Description;

using model_test::raises;

// Turns the opaque-handle feature on for one test and back off after it.
struct OpaqueFeatureOn {
    // The feature value is global, so it is reset in the destructor, which also runs when a failed
    // assertion leaves the test early. The reset writes 0 rather than the earlier value, so one of
    // these at a time is enough.
    OpaqueFeatureOn() { CVTH_OpaqueTypeFbt->value = 1; }
    ~OpaqueFeatureOn() { CVTH_OpaqueTypeFbt->value = 0; }
};

class CompDataTypeTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MetaPackageCv_zodoviro_info::getInstance();
        // Entries the tests below count on: -1 is the inherited type, and 0 is what the name
        // "double" registers as and what some aliases point to.
        table.add(-1, {.name = "auto"});
        table.add(0, {.name = "double", .fixpt = fxpDoubleDataTypeProp()});
    }

    // Fills a record through its setters without asking the table, so a test can pair any class,
    // even a value outside the enumeration, with any name, even one the table lacks.
    CompDataType record(DataClass dataClass, const std::string& name)
    {
        CompDataType r = CompDataType::create(model);
        r.impl()->setDataClass(dataClass);
        r.impl()->setDataTypeName(name);
        return r;
    }

    Model model = Model::create();
    CVTypeSys::DataTypeTable table;
    // Members are constructed in declaration order, so the table must stand above the diagram that
    // is built from it, and the diagram above the block.
    CVBlockDiagram diagram{table};
    CVBlock block{diagram, "model/Gain"};
};

// The rows pin down which rule wins when an entry fits several. A fixed-point type beats the kind
// code, an alias beats the fixed-point type (id 9), an enum kind beats the alias (id 7), and an
// image beats an opaque type. A pointer is recorded as one only under id 11; id 12 keeps the class
// and the empty name of a new record.
TEST_F(CompDataTypeTableTest, CreationFollowsTheFirstRuleThatMatches)
{
    const fxpDataTypeProp fixed = fxpFixedDataTypeProp(true, 16, 3);
    struct Case {
        const char* what;
        // Also what aliasOf in other rows refers to, so renumbering a row means changing its
        // aliases.
        int id;
        Entry entry;
        DataClass dataClass;
        // The name expected in the record, which is not always the name of the entry: "sfix16_En3"
        // is recorded as "fixdt(1,16,3)", and "Bus: Engine" as "Engine".
        const char* name;
    };
    const Case cases[] = {
        {"numeric", 1, {.name = "sfix16_En3", .fixpt = fixed}, DataClass::Numeric, "fixdt(1,16,3)"},
        {"numeric, kind code never read", 2, {.name = "n2", .kindCode = CVTypeSys::kind::Enum, .fixpt = fixed},
         DataClass::Numeric, "fixdt(1,16,3)"},
        {"enum", 3, {.name = "Gear", .kindCode = CVTypeSys::kind::Enum}, DataClass::Enum, "Gear"},
        {"bus strips its prefix", 4, {.name = "Bus: Engine", .kindCode = CVTypeSys::kind::Bus}, DataClass::Bus, "Engine"},
        {"string gives its expression", 5,
         {.name = "str8", .kindCode = CVTypeSys::kind::String, .stringExpression = "stringtype(8)"}, DataClass::String,
         "stringtype(8)"},
        {"alias", 6, {.name = "Speed", .aliasOf = 0}, DataClass::Alias, "Speed"},
        {"alias with kind code 3 is an enum", 7, {.name = "GearAlias", .kindCode = CVTypeSys::kind::Enum, .aliasOf = 3},
         DataClass::Enum, "GearAlias"},
        {"alias with kind code 1 stays an alias", 8, {.name = "PtrAlias", .kindCode = CVTypeSys::kind::Pointer, .aliasOf = 0},
         DataClass::Alias, "PtrAlias"},
        {"numeric alias is an alias", 9, {.name = "Count", .aliasOf = 1, .fixpt = fixed}, DataClass::Alias, "Count"},
        {"pointer id 11", 11, {.name = "void*", .kindCode = CVTypeSys::kind::Pointer}, DataClass::Pointer, "void*"},
        {"other pointer stays as created", 12, {.name = "int*", .kindCode = CVTypeSys::kind::Pointer}, DataClass::Inherit, ""},
        {"image wins over opaque", 13, {.name = "Frame", .isImage = true, .opaque = CVTypeSys::OpaqueTypeDescriptor{"h"}},
         DataClass::Image, "Frame"},
        {"opaque", 14, {.name = "fbt_handle", .opaque = CVTypeSys::OpaqueTypeDescriptor{"h"}}, DataClass::Opaque, "fbt_handle"},
        {"custom", 15, {.name = "Thing", .kindCode = 7}, DataClass::Custom, "Thing"},
    };
    // All entries go in before the first record is made, so an alias finds its base type whatever
    // the order of the rows.
    for (const Case& c : cases) {
        table.add(c.id, c.entry);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CompDataType r = CompDataType::createCompDataTypeFromID(model, &table, c.id);
        // Stops here on an empty handle, since the next lines go through it.
        ASSERT_TRUE(r);
        EXPECT_EQ(r.impl()->getDataClass(), c.dataClass);
        EXPECT_EQ(r.impl()->getDataTypeName(), c.name);
        EXPECT_FALSE(r.impl()->container());
    }
}

TEST_F(CompDataTypeTableTest, TheInheritedTypeIsRecordedAsAutoInOneTransaction)
{
    // Has to exist before the creation, or its events would be missed.
    observe::ScopedRecorder recorder;
    CompDataType r = CompDataType::createCompDataTypeFromID(model, &table, -1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r.impl()->getDataClass(), DataClass::Inherit);
    EXPECT_EQ(r.impl()->getDataTypeName(), "auto");
    // Only the name changes anything.
    ASSERT_EQ(recorder->count(observe::EventKind::NotifyModifying), 1u);
    // Index 2 is the type name. Writing the class gives no event because a new record already has
    // the class Inherit.
    EXPECT_EQ(recorder->of(observe::EventKind::NotifyModifying).front().index, 2u);
    // The counts are compared with each other and not with 1, because create and the setters begin
    // transactions of their own inside the outer one. Equal counts mean each one begun was
    // committed.
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionCommitted), recorder->count(observe::EventKind::TransactionBegun));
}

TEST_F(CompDataTypeTableTest, AnInvalidIdCreatesNothingAndOpensNoTransaction)
{
    const std::size_t before = model.getImpl()->elementCount();
    observe::ScopedRecorder recorder;
    // An id the table does not know gives an empty handle, not an exception.
    EXPECT_FALSE(CompDataType::createCompDataTypeFromID(model, &table, 99));
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 0u);
    EXPECT_EQ(model.getImpl()->elementCount(), before);
}

TEST_F(CompDataTypeTableTest, NullTableNameOrModelIsRefusedBeforeAnythingIsCreated)
{
    // Has a kind code but no name; with a name, kind code 7 would make a Custom record.
    table.add(40, {.kindCode = 7});
    const std::size_t before = model.getImpl()->elementCount();
    EXPECT_TRUE(raises<qf0::messages::InvalidValue>([&] { CompDataType::createCompDataTypeFromID(model, nullptr, 0); }));
    EXPECT_TRUE(raises<qf0::messages::InvalidValue>([&] { CompDataType::createCompDataTypeFromID(model, &table, 40); }));
    // A default-constructed Model has nothing behind it, and this case raises a message of its
    // own.
    EXPECT_TRUE(raises<qf0::messages::CannotCreateWithoutModel>(
        [&] { CompDataType::createCompDataTypeFromID(Model(), &table, 0); }));
    EXPECT_EQ(model.getImpl()->elementCount(), before);
}

// A caller that guards the name copy catches the standard library's logic error; one that
// catches the framework's messages, or any standard exception, reads InvalidValue.
TEST_F(CompDataTypeTableTest, AnEntryWithoutANameIsALogicErrorCarryingInvalidValue)
{
    table.add(40, {.kindCode = 7});
    const std::size_t before = model.getImpl()->elementCount();
    observe::ScopedRecorder recorder;
    try {
        CompDataType::createCompDataTypeFromID(model, &table, 40);
        ADD_FAILURE() << "an entry without a name made a record";
    } catch (const std::logic_error& error) {
        // A cast sideways, from the standard library's base of the thrown object to the
        // framework's message interface. It works on the complete object, so neither base needs to
        // know the other.
        const auto* message = dynamic_cast<const foundation::core::except::IMsgIDException*>(&error);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->GetID(), "qf0:messages:InvalidValue");
        EXPECT_STREQ(error.what(), message->what()) << "one text for both views";
    }
    // Raised again to be caught as std::exception. This handler matches only if that base is
    // unambiguous in the thrown type; with two separate std::exception bases the exception would
    // pass it by.
    try {
        CompDataType::createCompDataTypeFromID(model, &table, 40);
        ADD_FAILURE() << "an entry without a name made a record";
    } catch (const std::exception& error) {
        EXPECT_NE(dynamic_cast<const std::logic_error*>(&error), nullptr);
    }
    EXPECT_EQ(recorder->count(observe::EventKind::TransactionBegun), 0u);
    EXPECT_EQ(model.getImpl()->elementCount(), before);
}

TEST_F(CompDataTypeTableTest, AFailureAfterCreationLeavesNoRecordBehind)
{
    table.add(3, {.name = "Gear", .kindCode = CVTypeSys::kind::Enum});
    const std::size_t before = model.getImpl()->elementCount();
    for (int nth = 1; nth <= 4; ++nth) { // the outer transaction, create's, each setter's
        SCOPED_TRACE(nth);
        observe::ScopedFaultPlan faults;
        // Makes the nth beginTransaction of the creation fail. In rounds 1 and 2 the creation has
        // not finished making a record; in rounds 3 and 4 the record exists and must be taken back
        // when the outer transaction is abandoned.
        faults->arm("beginTransaction", nth);
        EXPECT_THROW(CompDataType::createCompDataTypeFromID(model, &table, 3), observe::InjectedFault);
        EXPECT_EQ(model.getImpl()->elementCount(), before);
        // A transaction left open here would also upset the next round, which uses the same model
        // and the same count.
        EXPECT_FALSE(model.getImpl()->inTransaction());
    }
}

TEST_F(CompDataTypeTableTest, InheritAnswersMinusOneWithoutBlockOrTable)
{
    // Both pointers may be null for this class, because -1 is answered before either is needed.
    EXPECT_EQ(CompDataType::registerDataTypeForBlock(nullptr, record(DataClass::Inherit, "auto"), nullptr), -1);
    EXPECT_TRUE(diagram.requests().empty());
}

TEST_F(CompDataTypeTableTest, NumericRecordsRegisterTheirFixedPointType)
{
    // Unsigned, 8 bits, 2 of them fraction bits. The table has no such entry yet, so the test
    // reads the type back through the returned id and does not expect a certain number.
    const int id = CompDataType::registerDataTypeForBlock(&block, record(DataClass::Numeric, "fixdt(0,8,2)"), &table);
    EXPECT_EQ(table.getDataType(id).getFixptProp(), fxpFixedDataTypeProp(false, 8, 2));
    EXPECT_TRUE(diagram.requests().back().builtin);
    // A type the table already holds gives its existing id, here the 0 from SetUp.
    EXPECT_EQ(CompDataType::registerDataTypeForBlock(&block, record(DataClass::Numeric, "double"), &table), 0);
}

TEST_F(CompDataTypeTableTest, StringRecordsRegisterWithTheStringPropertyRecord)
{
    const int id = CompDataType::registerDataTypeForBlock(&block, record(DataClass::String, "stringtype(12)"), &table);
    EXPECT_EQ(DtGetStringDataTypeExpression(&table, id), "stringtype(12)");
    const CVBlockDiagram::Request& request = diagram.requests().back();
    EXPECT_EQ(request.kind, CVBlockDiagram::RequestKind::RegisterString);
    EXPECT_EQ(request.parameterName, "DataType");
    // Compared as a whole, so a change to any field of the record passed along shows up.
    EXPECT_EQ(request.props, (fxpDataTypeProp{0, 1, 16, 0, 0, 1.0, 0.0, 0}));
}

TEST_F(CompDataTypeTableTest, OpaqueRecordsRegisterOnlyTheFeaturesTypeWhileItIsOn)
{
    table.add(14, {.name = "fbt_handle", .opaque = CVTypeSys::OpaqueTypeDescriptor{"h"}});
    // The entry is in the table, but with the feature off the answer is still -1.
    EXPECT_EQ(CompDataType::registerDataTypeForBlock(&block, record(DataClass::Opaque, "fbt_handle"), &table), -1);
    OpaqueFeatureOn on;
    EXPECT_EQ(CompDataType::registerDataTypeForBlock(&block, record(DataClass::Opaque, "fbt_handle"), &table), 14);
    // Differs only in the case of the last letter: the name has to match exactly.
    EXPECT_EQ(CompDataType::registerDataTypeForBlock(&block, record(DataClass::Opaque, "fbt_handlE"), &table), -1);
    // The explicit length of 11 keeps the zero character after the 10 visible ones. A comparison
    // that stops at the first zero would accept this name.
    EXPECT_EQ(CompDataType::registerDataTypeForBlock(&block, record(DataClass::Opaque, std::string("fbt_handle\0", 11)), &table), -1);
    // Of the four attempts only the accepted one reached the diagram.
    EXPECT_EQ(diagram.requests().size(), 1u);
}

TEST_F(CompDataTypeTableTest, ImageRecordsAreLookedUpInTheTableAlone)
{
    table.add(13, {.name = "Frame", .isImage = true});
    EXPECT_EQ(CompDataType::registerDataTypeForBlock(nullptr, record(DataClass::Image, "Frame"), &table), 13);
    // An unknown image name is answered with the invalid id, while an unknown name of class Custom
    // ends in an exception.
    EXPECT_EQ(CompDataType::registerDataTypeForBlock(nullptr, record(DataClass::Image, "Nothing"), &table),
              CVTypeSys::INVALID_DATA_TYPE_ID);
    EXPECT_TRUE(diagram.requests().empty());
}

TEST_F(CompDataTypeTableTest, NamedClassesAndUnknownValuesResolveByName)
{
    table.add(3, {.name = "Gear", .kindCode = CVTypeSys::kind::Enum});
    // The last two values are no enumerators; they take the same way by name as the listed
    // classes.
    for (DataClass c : {DataClass::Enum, DataClass::Bus, DataClass::Alias, DataClass::Pointer, DataClass::Custom,
                        static_cast<DataClass>(42), static_cast<DataClass>(-3)}) {
        SCOPED_TRACE(static_cast<int>(c));
        // The entry is an enum, yet each class gets its id 3, so the class of the record is not
        // checked against the entry.
        EXPECT_EQ(CompDataType::registerDataTypeForBlock(&block, record(c, "Gear"), &table), 3);
        EXPECT_EQ(diagram.requests().back().kind, CVBlockDiagram::RequestKind::Resolve);
    }
}

TEST_F(CompDataTypeTableTest, ARegistrationThatWritesNothingAnswersMinusTen)
{
    for (DataClass c : {DataClass::Numeric, DataClass::String, DataClass::Custom}) {
        SCOPED_TRACE(static_cast<int>(c));
        // Applies to the next request only, so it is set again for each class.
        diagram.answerNextWithoutId();
        // The string class needs a name that is a string type, hence the choice. The answer -10
        // stays distinct from the -1 of inherited types and of opaque types with the feature off.
        EXPECT_EQ(CompDataType::registerDataTypeForBlock(&block, record(c, c == DataClass::String ? "string" : "double"), &table), -10);
    }
}

TEST_F(CompDataTypeTableTest, ADiagnosticBecomesAnException)
{
    for (DataClass c : {DataClass::Numeric, DataClass::String, DataClass::Custom}) {
        SCOPED_TRACE(static_cast<int>(c));
        diagram.answerNextWithDiagnostic("Corvel:types:Busy", "not now");
        try {
            CompDataType::registerDataTypeForBlock(&block, record(c, c == DataClass::String ? "string" : "double"), &table);
            // Without this a plain return would let the test pass.
            ADD_FAILURE() << "returned";
        } catch (const cvsvDiagnosticException& e) {
            EXPECT_EQ(e.identifier(), "Corvel:types:Busy");
        }
    }
    // No diagnostic is prepared here: the exception comes from the look-up itself, as no entry is
    // called "Nothing".
    EXPECT_THROW(CompDataType::registerDataTypeForBlock(&block, record(DataClass::Custom, "Nothing"), &table),
                 cvsvDiagnosticException);
}

TEST_F(CompDataTypeTableTest, MissingHandleBlockOrTableIsRefusedWhereItWouldBeUsed)
{
    EXPECT_TRUE(raises<qf0::messages::InvalidValue>(
        [&] { CompDataType::registerDataTypeForBlock(&block, CompDataType(), &table); }));
    for (DataClass c : {DataClass::Numeric, DataClass::String, DataClass::Custom}) {
        SCOPED_TRACE(static_cast<int>(c));
        EXPECT_TRUE(raises<qf0::messages::InvalidValue>(
            [&] { CompDataType::registerDataTypeForBlock(nullptr, record(c, c == DataClass::String ? "string" : "double"), &table); }));
    }
    // With the feature off an opaque record just answers -1, so it must be on for the missing
    // block to matter.
    OpaqueFeatureOn on;
    EXPECT_TRUE(raises<qf0::messages::InvalidValue>(
        [&] { CompDataType::registerDataTypeForBlock(nullptr, record(DataClass::Opaque, "fbt_handle"), &table); }));
    // Images use the table and not the block, so here it is the table that is null.
    EXPECT_TRUE(raises<qf0::messages::InvalidValue>(
        [&] { CompDataType::registerDataTypeForBlock(&block, record(DataClass::Image, "Frame"), nullptr); }));
    EXPECT_TRUE(diagram.requests().empty());
}

TEST_F(CompDataTypeTableTest, WhatCreationWritesRegistrationReadsBack)
{
    table.add(1, {.name = "sfix16_En3", .fixpt = fxpFixedDataTypeProp(true, 16, 3)});
    table.add(3, {.name = "Gear", .kindCode = CVTypeSys::kind::Enum});
    table.add(4, {.name = "Bus: Engine", .kindCode = CVTypeSys::kind::Bus});
    table.add(5, {.name = "Engine"}); // what the bus is registered as, without its prefix
    table.add(6, {.name = "str8", .kindCode = CVTypeSys::kind::String, .stringExpression = "stringtype(8)"});
    table.add(13, {.name = "Frame", .isImage = true});
    // Each pair is the id a record is made from and the id it registers as. The bus is the one
    // that differs: entry 4 is recorded as "Engine", and that name belongs to entry 5. For entry 1
    // the recorded "fixdt(1,16,3)" leads back to 1 although the entry has another name, so an
    // equal type is reused and not added twice.
    const std::pair<int, int> cases[] = {{-1, -1}, {1, 1}, {3, 3}, {4, 5}, {6, 6}, {13, 13}};
    for (const auto& [id, registered] : cases) {
        SCOPED_TRACE(id);
        CompDataType r = CompDataType::createCompDataTypeFromID(model, &table, id);
        EXPECT_EQ(CompDataType::registerDataTypeForBlock(&block, r, &table), registered);
    }
}

} // namespace
