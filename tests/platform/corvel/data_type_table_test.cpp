#include "corvel/data_type_table.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using CVTypeSys::DataType;
using CVTypeSys::DataTypeTable;

class DataTypeTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        table.add(-1, {.name = "auto"});
        table.add(0, {.name = "double", .fixpt = fxpDoubleDataTypeProp()});
        table.add(3, {.name = "int16", .fixpt = fxpFixedDataTypeProp(true, 16, 0)});
        table.add(11, {.name = "pointer", .kindCode = CVTypeSys::kind::Pointer});
        table.add(20, {.name = "Speed", .aliasOf = 3});
        table.add(21, {.name = "str32", .kindCode = CVTypeSys::kind::String, .stringExpression = "stringtype(32)"});
        table.add(22, {.name = "Frame", .isImage = true});
        table.add(23, {.name = "Handle", .opaque = CVTypeSys::OpaqueTypeDescriptor{"void*"}});
    }

    DataTypeTable table;
};

TEST_F(DataTypeTableTest, AnswersValidityAndKindQueriesById)
{
    EXPECT_TRUE(DtIsDataTypeIdValid(&table, -1));
    EXPECT_TRUE(DtIsDataTypeIdValid(&table, 11));
    EXPECT_FALSE(DtIsDataTypeIdValid(&table, 12));
    EXPECT_FALSE(DtIsDataTypeIdValid(&table, -2));

    EXPECT_TRUE(DtIsAliasType(&table, 20));
    EXPECT_FALSE(DtIsAliasType(&table, 3));
    EXPECT_FALSE(DtIsAliasType(&table, 99));
    EXPECT_TRUE(DtIsImageType(&table, 22));
    EXPECT_FALSE(DtIsImageType(&table, 23));
    EXPECT_EQ(DtGetStringDataTypeExpression(&table, 21), "stringtype(32)");
    EXPECT_EQ(*table.getDataType(20).aliasOf(), 3);
}

TEST_F(DataTypeTableTest, NullTableAndUnknownIdsAnswerClearly)
{
    EXPECT_THROW(DtIsDataTypeIdValid(nullptr, 0), std::invalid_argument);
    EXPECT_THROW(DtIsAliasType(nullptr, 0), std::invalid_argument);
    EXPECT_THROW(DtIsImageType(nullptr, 0), std::invalid_argument);
    EXPECT_THROW(DtGetStringDataTypeExpression(nullptr, 21), std::invalid_argument);
    EXPECT_THROW(DtGetStringDataTypeExpression(&table, 3), std::invalid_argument);
    EXPECT_THROW(table.getDataType(12), std::out_of_range);
    EXPECT_EQ(table.find(12), nullptr);
}

TEST_F(DataTypeTableTest, EntriesAnswerTheirNumericAndOpaqueParts)
{
    const DataType& int16 = table.getDataType(3);
    EXPECT_TRUE(int16.isNumeric());
    EXPECT_EQ(int16.getFixptProp(), fxpFixedDataTypeProp(true, 16, 0));
    EXPECT_EQ(int16.getOpaqueTypeDescriptor(), nullptr);

    const DataType& handle = table.getDataType(23);
    EXPECT_FALSE(handle.isNumeric());
    EXPECT_THROW(handle.getFixptProp(), std::logic_error);
    ASSERT_NE(handle.getOpaqueTypeDescriptor(), nullptr);
    EXPECT_EQ(handle.getOpaqueTypeDescriptor()->handleType, "void*");
}

