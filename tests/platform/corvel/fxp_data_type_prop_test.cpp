#include "corvel/fxp_data_type_prop.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

const std::string& text(const fxpDataTypeProp& prop)
{
    return fxpDataTypeToConstructorString(prop, FxpDT::BASE_CTOR_FIXDT, FxpDT::SCALING_REP_AS_STORED);
}

fxpDataTypeProp slopeBias(bool isSigned, int wordLength, double slope, double bias)
{
    fxpDataTypeProp prop = fxpFixedDataTypeProp(isSigned, wordLength, 0);
    prop.scaling = FXP_SCALING_SLOPE_BIAS;
    prop.slope = slope;
    prop.bias = bias;
    return prop;
}

TEST(FxpConstructorTextTest, WritesAndReadsBackEveryForm)
{
    const std::pair<fxpDataTypeProp, const char*> cases[] = {
        {fxpDoubleDataTypeProp(), "double"},
        {fxpSingleDataTypeProp(), "single"},
        {fxpBooleanDataTypeProp(), "boolean"},
        {fxpFixedDataTypeProp(true, 16, 0), "fixdt(1,16,0)"},
        {fxpFixedDataTypeProp(false, 8, 3), "fixdt(0,8,3)"},
        {fxpFixedDataTypeProp(true, 32, -4), "fixdt(1,32,-4)"},
        {fxpFixedDataTypeProp(false, 128, 1000), "fixdt(0,128,1000)"},
        {slopeBias(true, 16, 0.1, -3.25), "fixdt(1,16,0.1,-3.25)"},
        {slopeBias(false, 12, 1.0 / 3.0, 0.0), "fixdt(0,12,0.3333333333333333,0)"},
    };
    for (const auto& [prop, expected] : cases) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(text(prop), expected);
        EXPECT_EQ(constructorStringToFxpDataType(expected), prop);
    }
}

TEST(FxpConstructorTextTest, TheStringTypeRecordIsAValidSixteenBitInteger)
{
    const fxpDataTypeProp record{0, 1, 16, 0, 0, 1.0, 0.0, 0};
    EXPECT_EQ(fxpDataTypePropProblem(record), nullptr);
    EXPECT_EQ(text(record), "fixdt(1,16,0)");
}

TEST(FxpConstructorTextTest, RefusesInvalidRecords)
{
    auto with = [](auto change) {
        fxpDataTypeProp prop = fxpFixedDataTypeProp(true, 16, 2);
        change(prop);
        return prop;
    };
    const std::pair<const char*, fxpDataTypeProp> cases[] = {
        {"reserved set", with([](fxpDataTypeProp& p) { p.reserved = 1; })},
        {"unknown mode", with([](fxpDataTypeProp& p) { p.mode = 4; })},
        {"signedness 2", with([](fxpDataTypeProp& p) { p.isSigned = 2; })},
        {"word length 0", with([](fxpDataTypeProp& p) { p.wordLength = 0; })},
        {"word length 129", with([](fxpDataTypeProp& p) { p.wordLength = 129; })},
        {"unknown scaling", with([](fxpDataTypeProp& p) { p.scaling = 2; })},
        {"slope disagrees with fraction length", with([](fxpDataTypeProp& p) { p.slope = 1.0; })},
        {"bias under binary point", with([](fxpDataTypeProp& p) { p.bias = 1.0; })},
        {"negative zero bias under binary point", with([](fxpDataTypeProp& p) { p.bias = -0.0; })},
        {"fraction length out of range", fxpFixedDataTypeProp(true, 16, 1001)},
        {"slope-bias with a fraction length", with([](fxpDataTypeProp& p) { p.scaling = 1; })},
        {"zero slope", slopeBias(true, 16, 0.0, 0.0)},
        {"NaN slope", slopeBias(true, 16, std::nan(""), 0.0)},
        {"infinite bias", slopeBias(true, 16, 1.0, std::numeric_limits<double>::infinity())},
        {"double that is not canonical", [] {
             fxpDataTypeProp p = fxpDoubleDataTypeProp();
             p.wordLength = 32;
             return p;
         }()},
    };
    for (const auto& [what, prop] : cases) {
        SCOPED_TRACE(what);
        EXPECT_NE(fxpDataTypePropProblem(prop), nullptr);
        EXPECT_THROW(text(prop), std::invalid_argument);
    }
}

TEST(FxpConstructorTextTest, RefusesTextsOfNoRecord)
{
    for (const char* bad : {"", "Double", "fixdt", "fixdt()", "fixdt(1,16)", "fixdt(1,16,0", "fixdt(1, 16, 0)",
                            "fixdt(1,16,0,0,0)", "fixdt(1,16,x)", "fixdt(2,16,0)", "fixdt(1,0,0)", "fixdt(1,16,0,0)",
                            "fixdt(1,16,nan,0)", "fixdt(1,16,1,inf)", "fixdt(1,16,0) "}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(constructorStringToFxpDataType(bad), std::invalid_argument);
    }
}

TEST(FxpConstructorTextTest, RefusesPreferencesItCannotWrite)
{
    const fxpDataTypeProp prop = fxpFixedDataTypeProp(true, 16, 0);
    EXPECT_THROW(fxpDataTypeToConstructorString(prop, static_cast<FxpDT::baseCtorPrefer>(1), FxpDT::SCALING_REP_AS_STORED),
                 std::invalid_argument);
    EXPECT_THROW(fxpDataTypeToConstructorString(prop, FxpDT::BASE_CTOR_FIXDT, static_cast<FxpDT::scalingRepPrefer>(1)),
                 std::invalid_argument);
}

TEST(FxpConstructorTextTest, ARefusedCallLeavesThePreviousAnswerAlone)
{
    const std::string& answer = text(fxpFixedDataTypeProp(true, 8, 0));
    fxpDataTypeProp bad = fxpFixedDataTypeProp(true, 8, 0);
    bad.wordLength = 0;
    EXPECT_THROW(text(bad), std::invalid_argument);
    EXPECT_EQ(answer, "fixdt(1,8,0)");
}

} // namespace
