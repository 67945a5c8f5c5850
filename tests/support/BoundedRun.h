#pragma once

// Runs threaded test work on a thread of its own and waits for it a bounded
// time: a deadlock fails the test and ends the run instead of hanging it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <utility>

namespace varntest
{

template <typename Work>
void runBounded (Work&& work, std::chrono::seconds limit = std::chrono::seconds (300))
{
    auto done = std::async (std::launch::async, std::forward<Work> (work));
    if (done.wait_for (limit) != std::future_status::ready)
    {
        ADD_FAILURE() << "the threads deadlocked";
        std::abort();
    }
    done.get();
}

} // namespace varntest
