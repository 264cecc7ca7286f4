#pragma once
// Calls an accessor from several threads released at the same moment, so that their first
// calls race, and answers the address each call returned.
#include <latch>
#include <thread>
#include <vector>

namespace query_fixture {

template <class Call>
std::vector<const void*> concurrentFirstCalls(int threads, Call call)
{
    std::vector<const void*> seen(threads, nullptr);
    std::latch start(threads);
    std::vector<std::thread> callers;
    for (int i = 0; i < threads; ++i) {
        callers.emplace_back([&, i] {
            start.arrive_and_wait();
            seen[i] = &call();
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    return seen;
}

} // namespace query_fixture
