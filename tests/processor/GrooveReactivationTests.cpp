/*
 * Tests that a held groove in the accent memory survives a second prepare at any rate and block
 * size while Hold is on, is dropped when Hold is off, and gives way to a state loaded just before
 * that prepare. Each table row builds a fresh harness and gets a two-bar groove by restoring a
 * state or by playing it in. It then sets Hold, may queue a load, and prepares again. The groove
 * is checked three times: right after the prepare, after one silent block, and in a saved state.
 */
#include "accent/AccentStateCodec.h"
#include "support/GroovePlayer.h"
#include "support/GrooveRecords.h"
#include "support/ProcessorHarness.h"
#include "support/StateDocuments.h"

#include <gtest/gtest.h>

namespace
{
using varncomp::accent::GrooveMemory;

enum class Source
{
    restored, // loaded with a state before the first activation
    learned,  // played in two bars of 4/4 after it
};

// Chooses the expected groove: the groove from before the second activation, the queued one-bar
// groove 40, or an empty Snapshot for forgotten.
enum class Outcome
{
    kept,
    forgotten,
    queuedWins, // a state loaded just before the second activation
};

struct Reactivation
{
    const char* name;
    Source source;
    bool holdAtSecondActivation;
    double rate;
    int blockSize;
    Outcome outcome;
};

void load (VarnProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

// Saves the state, parses it as XML and counts the AccentMemoryState children that decode.
// `groove` receives the last decoded one, and is left untouched when the count is 0.
int heldElementsSaved (VarnProcessor& processor, GrooveMemory::Snapshot& groove)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    int count = 0;
    for (const auto* child : xml->getChildIterator())
    {
        varncomp::accent::HeldAccentState held;
        if (child->getTagName() == "AccentMemoryState" && varncomp::accent::AccentStateCodec::decode (*child, held))
        {
            groove = held.groove;
            ++count;
        }
    }
    return count;
}

TEST (GrooveReactivation, AHeldGrooveSurvivesEveryActivationAndIsForgottenWithoutHold)
{
    const Reactivation rows[] {
        { "restored, held, same rate and block size", Source::restored, true, 48000.0, 512, Outcome::kept },
        { "restored, held, 44.1 kHz in blocks of 128", Source::restored, true, 44100.0, 128, Outcome::kept },
        { "learned, held, same rate and block size", Source::learned, true, 48000.0, 512, Outcome::kept },
        { "learned, held, 96 kHz in blocks of 64", Source::learned, true, 96000.0, 64, Outcome::kept },
        { "restored, Hold switched off", Source::restored, false, 48000.0, 512, Outcome::forgotten },
        { "learned, Hold off", Source::learned, false, 44100.0, 256, Outcome::forgotten },
        { "learned, held, a restore queued", Source::learned, true, 48000.0, 512, Outcome::queuedWins },
        { "restored, held, a restore queued at another rate", Source::restored, true, 88200.0, 1024, Outcome::queuedWins },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        varntest::ProcessorHarness harness;
        auto& processor = harness.processor();

        GrooveMemory::Snapshot before;
        if (row.source == Source::restored)
        {
            // The state is loaded before any prepare, so the first activation is what applies it.
            load (processor, varntest::heldGrooveState (12, 2));
            harness.prepare (48000.0, 512);
            before = varntest::heldGroove (12, 2);
        }
        else
        {
            harness.prepare (varntest::grooveRate, 512);
            varntest::playGroove (processor, { 4, 4 }, 2);
            before = processor.readAccentSnapshot().groove;
        }
        // Both sources must reach the same point: two bars held before Hold is set and the
        // processor is re-prepared.
        ASSERT_EQ (processor.readAccentSnapshot().groove.count, 2) << "the groove is there before the second activation";

        harness.set ("accent_hold", row.holdAtSecondActivation ? 1.0f : 0.0f);
        // The load comes after Hold is set and before the prepare, so the prepare finds it still
        // queued.
        if (row.outcome == Outcome::queuedWins)
            load (processor, varntest::heldGrooveState (40, 1));
        harness.prepare (row.rate, row.blockSize);

        // Default-constructed for forgotten, so the groove must be empty.
        GrooveMemory::Snapshot expected;
        if (row.outcome == Outcome::kept)
            expected = before;
        else if (row.outcome == Outcome::queuedWins)
            expected = varntest::heldGroove (40, 1);
        varntest::expectSameGroove (expected, processor.readAccentSnapshot().groove);

        // The first block must not bring back, replace or lose what the prepare left.
        varntest::processSilence (processor, row.blockSize);
        varntest::expectSameGroove (expected, processor.readAccentSnapshot().groove);

        GrooveMemory::Snapshot saved;
        const int elements = heldElementsSaved (processor, saved);
        // With Hold off, no held element is written, even for a groove the processor no longer
        // holds.
        EXPECT_EQ (elements, row.holdAtSecondActivation ? 1 : 0);
        if (elements == 1)
            varntest::expectSameGroove (expected, saved);
    }
}

} // namespace
