#include "ky/ky_array.hpp"

#include "foundation/i18n/utf.hpp"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>

namespace {
std::atomic<std::int64_t> g_live{0};
} // namespace

kyArray_tag::kyArray_tag() noexcept { g_live.fetch_add(1, std::memory_order_relaxed); }

kyArray_tag::kyArray_tag(const kyArray_tag& other)
    : classId(other.classId), dims(other.dims), cells(other.cells), words(other.words), text(other.text), fieldNames(other.fieldNames), className(other.className),
      objects(other.objects), opaqueDims(other.opaqueDims)
{
    g_live.fetch_add(1, std::memory_order_relaxed);
    elements.reserve(other.elements.size());
    for (const auto& element : other.elements) {
        elements.push_back(element ? std::make_unique<kyArray_tag>(*element) : nullptr);
    }
    if (other.underlying) {
        underlying = std::make_unique<kyArray_tag>(*other.underlying);
    }
}

kyArray_tag& kyArray_tag::operator=(const kyArray_tag& other)
{
    if (this != &other) {
        kyArray_tag copy(other);
        classId = copy.classId;
        dims = std::move(copy.dims);
        cells = std::move(copy.cells);
        words = std::move(copy.words);
        text = std::move(copy.text);
        elements = std::move(copy.elements);
        fieldNames = std::move(copy.fieldNames);
        className = std::move(copy.className);
        objects = std::move(copy.objects);
        underlying = std::move(copy.underlying);
        opaqueDims = copy.opaqueDims;
    }
    return *this;
}

kyArray_tag::~kyArray_tag() { g_live.fetch_sub(1, std::memory_order_relaxed); }

void kyArray_tag::_complete_opaque_dimensions()
{
    if (!opaqueDims) {
        return;
    }
    std::size_t count = 0;
    switch (classId) {
    case ky::CHAR_CLASS: count = text.size(); break;
    case ky::CELL_CLASS: count = elements.size(); break;
    case ky::STRUCT_CLASS: count = fieldNames.empty() ? 0 : elements.size() / fieldNames.size(); break;
    case ky::OBJECT_CLASS: count = objects.size(); break;
    default: count = cells.size(); break;
    }
    dims = {count == 0 ? 0u : 1u, count};
    opaqueDims = false;
}

kyArray_tag* kyCreateNumericMatrix(std::size_t rows, std::size_t cols)
{
    return kyCreateNumericMatrix(rows, cols, ky::DOUBLE_CLASS, 0);
}

kyArray_tag* kyCreateNumericMatrix(std::size_t rows, std::size_t cols, std::int32_t classId, int)
{
    auto* array = new kyArray_tag;
    array->classId = classId;
    array->dims = {rows, cols};
    array->cells.assign(rows * cols, 0.0);
    if (classId == ky::UINT64_CLASS) {
        array->words.assign(rows * cols, 0);
    }
    return array;
}

namespace {

// What a uint64 array holds for a number: the nearest whole number (halves away from zero),
// 0 for NaN and anything below, the largest for anything at 2^64 or above.
std::uint64_t uint64Of(double value) noexcept
{
    if (!(value > 0.0)) {
        return 0;
    }
    if (value >= 18446744073709551616.0) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(std::round(value)); // below 2^64: the largest such double is whole
}

// What an int32 array holds for a number: the nearest whole number (halves away from zero),
// saturated at either end of the range, 0 for NaN.
double int32Of(double value) noexcept
{
    if (std::isnan(value)) {
        return 0.0;
    }
    const double low = std::numeric_limits<std::int32_t>::min();
    const double high = std::numeric_limits<std::int32_t>::max();
    return std::fmin(std::fmax(std::round(value), low), high);
}

// The word of cell `index` while it still is the cell's value: code that writes the doubles
// alone leaves words behind that no longer match.
const std::uint64_t* exactWord(const kyArray_tag* array, std::size_t index) noexcept
{
    if (array->classId != ky::UINT64_CLASS || array->words.size() != array->cells.size() || index >= array->words.size() ||
        static_cast<double>(array->words[index]) != array->cells[index]) {
        return nullptr;
    }
    return &array->words[index];
}

} // namespace

