#include "processor/PluginProcessor.h"
#include "support/BoundedRun.h"
#include "support/WholeStates.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <optional>
#include <thread>

// Hosts should call the state from one thread, but nothing enforces it in a
// release build: two loads at once, or a save beside a load, must each leave
// or write one whole state.

namespace
{
using varntest::WholeState;
using varntest::wholeStateA;
using varntest::wholeStateB;

std::optional<std::int64_t> queuedGrooveBar (const VarnProcessor& processor)
{
    const auto held = processor.queuedAccentRestore();
    if (! held || held->groove.count != 1)
        return std::nullopt;
    return held->groove.bars[0].number;
}

void load (VarnProcessor& processor, const WholeState& state)
{
    processor.setStateInformation (state.blob.getData(), static_cast<int> (state.blob.getSize()));
}

constexpr int rounds = 300;

TEST (ConcurrentStateCalls, TwoLoadsAtOnceLeaveOneOfTheStatesWhole)
{
    VarnProcessor processor;
    int mixed = 0;
    varntest::runBounded (
        [&]
        {
            // Each round both threads load at once; between rounds this thread
            // reads what the processor holds.
            std::barrier roundEdge (3);
            const auto loader = [&] (const WholeState& state)
            {
                for (int round = 0; round < rounds; ++round)
                {
                    roundEdge.arrive_and_wait();
                    load (processor, state);
                    roundEdge.arrive_and_wait();
                }
            };
            std::thread first (loader, std::cref (wholeStateA()));
            std::thread second (loader, std::cref (wholeStateB()));
            for (int round = 0; round < rounds; ++round)
            {
                roundEdge.arrive_and_wait();
                roundEdge.arrive_and_wait();
                const auto whole =
                    varntest::wholeStateOf (varntest::rawValuesOf (processor.getParameterTree()), queuedGrooveBar (processor));
                mixed += whole ? 0 : 1;
            }
            first.join();
            second.join();
        });
    EXPECT_EQ (mixed, 0) << "of " << rounds << " rounds";
}

TEST (ConcurrentStateCalls, ASaveBesideALoadWritesOneOfTheStatesWhole)
{
    VarnProcessor processor;
    load (processor, wholeStateA());
    int mixed = 0;
    int saves = 0;
    varntest::runBounded (
        [&]
        {
            std::atomic<bool> loading { true };
            std::thread loader (
                [&]
                {
                    for (int round = 0; round < rounds; ++round)
                        load (processor, round % 2 == 0 ? wholeStateB() : wholeStateA());
                    loading.store (false);
                });
            // At least a few hundred saves, and saves for as long as the loads run.
            while (loading.load() || saves < rounds)
            {
                juce::MemoryBlock saved;
                processor.getStateInformation (saved);
                mixed += varntest::wholeStateSavedIn (saved.getData(), saved.getSize()) ? 0 : 1;
                ++saves;
            }
            loader.join();
        });
    EXPECT_EQ (mixed, 0) << "of " << saves << " saves";
}

} // namespace
