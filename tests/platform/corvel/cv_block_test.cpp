#include "corvel/cv_block.hpp"
#include "corvel/fxp_block_properties.hpp"
#include "corvel/opaque_type_feature.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using Kind = CVBlockDiagram::RequestKind;

// The record string types store their characters as.
const fxpDataTypeProp kStringRecord{0, 1, 16, 0, 0, 1.0, 0.0, 0};

class CVBlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.add(-1, {.name = "auto"});
        table.add(0, {.name = "double", .fixpt = fxpDoubleDataTypeProp()});
        table.add(5, {.name = "Gear", .kindCode = CVTypeSys::kind::Enum});
        table.add(6, {.name = "Speed", .aliasOf = 0});
        table.add(7, {.name = "str", .kindCode = CVTypeSys::kind::String, .stringExpression = "string"});
    }

    // Owns what a registration answers, so a failing check leaks nothing.
    static std::unique_ptr<cvsvDiagnosticImpl> owned(cvsvDiagnosticImpl* diagnostic) { return std::unique_ptr<cvsvDiagnosticImpl>(diagnostic); }

    cvsvDiagnosticImpl* registerFixpt(const fxpDataTypeProp& prop, int* id)
    {
        fxpBlockProperties properties;
        Block_fxpBlockProp_SetBuiltin(&properties, &block, true);
        return fxpDataTypeRegisterWithCheck(&properties, id, &prop);
    }

    CVTypeSys::DataTypeTable table;
    CVBlockDiagram diagram{table};
    CVBlock block{diagram, "model/Gain"};
};

TEST_F(CVBlockTest, ResolvesNamesAndAliasesToTheirIds)
{
    for (const auto& [name, expected] : {std::pair{"Gear", 5}, std::pair{"Speed", 6}, std::pair{"double", 0}}) {
        int id = -10;
        EXPECT_EQ(owned(diagram.resolveDataTypeForBlock(&block, name, &id)), nullptr) << name;
        EXPECT_EQ(id, expected) << name;
    }
}

TEST_F(CVBlockTest, AnUnknownNameAnswersADiagnosticAndWritesNothing)
{
    int id = -10;
    auto diagnostic = owned(diagram.resolveDataTypeForBlock(&block, "Nothing", &id));
    ASSERT_NE(diagnostic, nullptr);
    EXPECT_EQ(diagnostic->identifier(), "Corvel:types:UnknownDataType");
    EXPECT_NE(diagnostic->text().find("'Nothing'"), std::string::npos);
    EXPECT_NE(diagnostic->text().find("model/Gain"), std::string::npos);
    EXPECT_EQ(id, -10);
}

TEST_F(CVBlockTest, StringTypesAreFoundOrAddedAndTheirRecordIsKept)
{
    int known = -10;
    EXPECT_EQ(owned(diagram.registerStringDataTypeForBlock(&block, "string", "DataType", &kStringRecord, &known)), nullptr);
    EXPECT_EQ(known, 7);

    int added = -10;
    EXPECT_EQ(owned(diagram.registerStringDataTypeForBlock(&block, "stringtype(12)", "DataType", &kStringRecord, &added)),
              nullptr);
    EXPECT_EQ(added, 8);
    EXPECT_EQ(DtGetStringDataTypeExpression(&table, 8), "stringtype(12)");

    int again = -10;
    EXPECT_EQ(owned(diagram.registerStringDataTypeForBlock(&block, "stringtype(12)", "DataType", &kStringRecord, &again)),
              nullptr);
    EXPECT_EQ(again, 8);

    ASSERT_EQ(diagram.requests().size(), 3u);
    const CVBlockDiagram::Request& last = diagram.requests().back();
    EXPECT_EQ(last.kind, Kind::RegisterString);
    EXPECT_EQ(last.block, &block);
    EXPECT_EQ(last.parameterName, "DataType");
    EXPECT_EQ(last.props, kStringRecord);
}

TEST_F(CVBlockTest, StringRegistrationRefusesBadExpressionsRecordsAndTakenNames)
{
    fxpDataTypeProp badRecord = kStringRecord;
    badRecord.wordLength = 0;
    table.add(9, {.name = "stringtype(4)"});
    struct Case {
        const char* expression;
        const fxpDataTypeProp* record;
    };
    for (const Case& c : {Case{"text", &kStringRecord}, Case{"string", &badRecord}, Case{"string", nullptr},
                          Case{"stringtype(4)", &kStringRecord}}) {
        SCOPED_TRACE(c.expression);
        int id = -10;
        auto diagnostic = owned(diagram.registerStringDataTypeForBlock(&block, c.expression, "DataType", c.record, &id));
        ASSERT_NE(diagnostic, nullptr);
        EXPECT_EQ(diagnostic->identifier(), "Corvel:types:InvalidStringType");
        EXPECT_EQ(id, -10);
    }
    EXPECT_EQ(table.size(), 6u);
}

