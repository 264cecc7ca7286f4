#pragma once
// Host arrays: the host's value of any shape. The stand-in keeps a class id, the dimensions
// and the data of the kinds the library meets: numbers (doubles, int32 and logicals, all kept
// as doubles, which hold every int32 exactly; uint64 beside its double in a word of its own,
// since a double cannot hold every uint64), UTF-16 text, cell arrays and host objects.
// An integer array made here holds only what its class can: whole numbers from -2^31 to
// 2^31 - 1 in an int32 array, from 0 to 2^64 - 1 in a uint64 one.
// Every array made here is counted while it lives, so tests can show that holders release
// what they copy.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kobj {
class COSInterface;
} // namespace kobj

// Class ids the host uses.
namespace ky {
inline constexpr std::int32_t CELL_CLASS = 1;
inline constexpr std::int32_t STRUCT_CLASS = 2;
inline constexpr std::int32_t LOGICAL_CLASS = 3;
inline constexpr std::int32_t CHAR_CLASS = 4;
inline constexpr std::int32_t DOUBLE_CLASS = 6;
inline constexpr std::int32_t INT32_CLASS = 12;
inline constexpr std::int32_t UINT64_CLASS = 15;
inline constexpr std::int32_t OBJECT_CLASS = 18;
} // namespace ky

struct kyArray_tag {
    std::int32_t classId = 6;
    std::vector<std::size_t> dims{0, 0};
    std::vector<double> cells;                          // numeric data, column order
    std::vector<std::uint64_t> words;                   // uint64 data, exactly, one per cell
    std::u16string text;                                // char arrays
    std::vector<std::unique_ptr<kyArray_tag>> elements; // cell arrays; struct fields, element by element
    std::vector<std::string> fieldNames;                // struct arrays
    // Host objects: the class, one instance per element, and for objects of a class built
    // on a builtin class (an int32 enumeration) the builtin storage.
    std::string className;
    std::vector<std::shared_ptr<kobj::COSInterface>> objects;
    std::unique_ptr<kyArray_tag> underlying;
    // Dimensions the host has not worked out yet; completed from the data on first count.
    bool opaqueDims = false;

    kyArray_tag() noexcept;
    kyArray_tag(const kyArray_tag& other);
    kyArray_tag& operator=(const kyArray_tag& other);
    ~kyArray_tag();

    void _complete_opaque_dimensions();
};

// A rows x cols double matrix, zero-filled, owned by the caller (free with kyDestroyArray).
kyArray_tag* kyCreateNumericMatrix(std::size_t rows, std::size_t cols);
// The same with a numeric class id (double, int32, logical, uint64); complexity 0 is real,
// the only kind the stand-in keeps.
kyArray_tag* kyCreateNumericMatrix(std::size_t rows, std::size_t cols, std::int32_t classId, int complexity);
// A 1x1 array of the class holding `value`; an integer one holds what the host makes of the
// number: the nearest whole number (halves away from zero), saturated at the ends of the
// class's range, 0 for NaN.
kyArray_tag* kyCreateNumericScalar(std::int32_t classId, int complexity, double value = 0.0);
kyArray_tag* kyCreateLogicalScalar(bool value);
kyArray_tag* kyCreateUint64Scalar(std::uint64_t value);
// Cell `index` of a uint64 array set to `value` exactly; false when the array is no uint64
// array or the index is out of range.
bool kySetUint64(kyArray_tag* array, std::size_t index, std::uint64_t value) noexcept;
// Cell `index` of a numeric array as a uint64: the exact word of a uint64 array while it is
// still the cell's value, else the cell converted as kyCreateNumericScalar converts; 0 when
// there is no such cell. A caller that must refuse what no uint64 is checks the cell first.
std::uint64_t kyGetUint64(const kyArray_tag* array, std::size_t index) noexcept;
// A 1x1 array of the class of numeric `array` holding its cell `index` as it is (with its
// word, for uint64, while the word is the cell's value); null when there is no such cell.
kyArray_tag* kyCopyNumericElement(const kyArray_tag* array, std::size_t index);
kyArray_tag* kyCreateString_UTF16(const char16_t* text);
kyArray_tag* kyCreateString_UTF8(const char* text);
kyArray_tag* kyCreateString(const char* text);
kyArray_tag* kyCreateCellMatrix(std::size_t rows, std::size_t cols);
// Puts `item` (owned from then on) into cell `index`; false and `item` destroyed when the
// array is no cell array or the index is out of range.
bool kySetCell(kyArray_tag* array, std::size_t index, kyArray_tag* item);
void kyDestroyArray(kyArray_tag* array) noexcept;

// A rows x cols struct array with the named fields, every field of every element empty.
kyArray_tag* kyCreateStructMatrix(std::size_t rows, std::size_t cols, const std::vector<std::string>& fieldNames);
// Puts `item` (owned from then on) into the field of element `index`; false and `item`
// destroyed when the array is no struct array, has no such field or the index is out of range.
bool kySetField(kyArray_tag* array, std::size_t index, const char* field, kyArray_tag* item);
// The field of element `index` (still the struct's); null when there is none.
const kyArray_tag* kyGetField(const kyArray_tag* array, std::size_t index, const char* field) noexcept;
// The field names of a struct array; none for any other array.
std::size_t kyGetNumberOfFields(const kyArray_tag* array) noexcept;
const char* kyGetFieldNameByNumber(const kyArray_tag* array, std::size_t number) noexcept;

// The product of the dimensions (1 for an array without dimensions); 0 for null.
std::uint64_t kyGetNumberOfElements(const kyArray_tag* array) noexcept;
bool kyIsEmpty(const kyArray_tag* array) noexcept;
bool kyIsNumeric(const kyArray_tag* array) noexcept;
// Whether the array is of exactly that class: a builtin name ("double", "int32", "char",
// "cell", "logical", "struct") or the class of a host object.
bool kyIsClass(const kyArray_tag* array, const char* name) noexcept;
// kyIsClass, or an object whose class derives from `name`.
bool kyIsA(const kyArray_tag* array, const char* name);
// The text of a char array as a malloc'ed UTF-8 string released with kyFree; null for any
// other array.
char* kyArrayToString_UTF8(const kyArray_tag* array);
void kyFree(void* block) noexcept;

// A copy of `array` fit to be held by a property: independent of its source, owned by the
// caller, released with kobj::property_array_deleter. A null array gives null.
kyArray_tag* omCopyArrayForPropertyContainment(const kyArray_tag* array);

namespace ky {
// Host arrays alive in the process.
std::int64_t liveArrays() noexcept;
// The builtin class name of a non-object array ("double", "char", ...).
const char* builtinClassName(std::int32_t classId) noexcept;

struct ArrayDeleter {
    void operator()(kyArray_tag* array) const noexcept { kyDestroyArray(array); }
};
using ArrayPtr = std::unique_ptr<kyArray_tag, ArrayDeleter>;
} // namespace ky

namespace matrix {
// Takes ownership of a host array.
inline ky::ArrayPtr from_tarvo(kyArray_tag* array) noexcept { return ky::ArrayPtr(array); }
} // namespace matrix
