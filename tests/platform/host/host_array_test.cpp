/*
 * Exercises creating, filling, reading and copying host arrays. The first two tests bracket their
 * work with the count of live arrays, so a leaked copy, replaced field value or refused item shows
 * up as a count that does not return to its start. The others cover numbers: a uint64 array keeps
 * a double cell and an exact integer word for an element, and reads have to reconcile the two,
 * while int32 results are checked through the double cell.
 */
#include "kobj/property_array_deleter.hpp"
#include "ky/ky_array.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

TEST(HostArray, PropertyCopyIsIndependentAndReleasedByTheDeleter)
{
    // The count is compared with this starting value and not with zero, so arrays held elsewhere
    // in the process do not matter.
    const auto before = ky::liveArrays();
    {
        std::unique_ptr<kyArray_tag, kobj::property_array_deleter> source(kyCreateNumericMatrix(1, 2));
        source->cells = {1.5, 2.5};
        std::unique_ptr<const kyArray_tag, kobj::property_array_deleter> copy(
            omCopyArrayForPropertyContainment(source.get()));
        ASSERT_NE(copy.get(), source.get());
        // Written after the copy was taken: a copy that shared its cells with the source would now
        // read 9.0 in front.
        source->cells[0] = 9.0;
        EXPECT_EQ(copy->cells, (std::vector<double>{1.5, 2.5}));
        EXPECT_EQ(copy->dims, (std::vector<std::size_t>{1, 2}));
        EXPECT_EQ(ky::liveArrays(), before + 2);
    }
    EXPECT_EQ(ky::liveArrays(), before);
    // Null is a valid input throughout: its copy is null, it counts as empty, and the deleter
    // accepts it.
    EXPECT_EQ(omCopyArrayForPropertyContainment(nullptr), nullptr);
    EXPECT_TRUE(kyIsEmpty(nullptr));
    kobj::property_array_deleter{}(nullptr);
}

TEST(HostArray, AStructKeepsOneValuePerFieldAndElementAndRefusesWhatItHasNoPlaceFor)
{
    const auto before = ky::liveArrays();
    {
        ky::ArrayPtr record(kyCreateStructMatrix(1, 2, {"period", "name"}));
        EXPECT_TRUE(kyIsClass(record.get(), "struct"));
        EXPECT_EQ(kyGetNumberOfElements(record.get()), 2u);
        EXPECT_EQ(kyGetNumberOfFields(record.get()), 2u);
        EXPECT_STREQ(kyGetFieldNameByNumber(record.get(), 1), "name");
        EXPECT_EQ(kyGetFieldNameByNumber(record.get(), 2), nullptr);
        // The array takes over the item passed in, whether or not it can store it, so the caller
        // must not release it. Element indexes start at zero, so this fills the second of the two
        // elements and leaves "period" of the first one null.
        EXPECT_TRUE(kySetField(record.get(), 1, "period", kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, 0.5)));
        EXPECT_EQ(kyGetField(record.get(), 0, "period"), nullptr);
        EXPECT_EQ(kyGetField(record.get(), 1, "period")->cells.at(0), 0.5);
        // No such field, no such element, no struct: the item is destroyed, nothing stored.
        EXPECT_FALSE(kySetField(record.get(), 0, "offset", kyCreateString("x")));
        // Index 2 is one past the end of a 1 by 2 struct.
        EXPECT_FALSE(kySetField(record.get(), 2, "period", kyCreateString("x")));
        ky::ArrayPtr number(kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, 1));
        EXPECT_FALSE(kySetField(number.get(), 0, "period", kyCreateString("x")));
        EXPECT_EQ(kyGetField(number.get(), 0, "period"), nullptr);
        EXPECT_EQ(kyGetNumberOfFields(number.get()), 0u);
        const ky::ArrayPtr copy(new kyArray_tag(*record));
        // Replacing the value has to destroy the old one in the record, yet the copy must still
        // read 0.5, so copying a struct copies its field values too.
        kySetField(record.get(), 1, "period", kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, 2));
        EXPECT_EQ(kyGetField(copy.get(), 1, "period")->cells.at(0), 0.5);
    }
    EXPECT_EQ(ky::liveArrays(), before);
}

TEST(HostArray, AUint64CellIsKeptExactlyThroughCopiesUntilItsDoubleIsWrittenOver)
{
    const std::uint64_t odd = 18446744073709551615u; // no double holds it
    ky::ArrayPtr array(kyCreateNumericMatrix(1, 2, ky::UINT64_CLASS, 0));
    ASSERT_TRUE(kySetUint64(array.get(), 1, odd));
    // The array has cells 0 and 1, so index 2 is refused.
    EXPECT_FALSE(kySetUint64(array.get(), 2, odd));
    const ky::ArrayPtr copy(omCopyArrayForPropertyContainment(array.get()));
    EXPECT_EQ(kyGetUint64(copy.get(), 1), odd);
    const ky::ArrayPtr element(kyCopyNumericElement(copy.get(), 1));
    EXPECT_EQ(kyGetUint64(element.get(), 0), odd);
    EXPECT_EQ(kyCopyNumericElement(copy.get(), 2), nullptr);

    // Code that writes the double alone is read by its double, not by the stale word.
    array->cells[1] = 7;
    EXPECT_EQ(kyGetUint64(array.get(), 1), 7u);
    ky::ArrayPtr doubles(kyCreateNumericMatrix(1, 1));
    // Only the class decides here: cell 0 exists, but a double array has no word to keep the
    // integer in.
    EXPECT_FALSE(kySetUint64(doubles.get(), 0, odd));
}

