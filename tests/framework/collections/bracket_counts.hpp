#pragma once
// What the stand-in's recorder saw of one collection's change brackets: opened, committed,
// abandoned, and the modifying() notices. Shared by the tests of every collection kind.
#include "qf0/collections/abstract_owned_collection.hpp"
#include "qf0/observe/recorder.hpp"

#include <cstddef>
#include <ostream>

namespace collections_fixture {

struct BracketCounts {
    std::size_t opened = 0;
    std::size_t committed = 0;
    std::size_t abandoned = 0;
    std::size_t modifying = 0;

    // The counts of the events the recorder filed under `collection`.
    static BracketCounts of(const qf::zero::observe::Recorder& recorder, const void* collection)
    {
        using qf::zero::observe::EventKind;
        return {recorder.count(EventKind::BracketOpened, collection), recorder.count(EventKind::BracketCommitted, collection),
                recorder.count(EventKind::BracketAbandoned, collection), recorder.count(EventKind::Modifying, collection)};
    }
    friend bool operator==(const BracketCounts&, const BracketCounts&) = default;
};

inline BracketCounts bracketsOf(qf::zero::observe::ScopedRecorder& rec,
                                const qf::zero::AbstractOwnedCollection* subject)
{
    return BracketCounts::of(*rec, subject);
}

inline std::ostream& operator<<(std::ostream& out, const BracketCounts& c)
{
    return out << "{opened " << c.opened << ", committed " << c.committed << ", abandoned " << c.abandoned
               << ", modifying " << c.modifying << "}";
}

inline constexpr BracketCounts kNoChange{0, 0, 0, 0};
inline constexpr BracketCounts kOneChange{1, 1, 0, 1};
// Announced, not bracketed: the raw clear.
inline constexpr BracketCounts kAnnouncedOnly{0, 0, 0, 1};

} // namespace collections_fixture
