#pragma once
// The change brackets of one collection, under the names the map tests use.
#include "../collections/bracket_counts.hpp"

namespace maps_fixture {

using Brackets = collections_fixture::BracketCounts;

inline constexpr Brackets kNoBracket = collections_fixture::kNoChange;
inline constexpr Brackets kOneCommitted = collections_fixture::kOneChange;

} // namespace maps_fixture