TEST_F(DataTypeTableTest, RefusedEntriesLeaveTheTableUnchanged)
{
    fxpDataTypeProp badSlope = fxpFixedDataTypeProp(true, 16, 2);
    badSlope.slope = 0.5;
    struct Case {
        const char* what;
        int id;
        DataType::Description description;
    };
    const Case cases[] = {
        {"id below -1", -2, {.name = "x"}},
        {"id taken", 3, {.name = "x"}},
        {"name taken", 30, {.name = "int16"}},
        {"alias of a missing id", 30, {.name = "x", .aliasOf = 99}},
        {"alias of itself", 30, {.name = "x", .aliasOf = 30}},
        {"invalid fixed-point record", 30, {.name = "x", .fixpt = badSlope}},
        {"string kind without expression", 30, {.name = "x", .kindCode = CVTypeSys::kind::String}},
        {"string kind with a bad expression",
         30,
         {.name = "x", .kindCode = CVTypeSys::kind::String, .stringExpression = "stringtype(0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(table.add(c.id, c.description), std::invalid_argument);
        EXPECT_EQ(table.size(), 8u);
    }
    EXPECT_EQ(table.getDataType(3).getName(), std::string("int16"));
}

TEST_F(DataTypeTableTest, AppendTakesTheIdAfterTheHighest)
{
    EXPECT_EQ(table.append({.name = "a"}), 24);
    EXPECT_EQ(table.append({.name = "b"}), 25);

    DataTypeTable onlyInherited;
    onlyInherited.add(-1, {.name = "auto"});
    EXPECT_EQ(onlyInherited.append({.name = "first"}), 0);
}

TEST_F(DataTypeTableTest, NamelessEntryIsKeptButItsNameIsRefused)
{
    table.add(40, {.kindCode = CVTypeSys::kind::Bus});
    table.add(41, {}); // two nameless entries do not clash
    EXPECT_EQ(table.getDataType(40).getName(), nullptr);
    EXPECT_THROW(table.getDataType(40).getNameStripDTOPrefix(), std::logic_error);
    EXPECT_FALSE(table.findIdByName("").has_value());
}

TEST(DataTypeNameTest, StripsOnlyALeadingClassWord)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Bus: Engine", "Engine"},
        {"Enum: Gear", "Gear"},
        {"Engine", "Engine"},
        {": Engine", ": Engine"},
        {"My Bus: Engine", "My Bus: Engine"},
        {"Bus:Engine", "Bus:Engine"},
        {"Bus: A: B", "A: B"},
    };
    for (const auto& [name, stripped] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DataType(0, {.name = name}).getNameStripDTOPrefix(), stripped);
    }
}

TEST(StringTypeExpressionTest, AcceptsOnlyTheTwoForms)
{
    for (const char* good : {"string", "stringtype(1)", "stringtype(255)"}) {
        EXPECT_TRUE(CVTypeSys::isStringTypeExpression(good)) << good;
    }
    for (const char* bad : {"", "String", "stringtype()", "stringtype(0)", "stringtype(-3)", "stringtype(+3)",
                            "stringtype(3", "stringtype(3x)", "stringtype(99999999999)"}) {
        EXPECT_FALSE(CVTypeSys::isStringTypeExpression(bad)) << bad;
    }
}

TEST_F(DataTypeTableTest, ImageTypesAreFoundByName)
{
    EXPECT_EQ(CVTypeSys::ImageDataType::ImageNameToDataTypeId("Frame", &table), 22);
    EXPECT_EQ(CVTypeSys::ImageDataType::ImageNameToDataTypeId("int16", &table), CVTypeSys::INVALID_DATA_TYPE_ID);
    EXPECT_EQ(CVTypeSys::ImageDataType::ImageNameToDataTypeId("Nothing", &table), CVTypeSys::INVALID_DATA_TYPE_ID);
    EXPECT_THROW(CVTypeSys::ImageDataType::ImageNameToDataTypeId("Frame", nullptr), std::invalid_argument);
}

TEST_F(DataTypeTableTest, FindsNumericAndStringTypesByContentNotThroughAliases)
{
    EXPECT_EQ(table.findNumericId(fxpFixedDataTypeProp(true, 16, 0)), 3);
    EXPECT_FALSE(table.findNumericId(fxpFixedDataTypeProp(false, 16, 0)).has_value());
    EXPECT_EQ(table.findStringId("stringtype(32)"), 21);
    // Aliases carry their base's content but are never the type a registration finds.
    table.add(41, {.name = "Text", .kindCode = CVTypeSys::kind::String, .aliasOf = 21, .stringExpression = "stringtype(32)"});
    table.add(42, {.name = "Count", .aliasOf = 3, .fixpt = fxpFixedDataTypeProp(true, 16, 0)});
    table.add(43, {.name = "int16b", .fixpt = fxpFixedDataTypeProp(true, 16, 0)});
    EXPECT_EQ(table.findStringId("stringtype(32)"), 21);
    EXPECT_EQ(table.findNumericId(fxpFixedDataTypeProp(true, 16, 0)), 3);
}

} // namespace
