#pragma once
// What the change bracket of one collection recorded: brackets opened, committed and
// abandoned, and modifications announced.
#include "qf0/observe/recorder.hpp"

#include <ostream>

namespace maps_fixture {

struct Brackets {
    std::size_t opened = 0;
    std::size_t committed = 0;
    std::size_t abandoned = 0;
    std::size_t modifying = 0;

    static Brackets of(const qf::zero::observe::Recorder& recorder, const void* collection)
    {
        using qf::zero::observe::EventKind;
        return {recorder.count(EventKind::BracketOpened, collection), recorder.count(EventKind::BracketCommitted, collection),
                recorder.count(EventKind::BracketAbandoned, collection), recorder.count(EventKind::Modifying, collection)};
    }
    bool operator==(const Brackets&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Brackets& b)
    {
        return os << "{opened " << b.opened << ", committed " << b.committed << ", abandoned " << b.abandoned
                  << ", modifying " << b.modifying << "}";
    }
};

inline constexpr Brackets kNoBracket{0, 0, 0, 0};
inline constexpr Brackets kOneCommitted{1, 1, 0, 1};

} // namespace maps_fixture