kyArray_tag* kyCreateNumericScalar(std::int32_t classId, int complexity, double value)
{
    kyArray_tag* array = kyCreateNumericMatrix(1, 1, classId, complexity);
    switch (classId) {
    case ky::UINT64_CLASS: kySetUint64(array, 0, uint64Of(value)); break;
    case ky::INT32_CLASS: array->cells[0] = int32Of(value); break;
    default: array->cells[0] = value; break;
    }
    return array;
}

kyArray_tag* kyCreateLogicalScalar(bool value) { return kyCreateNumericScalar(ky::LOGICAL_CLASS, 0, value ? 1.0 : 0.0); }

kyArray_tag* kyCreateUint64Scalar(std::uint64_t value)
{
    kyArray_tag* array = kyCreateNumericMatrix(1, 1, ky::UINT64_CLASS, 0);
    kySetUint64(array, 0, value);
    return array;
}

bool kySetUint64(kyArray_tag* array, std::size_t index, std::uint64_t value) noexcept
{
    if (array == nullptr || array->classId != ky::UINT64_CLASS || index >= array->cells.size()) {
        return false;
    }
    array->words.resize(array->cells.size());
    array->words[index] = value;
    array->cells[index] = static_cast<double>(value);
    return true;
}

std::uint64_t kyGetUint64(const kyArray_tag* array, std::size_t index) noexcept
{
    if (array == nullptr || index >= array->cells.size()) {
        return 0;
    }
    const std::uint64_t* word = exactWord(array, index);
    return word != nullptr ? *word : uint64Of(array->cells[index]);
}

kyArray_tag* kyCopyNumericElement(const kyArray_tag* array, std::size_t index)
{
    if (array == nullptr || !kyIsNumeric(array) || index >= array->cells.size()) {
        return nullptr;
    }
    // The cell as it is, so a reader of the element sees what a reader of the array would.
    kyArray_tag* element = kyCreateNumericMatrix(1, 1, array->classId, 0);
    element->cells[0] = array->cells[index];
    if (const std::uint64_t* word = exactWord(array, index)) {
        kySetUint64(element, 0, *word);
    }
    return element;
}

kyArray_tag* kyCreateString_UTF16(const char16_t* text)
{
    auto* array = new kyArray_tag;
    array->classId = ky::CHAR_CLASS;
    array->text = text ? std::u16string(text) : std::u16string();
    array->dims = {array->text.empty() ? 0u : 1u, array->text.size()};
    return array;
}

kyArray_tag* kyCreateString_UTF8(const char* text)
{
    const std::u16string wide = fl::i18n::utf8_to_ustring(text ? text : "");
    return kyCreateString_UTF16(wide.c_str());
}

kyArray_tag* kyCreateString(const char* text) { return kyCreateString_UTF8(text); }

kyArray_tag* kyCreateCellMatrix(std::size_t rows, std::size_t cols)
{
    auto* array = new kyArray_tag;
    array->classId = ky::CELL_CLASS;
    array->dims = {rows, cols};
    array->elements.resize(rows * cols);
    return array;
}

bool kySetCell(kyArray_tag* array, std::size_t index, kyArray_tag* item)
{
    ky::ArrayPtr owned(item);
    if (array == nullptr || array->classId != ky::CELL_CLASS || index >= array->elements.size()) {
        return false;
    }
    array->elements[index].reset(owned.release());
    return true;
}

void kyDestroyArray(kyArray_tag* array) noexcept { delete array; }

std::uint64_t kyGetNumberOfElements(const kyArray_tag* array) noexcept
{
    if (array == nullptr) {
        return 0;
    }
    if (array->opaqueDims) {
        const_cast<kyArray_tag*>(array)->_complete_opaque_dimensions();
    }
    const auto& dims = array->dims;
    if (dims.size() == 2) {
        return static_cast<std::uint64_t>(dims[0]) * dims[1];
    }
    return std::accumulate(dims.begin(), dims.end(), std::uint64_t{1},
                           [](std::uint64_t product, std::size_t dim) { return product * dim; });
}

