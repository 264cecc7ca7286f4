#pragma once
// The order of a query table's members: each member as its address and the property handle
// it carries, compared with the handles a table is meant to hold, in that order.
#include "qf0/meta/property.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace model_test {

struct HeldMember {
    const void* address;
    qf::zero::meta::Property property;
};

template <class... M>
std::vector<HeldMember> held(const M&... m)
{
    return {HeldMember{&m, m.getProperty()}...};
}

inline void expectOrder(const std::vector<HeldMember>& got, const std::vector<qf::zero::meta::Property>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].property, expected[i]) << "member " << i;
        if (i > 0) {
            EXPECT_LT(got[i - 1].address, got[i].address) << "member " << i;
        }
    }
}

} // namespace model_test
