#include "corvel/fxp_data_type_prop.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr std::int32_t kMaxWordLength = 128;
// Far beyond any useful scaling, yet 2^-F stays a normal double.
constexpr std::int32_t kMaxFractionMagnitude = 1000;

fxpDataTypeProp floatingRecord(std::int32_t mode, std::int32_t isSigned, std::int32_t wordLength) noexcept
{
    fxpDataTypeProp prop;
    prop.mode = mode;
    prop.isSigned = isSigned;
    prop.wordLength = wordLength;
    return prop;
}

const char* fixedPointProblem(const fxpDataTypeProp& prop) noexcept
{
    if (prop.isSigned != 0 && prop.isSigned != 1) {
        return "the signedness is neither 0 nor 1";
    }
    if (prop.wordLength < 1 || prop.wordLength > kMaxWordLength) {
        return "the word length is not between 1 and 128 bits";
    }
    if (prop.scaling == FXP_SCALING_BINARY_POINT) {
        if (prop.fractionLength < -kMaxFractionMagnitude || prop.fractionLength > kMaxFractionMagnitude) {
            return "the fraction length is out of range";
        }
        // The redundant fields must agree, or two records would describe one type.
        if (prop.slope != std::ldexp(1.0, -prop.fractionLength) || prop.bias != 0.0 || std::signbit(prop.bias)) {
            return "binary point scaling needs slope 2^-fractionLength and bias 0";
        }
        return nullptr;
    }
    if (prop.scaling == FXP_SCALING_SLOPE_BIAS) {
        if (prop.fractionLength != 0) {
            return "slope and bias scaling keeps the fraction length 0";
        }
        if (!std::isfinite(prop.slope) || !(prop.slope > 0.0) || !std::isfinite(prop.bias)) {
            return "slope and bias scaling needs a finite positive slope and a finite bias";
        }
        return nullptr;
    }
    return "the scaling is unknown";
}

void appendNumber(std::string& out, double value)
{
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)error; // 64 characters hold the shortest form of any double
    out.append(buffer, end);
}

template <class T>
std::optional<T> parseNumber(std::string_view text)
{
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The comma-separated arguments of "fixdt(...)", or nothing when the text has another form.
std::optional<std::vector<std::string_view>> fixdtArguments(std::string_view text)
{
    constexpr std::string_view kOpen = "fixdt(";
    if (!text.starts_with(kOpen) || !text.ends_with(')')) {
        return std::nullopt;
    }
    std::string_view inner = text.substr(kOpen.size(), text.size() - kOpen.size() - 1);
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t comma = inner.find(',', start);
        parts.push_back(inner.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
    return parts;
}

std::optional<fxpDataTypeProp> parseConstructorString(std::string_view text)
{
    if (text == "double") {
        return fxpDoubleDataTypeProp();
    }
    if (text == "single") {
        return fxpSingleDataTypeProp();
    }
    if (text == "boolean") {
        return fxpBooleanDataTypeProp();
    }
    auto args = fixdtArguments(text);
    if (!args || (args->size() != 3 && args->size() != 4)) {
        return std::nullopt;
    }
    auto isSigned = parseNumber<std::int32_t>((*args)[0]);
    auto wordLength = parseNumber<std::int32_t>((*args)[1]);
    if (!isSigned || !wordLength) {
        return std::nullopt;
    }
    fxpDataTypeProp prop;
    prop.isSigned = *isSigned;
    prop.wordLength = *wordLength;
    if (args->size() == 3) {
        auto fraction = parseNumber<std::int32_t>((*args)[2]);
        if (!fraction) {
            return std::nullopt;
        }
        prop.fractionLength = *fraction;
        prop.scaling = FXP_SCALING_BINARY_POINT;
        prop.slope = std::ldexp(1.0, -*fraction);
        return prop;
    }
    auto slope = parseNumber<double>((*args)[2]);
    auto bias = parseNumber<double>((*args)[3]);
    if (!slope || !bias) {
        return std::nullopt;
    }
    prop.scaling = FXP_SCALING_SLOPE_BIAS;
    prop.slope = *slope;
    prop.bias = *bias;
    return prop;
}

} // namespace

fxpDataTypeProp fxpDoubleDataTypeProp() noexcept { return floatingRecord(FXP_MODE_DOUBLE, 1, 64); }
fxpDataTypeProp fxpSingleDataTypeProp() noexcept { return floatingRecord(FXP_MODE_SINGLE, 1, 32); }
fxpDataTypeProp fxpBooleanDataTypeProp() noexcept { return floatingRecord(FXP_MODE_BOOLEAN, 0, 1); }

fxpDataTypeProp fxpFixedDataTypeProp(bool isSigned, std::int32_t wordLength, std::int32_t fractionLength) noexcept
{
    fxpDataTypeProp prop;
    prop.isSigned = isSigned ? 1 : 0;
    prop.wordLength = wordLength;
    prop.fractionLength = fractionLength;
    prop.slope = std::ldexp(1.0, -fractionLength);
    return prop;
}

const char* fxpDataTypePropProblem(const fxpDataTypeProp& prop) noexcept
{
    if (prop.reserved != 0) {
        return "the reserved field is not 0";
    }
    switch (prop.mode) {
    case FXP_MODE_FIXED:
        return fixedPointProblem(prop);
    case FXP_MODE_DOUBLE:
        return prop == fxpDoubleDataTypeProp() ? nullptr : "a double record differs from the canonical one";
    case FXP_MODE_SINGLE:
        return prop == fxpSingleDataTypeProp() ? nullptr : "a single record differs from the canonical one";
    case FXP_MODE_BOOLEAN:
        return prop == fxpBooleanDataTypeProp() ? nullptr : "a boolean record differs from the canonical one";
    default:
        return "the mode is unknown";
    }
}

const std::string& fxpDataTypeToConstructorString(const fxpDataTypeProp& prop, FxpDT::baseCtorPrefer base,
                                                  FxpDT::scalingRepPrefer scaling)
{
    if (base != FxpDT::BASE_CTOR_FIXDT || scaling != FxpDT::SCALING_REP_AS_STORED) {
        throw std::invalid_argument("fxpDataTypeToConstructorString: unknown constructor preference");
    }
    if (const char* problem = fxpDataTypePropProblem(prop)) {
        throw std::invalid_argument(std::string("fxpDataTypeToConstructorString: ") + problem);
    }
    thread_local std::string text;
    switch (prop.mode) {
    case FXP_MODE_DOUBLE:
        text = "double";
        return text;
    case FXP_MODE_SINGLE:
        text = "single";
        return text;
    case FXP_MODE_BOOLEAN:
        text = "boolean";
        return text;
    default:
        break;
    }
    text = "fixdt(" + std::to_string(prop.isSigned) + "," + std::to_string(prop.wordLength) + ",";
    if (prop.scaling == FXP_SCALING_BINARY_POINT) {
        text += std::to_string(prop.fractionLength);
    } else {
        appendNumber(text, prop.slope);
        text += ",";
        appendNumber(text, prop.bias);
    }
    text += ")";
    return text;
}

const fxpDataTypeProp& constructorStringToFxpDataType(const std::string& text)
{
    std::optional<fxpDataTypeProp> parsed = parseConstructorString(text);
    if (!parsed) {
        throw std::invalid_argument("constructorStringToFxpDataType: '" + text + "' is no data type constructor");
    }
    if (const char* problem = fxpDataTypePropProblem(*parsed)) {
        throw std::invalid_argument("constructorStringToFxpDataType: '" + text + "': " + problem);
    }
    thread_local fxpDataTypeProp record;
    record = *parsed;
    return record;
}
