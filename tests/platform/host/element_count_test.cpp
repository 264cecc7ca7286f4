/*
 * Checks how the number of elements follows from an array's dimensions, including dimensions that
 * are filled in on first use. A last test covers text, cells, copies and the balance of live
 * arrays.
 */
#include "ky/ky_array.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ElementCount, IsTheProductOfTheDimensions)
{
    struct Case {
        std::vector<std::size_t> dims;
        std::uint64_t count;
    };
    // No dimensions at all give 1, the empty product, while a single zero makes the whole count 0.
    for (const Case& c : {Case{{0, 3}, 0}, Case{{2, 3}, 6}, Case{{}, 1}, Case{{2, 3, 4}, 24}, Case{{1, 0, 5}, 0}}) {
        kyArray_tag array;
        array.dims = c.dims;
        EXPECT_EQ(kyGetNumberOfElements(&array), c.count) << c.dims.size();
    }
    EXPECT_EQ(kyGetNumberOfElements(nullptr), 0u);
}

TEST(ElementCount, CompletesDimensionsTheHostLeftOpen)
{
    ky::ArrayPtr text(kyCreateString("abc"));
    text->dims.clear();
    // With the flag set, the count comes from the three characters, and the call writes 1 by 3
    // back and clears the flag.
    text->opaqueDims = true;
    EXPECT_EQ(kyGetNumberOfElements(text.get()), 3u);
    EXPECT_EQ(text->dims, (std::vector<std::size_t>{1, 3}));
    EXPECT_FALSE(text->opaqueDims);
}

TEST(HostArrays, TextCellsAndCopiesAreCountedAndIndependent)
{
    const auto before = ky::liveArrays();
    {
        ky::ArrayPtr cells(kyCreateCellMatrix(1, 2));
        EXPECT_TRUE(kySetCell(cells.get(), 0, kyCreateString_UTF16(u"x\u00e9")));
        EXPECT_FALSE(kySetCell(cells.get(), 2, kyCreateString("lost"))) << "out of range: refused and destroyed";
        ky::ArrayPtr copy(omCopyArrayForPropertyContainment(cells.get()));
        // The copy must be deep, so changing the source cell leaves its text alone.
        cells->elements[0]->text = u"changed";
        EXPECT_EQ(copy->elements[0]->text, u"x\u00e9");
        char* narrow = kyArrayToString_UTF8(copy->elements[0].get());
        EXPECT_STREQ(narrow, "x\xc3\xa9");
        kyFree(narrow);
        // A cell array has no text of its own, so the result is null.
        EXPECT_EQ(kyArrayToString_UTF8(cells.get()), nullptr);
        EXPECT_TRUE(kyIsClass(cells.get(), "cell"));
        EXPECT_TRUE(kyIsClass(copy->elements[0].get(), "char"));
    }
    EXPECT_EQ(ky::liveArrays(), before);
}

} // namespace