TEST_F(CVBlockTest, FixedPointTypesAreFoundOrAddedUnderTheirConstructorText)
{
    int known = -10;
    EXPECT_EQ(owned(registerFixpt(fxpDoubleDataTypeProp(), &known)), nullptr);
    EXPECT_EQ(known, 0);

    int added = -10;
    EXPECT_EQ(owned(registerFixpt(fxpFixedDataTypeProp(false, 8, 2), &added)), nullptr);
    EXPECT_EQ(added, 8);
    EXPECT_EQ(table.getDataType(8).getName(), std::string("fixdt(0,8,2)"));
    EXPECT_EQ(table.getDataType(8).getFixptProp(), fxpFixedDataTypeProp(false, 8, 2));

    const CVBlockDiagram::Request& last = diagram.requests().back();
    EXPECT_EQ(last.kind, Kind::RegisterFixpt);
    EXPECT_TRUE(last.builtin);
    EXPECT_EQ(last.name, "fixdt(0,8,2)");
}

TEST_F(CVBlockTest, FixedPointRegistrationRefusesInvalidRecordsAndTakenNames)
{
    fxpDataTypeProp bad = fxpFixedDataTypeProp(true, 16, 0);
    bad.mode = 9;
    table.add(9, {.name = "fixdt(1,16,0)"}); // a name, not that numeric type
    for (const fxpDataTypeProp& prop : {bad, fxpFixedDataTypeProp(true, 16, 0)}) {
        int id = -10;
        auto diagnostic = owned(registerFixpt(prop, &id));
        ASSERT_NE(diagnostic, nullptr);
        EXPECT_EQ(diagnostic->identifier(), "Corvel:fixpt:InvalidDataType");
        EXPECT_EQ(id, -10);
    }
    EXPECT_EQ(table.size(), 6u);
}

TEST_F(CVBlockTest, ASetAnswerTakesOverExactlyTheNextRequest)
{
    diagram.answerNextWithDiagnostic("Corvel:types:Busy", "not now");
    int id = -10;
    auto diagnostic = owned(registerFixpt(fxpDoubleDataTypeProp(), &id));
    ASSERT_NE(diagnostic, nullptr);
    EXPECT_EQ(diagnostic->identifier(), "Corvel:types:Busy");
    EXPECT_EQ(diagnostic->text(), "not now");
    EXPECT_EQ(id, -10);

    diagram.answerNextWithoutId();
    EXPECT_EQ(owned(diagram.resolveDataTypeForBlock(&block, "Gear", &id)), nullptr);
    EXPECT_EQ(id, -10);

    EXPECT_EQ(owned(diagram.resolveDataTypeForBlock(&block, "Gear", &id)), nullptr);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(diagram.requests().size(), 3u);
}

TEST_F(CVBlockTest, CallersMistakesAreRefusedBeforeAnythingIsAsked)
{
    CVTypeSys::DataTypeTable otherTable;
    CVBlockDiagram other{otherTable};
    CVBlock stranger{other, "other/Gain"};
    int id = -10;
    EXPECT_THROW(diagram.resolveDataTypeForBlock(nullptr, "Gear", &id), std::invalid_argument);
    EXPECT_THROW(diagram.resolveDataTypeForBlock(&stranger, "Gear", &id), std::invalid_argument);
    EXPECT_THROW(diagram.resolveDataTypeForBlock(&block, nullptr, &id), std::invalid_argument);
    EXPECT_THROW(diagram.resolveDataTypeForBlock(&block, "Gear", nullptr), std::invalid_argument);
    EXPECT_THROW(diagram.registerStringDataTypeForBlock(&block, nullptr, "DataType", &kStringRecord, &id),
                 std::invalid_argument);
    EXPECT_THROW(diagram.registerStringDataTypeForBlock(&block, "string", nullptr, &kStringRecord, &id),
                 std::invalid_argument);

    fxpBlockProperties unset;
    const fxpDataTypeProp prop = fxpDoubleDataTypeProp();
    EXPECT_THROW(fxpDataTypeRegisterWithCheck(&unset, &id, &prop), std::invalid_argument);
    EXPECT_THROW(fxpDataTypeRegisterWithCheck(nullptr, &id, &prop), std::invalid_argument);
    EXPECT_THROW(Block_fxpBlockProp_SetBuiltin(&unset, nullptr, true), std::invalid_argument);
    EXPECT_THROW(Block_fxpBlockProp_SetBuiltin(nullptr, &block, true), std::invalid_argument);
    fxpBlockProperties set;
    Block_fxpBlockProp_SetBuiltin(&set, &block, false);
    EXPECT_THROW(fxpDataTypeRegisterWithCheck(&set, nullptr, &prop), std::invalid_argument);
    EXPECT_THROW(fxpDataTypeRegisterWithCheck(&set, &id, nullptr), std::invalid_argument);

    EXPECT_TRUE(diagram.requests().empty());
    EXPECT_EQ(id, -10);
}

TEST(OpaqueTypeFeatureTest, IsOffUntilTurnedOnAndNamesOneType)
{
    EXPECT_EQ(CVTH_OpaqueTypeFbt->value, 0);
    EXPECT_STREQ(NameOfTypeForOpaqueTypeFbt(), "fbt_handle");
}

} // namespace
