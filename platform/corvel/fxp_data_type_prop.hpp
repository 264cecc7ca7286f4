#pragma once
// The fixed-point description of a numeric data type and its constructor text ("fixdt(1,16,3)",
// "double"), the form in which a numeric type travels as text between the compile code and
// the block diagram.
#include <cstdint>
#include <string>

// Field order is part of the interface: five 32-bit integers, two doubles, one 32-bit integer.
struct fxpDataTypeProp {
    std::int32_t mode = 0;           // FxpMode
    std::int32_t isSigned = 1;       // 0 or 1
    std::int32_t wordLength = 16;    // bits, 1 to 128 for fixed point
    std::int32_t fractionLength = 0; // binary point scaling: the value is stored times 2^fractionLength
    std::int32_t scaling = 0;        // FxpScaling
    double slope = 1.0;              // 2^-fractionLength under binary point scaling
    double bias = 0.0;               // 0 under binary point scaling
    std::int32_t reserved = 0;       // always 0

    friend bool operator==(const fxpDataTypeProp&, const fxpDataTypeProp&) = default;
};

enum FxpMode : std::int32_t { FXP_MODE_FIXED = 0, FXP_MODE_DOUBLE = 1, FXP_MODE_SINGLE = 2, FXP_MODE_BOOLEAN = 3 };
enum FxpScaling : std::int32_t { FXP_SCALING_BINARY_POINT = 0, FXP_SCALING_SLOPE_BIAS = 1 };

namespace FxpDT {

// How the constructor text is to be written. Only the first form of each exists; any other
// value is refused rather than answered with a text nobody asked for.
enum baseCtorPrefer : std::int32_t { BASE_CTOR_FIXDT = 0 };
enum scalingRepPrefer : std::int32_t { SCALING_REP_AS_STORED = 0 };

} // namespace FxpDT

// Why `prop` describes no data type, or null when it describes one. Floating-point and
// boolean records must be exactly their canonical records, so that one type has one record.
const char* fxpDataTypePropProblem(const fxpDataTypeProp& prop) noexcept;

// The canonical records of the built-in numeric types.
fxpDataTypeProp fxpDoubleDataTypeProp() noexcept;
fxpDataTypeProp fxpSingleDataTypeProp() noexcept;
fxpDataTypeProp fxpBooleanDataTypeProp() noexcept;
// A binary-point fixed-point record.
fxpDataTypeProp fxpFixedDataTypeProp(bool isSigned, std::int32_t wordLength, std::int32_t fractionLength) noexcept;

// The constructor text of a valid record: "double", "single", "boolean", "fixdt(S,W,F)" for
// binary point scaling, "fixdt(S,W,slope,bias)" for slope and bias. The text lives in a
// per-thread buffer until the next call on the same thread; callers copy it. An invalid
// record or an unknown preference throws std::invalid_argument.
const std::string& fxpDataTypeToConstructorString(const fxpDataTypeProp& prop, FxpDT::baseCtorPrefer base,
                                                  FxpDT::scalingRepPrefer scaling);

// Reads a text of the forms above back; the record lives in a per-thread buffer until the
// next call on the same thread. A text of any other form, or one that names no valid
// record, throws std::invalid_argument naming the text.
const fxpDataTypeProp& constructorStringToFxpDataType(const std::string& text);
