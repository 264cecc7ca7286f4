/*
 * Filters the recorded events by kind, and in one overload also by subject, without changing the
 * log.
 */
#include "qf0/observe/recorder.hpp"

#include <algorithm>

namespace qf::zero::observe {

Recorder* detail::g_recorder = nullptr;

std::size_t Recorder::count(EventKind kind) const
{
    return static_cast<std::size_t>(
        std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.kind == kind; }));
}

std::size_t Recorder::count(EventKind kind, const void* subject) const
{
    return static_cast<std::size_t>(std::count_if(
        events.begin(), events.end(), [&](const Event& e) { return e.kind == kind && e.subject == subject; }));
}

std::vector<Event> Recorder::of(EventKind kind) const
{
    std::vector<Event> out;
    // The copies keep the order of recording and stay usable after the recorder's own list is
    // cleared.
    std::copy_if(events.begin(), events.end(), std::back_inserter(out), [&](const Event& e) { return e.kind == kind; });
    return out;
}

} // namespace qf::zero::observe
