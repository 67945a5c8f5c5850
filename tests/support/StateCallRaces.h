#pragma once

// The two races of state calls a host may start: two loads at once, and a
// save beside a run of loads. Each runs bounded (a deadlock fails the test)
// and counts what was not one whole state.

#include "support/BoundedRun.h"

#include <atomic>
#include <barrier>
#include <functional>
#include <thread>

namespace varntest
{

// `rounds` rounds in which two threads call loadFirst and loadSecond at
// once; after each, `isWhole` looks on the calling side. Returns the rounds
// it found not whole.
inline int roundsNotWholeAfterTwoLoadsAtOnce (int rounds, const std::function<void()>& loadFirst, const std::function<void()>& loadSecond,
                                              const std::function<bool()>& isWhole)
{
    int notWhole = 0;
    runBounded (
        [&]
        {
            std::barrier roundEdge (3);
            const auto loader = [&] (const std::function<void()>& loadOne)
            {
                for (int round = 0; round < rounds; ++round)
                {
                    roundEdge.arrive_and_wait();
                    loadOne();
                    roundEdge.arrive_and_wait();
                }
            };
            std::thread first (loader, std::cref (loadFirst));
            std::thread second (loader, std::cref (loadSecond));
            for (int round = 0; round < rounds; ++round)
            {
                roundEdge.arrive_and_wait();
                roundEdge.arrive_and_wait();
                notWhole += isWhole() ? 0 : 1;
            }
            first.join();
            second.join();
        });
    return notWhole;
}

struct SavesBesideLoads
{
    int saves = 0;
    int notWhole = 0;
};

// One thread loads `rounds` times, alternating loadOne (false, true, ...),
// while the calling side saves for as long as it loads and at least `rounds`
// times; `savedWhole` saves once and says whether that save was whole.
inline SavesBesideLoads savesBesideLoads (int rounds, const std::function<void (bool)>& loadOne, const std::function<bool()>& savedWhole)
{
    SavesBesideLoads counts;
    runBounded (
        [&]
        {
            std::atomic<bool> loading { true };
            std::thread loader (
                [&]
                {
                    for (int round = 0; round < rounds; ++round)
                        loadOne (round % 2 != 0);
                    loading.store (false);
                });
            while (loading.load() || counts.saves < rounds)
            {
                counts.notWhole += savedWhole() ? 0 : 1;
                ++counts.saves;
            }
            loader.join();
        });
    return counts;
}

} // namespace varntest
