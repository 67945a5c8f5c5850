#include "processor/PluginProcessor.h"
#include "support/StateCallRaces.h"
#include "support/WholeStates.h"

#include <gtest/gtest.h>

#include <optional>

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
    const auto mixed = varntest::roundsNotWholeAfterTwoLoadsAtOnce (
        rounds, [&] { load (processor, wholeStateA()); }, [&] { load (processor, wholeStateB()); },
        [&]
        { return varntest::wholeStateOf (varntest::rawValuesOf (processor.getParameterTree()), queuedGrooveBar (processor)).has_value(); });
    EXPECT_EQ (mixed, 0) << "of " << rounds << " rounds";
}

TEST (ConcurrentStateCalls, ASaveBesideALoadWritesOneOfTheStatesWhole)
{
    VarnProcessor processor;
    load (processor, wholeStateA());
    const auto counts = varntest::savesBesideLoads (
        rounds, [&] (bool second) { load (processor, second ? wholeStateA() : wholeStateB()); },
        [&]
        {
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            return varntest::wholeStateSavedIn (saved.getData(), saved.getSize()).has_value();
        });
    EXPECT_EQ (counts.notWhole, 0) << "of " << counts.saves << " saves";
}

} // namespace
