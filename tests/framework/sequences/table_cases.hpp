#pragma once
// Helpers of the tables of cases: each case has a `name`, which names and prints it.
#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace seqfix {

// Names the cases of a table by their `name` field.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

// A table's case prints as its name; each table brings this in with a using-declaration.
template <class Case>
    requires requires(const Case& c) {
        { c.name } -> std::convertible_to<const char*>;
    }
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace seqfix