bool kyIsEmpty(const kyArray_tag* array) noexcept { return kyGetNumberOfElements(array) == 0; }

bool kyIsNumeric(const kyArray_tag* array) noexcept
{
    return array != nullptr && (array->classId == ky::DOUBLE_CLASS || array->classId == ky::INT32_CLASS ||
                                array->classId == ky::LOGICAL_CLASS || array->classId == ky::UINT64_CLASS);
}

const char* ky::builtinClassName(std::int32_t classId) noexcept
{
    switch (classId) {
    case CELL_CLASS: return "cell";
    case STRUCT_CLASS: return "struct";
    case LOGICAL_CLASS: return "logical";
    case CHAR_CLASS: return "char";
    case DOUBLE_CLASS: return "double";
    case INT32_CLASS: return "int32";
    case UINT64_CLASS: return "uint64";
    default: return "";
    }
}

bool kyIsClass(const kyArray_tag* array, const char* name) noexcept
{
    if (array == nullptr || name == nullptr) {
        return false;
    }
    if (array->classId == ky::OBJECT_CLASS) {
        return array->className == name;
    }
    return std::strcmp(ky::builtinClassName(array->classId), name) == 0;
}

char* kyArrayToString_UTF8(const kyArray_tag* array)
{
    if (array == nullptr || array->classId != ky::CHAR_CLASS) {
        return nullptr;
    }
    const std::string narrow = fl::i18n::ustring_to_utf8(array->text);
    auto* block = static_cast<char*>(std::malloc(narrow.size() + 1));
    if (block != nullptr) {
        std::memcpy(block, narrow.c_str(), narrow.size() + 1);
    }
    return block;
}

void kyFree(void* block) noexcept { std::free(block); }

kyArray_tag* omCopyArrayForPropertyContainment(const kyArray_tag* array)
{
    return array ? new kyArray_tag(*array) : nullptr;
}

std::int64_t ky::liveArrays() noexcept { return g_live.load(std::memory_order_relaxed); }

kyArray_tag* kyCreateStructMatrix(std::size_t rows, std::size_t cols, const std::vector<std::string>& fieldNames)
{
    auto* array = new kyArray_tag;
    array->classId = ky::STRUCT_CLASS;
    array->dims = {rows, cols};
    array->fieldNames = fieldNames;
    array->elements.resize(rows * cols * fieldNames.size());
    return array;
}

namespace {

// The slot of a field of one element, or npos.
std::size_t fieldSlot(const kyArray_tag* array, std::size_t index, const char* field) noexcept
{
    if (array == nullptr || field == nullptr || array->classId != ky::STRUCT_CLASS) {
        return std::string::npos;
    }
    const std::size_t count = array->fieldNames.size();
    for (std::size_t f = 0; f < count; ++f) {
        if (array->fieldNames[f] == field) {
            const std::size_t slot = index * count + f;
            return slot < array->elements.size() ? slot : std::string::npos;
        }
    }
    return std::string::npos;
}

} // namespace

bool kySetField(kyArray_tag* array, std::size_t index, const char* field, kyArray_tag* item)
{
    ky::ArrayPtr owned(item);
    const std::size_t slot = fieldSlot(array, index, field);
    if (slot == std::string::npos) {
        return false;
    }
    array->elements[slot].reset(owned.release());
    return true;
}

const kyArray_tag* kyGetField(const kyArray_tag* array, std::size_t index, const char* field) noexcept
{
    const std::size_t slot = fieldSlot(array, index, field);
    return slot == std::string::npos ? nullptr : array->elements[slot].get();
}

std::size_t kyGetNumberOfFields(const kyArray_tag* array) noexcept
{
    return array != nullptr && array->classId == ky::STRUCT_CLASS ? array->fieldNames.size() : 0;
}

const char* kyGetFieldNameByNumber(const kyArray_tag* array, std::size_t number) noexcept
{
    return number < kyGetNumberOfFields(array) ? array->fieldNames[number].c_str() : nullptr;
}