TEST(HostArray, AUint64ArrayHoldsWhatTheHostMakesOfANumberAndNothingElse)
{
    const std::uint64_t largest = 18446744073709551615u;
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double number;
        std::uint64_t held;
    };
    // Halves round away from zero (0.5 gives 1, 2.5 gives 3), negatives and NaN give 0, and
    // anything from 2^64 up is held at the largest value. The last case is the largest double
    // below 2^64, 2^64 - 2048, which must come through unclamped.
    for (const Case& c : {Case{42, 42}, Case{0.5, 1}, Case{2.5, 3}, Case{0.49, 0}, Case{-1, 0}, Case{std::nan(""), 0},
                          Case{-infinity, 0}, Case{1e30, largest}, Case{std::ldexp(1.0, 64), largest}, Case{infinity, largest},
                          Case{std::ldexp(1.0, 64) - std::ldexp(1.0, 11), 18446744073709549568u}}) {
        const ky::ArrayPtr array(kyCreateNumericScalar(ky::UINT64_CLASS, 0, c.number));
        EXPECT_EQ(kyGetUint64(array.get(), 0), c.held) << c.number;
        // The cell holds the converted number, not the one passed in. For the largest value the
        // cast rounds up to 2^64, so the cell alone cannot give the exact integer back.
        EXPECT_EQ(array->cells.at(0), static_cast<double>(c.held)) << c.number;
    }
    const ky::ArrayPtr zeros(kyCreateNumericMatrix(2, 1, ky::UINT64_CLASS, 0));
    EXPECT_EQ(zeros->words, (std::vector<std::uint64_t>{0, 0}));
    // A read past the end answers 0, which a caller cannot tell from a stored zero.
    EXPECT_EQ(kyGetUint64(zeros.get(), 2), 0u) << "no such cell";
}

TEST(HostArray, AnInt32ArrayHoldsWhatTheHostMakesOfANumberAndNothingElse)
{
    const double largest = std::numeric_limits<std::int32_t>::max();
    const double smallest = std::numeric_limits<std::int32_t>::min();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double number;
        double held;
    };
    // Rounding is away from zero on both sides, so -2.5 gives -3. Values outside the range stop at
    // the nearer limit: 3e9 gives 2147483647 and -1e300 gives -2147483648. NaN gives 0.
    for (const Case& c : {Case{42, 42}, Case{-7, -7}, Case{0.5, 1}, Case{2.5, 3}, Case{-2.5, -3}, Case{0.49, 0},
                          Case{std::nan(""), 0}, Case{largest, largest}, Case{largest + 0.4, largest}, Case{3e9, largest},
                          Case{infinity, largest}, Case{smallest, smallest}, Case{-1e300, smallest}, Case{-infinity, smallest}}) {
        const ky::ArrayPtr array(kyCreateNumericScalar(ky::INT32_CLASS, 0, c.number));
        EXPECT_EQ(array->cells.at(0), c.held) << c.number;
        const ky::ArrayPtr element(kyCopyNumericElement(array.get(), 0));
        EXPECT_EQ(element->cells.at(0), c.held) << c.number;
    }
    // Classes that hold any double keep it as given.
    const ky::ArrayPtr real(kyCreateNumericScalar(ky::DOUBLE_CLASS, 0, 2.5));
    EXPECT_EQ(real->cells.at(0), 2.5);
}

TEST(HostArray, ACellWrittenOverWithWhatNoUint64IsIsReadAsTheHostConvertsItAndCopiedAsItIs)
{
    // Four ways for a double to be no uint64: not a number, negative, too large and fractional.
    for (const double cell : {std::nan(""), -1.0, 1e30, 0.5}) {
        ky::ArrayPtr array(kyCreateUint64Scalar(5));
        // Only the double changes; the word still says 5, so a read that trusted the word would
        // return 5 in place of the converted cell.
        array->cells[0] = cell;
        const ky::ArrayPtr converted(kyCreateNumericScalar(ky::UINT64_CLASS, 0, cell));
        EXPECT_EQ(kyGetUint64(array.get(), 0), kyGetUint64(converted.get(), 0)) << cell;
        // The element keeps the cell, so whoever checks the array's cell can check the element's.
        const ky::ArrayPtr element(kyCopyNumericElement(array.get(), 0));
        // NaN compares unequal to itself, so it is matched by kind and only the other cells by
        // value.
        EXPECT_EQ(std::isnan(element->cells.at(0)), std::isnan(cell));
        if (!std::isnan(cell)) {
            EXPECT_EQ(element->cells.at(0), cell);
        }
    }
}
