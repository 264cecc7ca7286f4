#include "kobj/property_array_deleter.hpp"
#include "ky/ky_array.hpp"

#include <gtest/gtest.h>

#include <memory>

TEST(HostArray, PropertyCopyIsIndependentAndReleasedByTheDeleter)
{
    const auto before = ky::liveArrays();
    {
        std::unique_ptr<kyArray_tag, kobj::property_array_deleter> source(kyCreateNumericMatrix(1, 2));
        source->cells = {1.5, 2.5};
        std::unique_ptr<const kyArray_tag, kobj::property_array_deleter> copy(
            omCopyArrayForPropertyContainment(source.get()));
        ASSERT_NE(copy.get(), source.get());
        source->cells[0] = 9.0;
        EXPECT_EQ(copy->cells, (std::vector<double>{1.5, 2.5}));
        EXPECT_EQ(copy->dims, (std::vector<std::size_t>{1, 2}));
        EXPECT_EQ(ky::liveArrays(), before + 2);
    }
    EXPECT_EQ(ky::liveArrays(), before);
    EXPECT_EQ(omCopyArrayForPropertyContainment(nullptr), nullptr);
    EXPECT_TRUE(kyIsEmpty(nullptr));
    kobj::property_array_deleter{}(nullptr);
}
