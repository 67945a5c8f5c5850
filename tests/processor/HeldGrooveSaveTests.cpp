#include "accent/AccentStateCodec.h"
#include "support/GrooveRecords.h"
#include "support/ProcessorHarness.h"
#include "support/ScriptedPlayHead.h"
#include "support/StateDocuments.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <vector>

namespace
{
using varncomp::accent::GrooveMemory;

void load (VarnProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

// The groove a saved state holds, or nothing when it has no held element
// that decodes.
std::optional<GrooveMemory::Snapshot> savedGroove (const juce::MemoryBlock& saved)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    if (xml == nullptr)
        return std::nullopt;
    for (const auto* child : xml->getChildIterator())
    {
        varncomp::accent::HeldAccentState held;
        if (child->getTagName() == "AccentMemoryState" && varncomp::accent::AccentStateCodec::decode (*child, held))
            return held.groove;
    }
    return std::nullopt;
}

std::optional<GrooveMemory::Snapshot> savedGroove (VarnProcessor& processor)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    return savedGroove (saved);
}

// A host transport that saves the plug-in's state when the block asks for
// the position: after the block has applied a queued restore and before it
// publishes the display snapshot.
class SavingPlayHead : public varntest::ScriptedPlayHead
{
public:
    explicit SavingPlayHead (VarnProcessor& processorToSave) : processor (processorToSave) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        processor.getStateInformation (saved);
        return ScriptedPlayHead::getPosition();
    }

    mutable juce::MemoryBlock saved;

private:
    VarnProcessor& processor;
};

// What happens to a processor before the save, in order.
enum class Step
{
    activate,
    loadOlder, // a state holding groove 30 (one bar)
    load,      // a state holding groove 12 (two bars), the last one loaded
    block,
    forget,
};

struct SaveMoment
{
    const char* name;
    std::vector<Step> steps;
    bool savedInsideTheNextBlock; // by the play head, after the restore and before the publish
    bool holdsTheLoadedGroove;    // else no bars
};

void take (VarnProcessor& processor, Step step)
{
    switch (step)
    {
        case Step::activate:
            processor.prepareToPlay (48000.0, 512);
            break;
        case Step::loadOlder:
            load (processor, varntest::heldGrooveState (30, 1));
            break;
        case Step::load:
            load (processor, varntest::heldGrooveState (12, 2));
            break;
        case Step::block:
            varntest::processSilence (processor, 64);
            break;
        case Step::forget:
            processor.requestAccentForget();
            break;
    }
}

juce::MemoryBlock saveAt (VarnProcessor& processor, const SaveMoment& moment)
{
    for (const auto step : moment.steps)
        take (processor, step);

    if (! moment.savedInsideTheNextBlock)
    {
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        return saved;
    }
    SavingPlayHead playHead (processor);
    processor.setPlayHead (&playHead);
    varntest::processSilence (processor, 64);
    processor.setPlayHead (nullptr);
    return playHead.saved;
}

TEST (HeldGrooveSave, EverySaveWritesTheGrooveALoadWouldGiveNow)
{
    using enum Step;
    const SaveMoment moments[] {
        { "fresh instance, never activated", { load }, false, true },
        { "activated, no block yet", { activate, load }, false, true },
        { "activated, holding another groove", { activate, loadOlder, block, load }, false, true },
        { "inside the block that applies the restore", { activate, loadOlder, block, load }, true, true },
        { "after the block that applied and published it", { activate, load, block }, false, true },
        { "right after Forget", { activate, load, block, forget }, false, false },
        { "Forget, then a load, before any block (the block restores, then forgets)", { activate, forget, load }, false, false },
    };

    for (const auto& moment : moments)
    {
        SCOPED_TRACE (moment.name);
        VarnProcessor processor;
        const auto groove = savedGroove (saveAt (processor, moment));
        ASSERT_TRUE (groove.has_value());
        const auto expected = moment.holdsTheLoadedGroove ? varntest::heldGroove (12, 2) : GrooveMemory::Snapshot {};
        varntest::expectSameGroove (expected, *groove);

        // What the save wrote is what the groove memory holds once the next
        // block has run.
        varntest::processSilence (processor, 64);
        varntest::expectSameGroove (expected, processor.readAccentSnapshot().groove);
    }
}

TEST (HeldGrooveSave, SavesFromAnotherThreadNeverWriteAGrooveOlderThanTheLastLoad)
{
    // Load k holds one bar numbered k. Blocks apply the loads and publish
    // while a host thread saves and an editor thread keeps taking the display
    // snapshot (so that some publishes find the lock busy).
    constexpr int loads = 600;
    VarnProcessor processor;
    processor.prepareToPlay (48000.0, 64);

    std::atomic<std::int64_t> lastLoaded { 0 }; // loads that have returned
    std::atomic<std::int64_t> loadsBegun { 0 }; // loads that may have queued their groove
    std::atomic<bool> running { true };
    std::atomic<int> saves { 0 };
    std::atomic<int> violations { 0 };

    std::thread saver (
        [&]
        {
            while (running.load())
            {
                const auto before = lastLoaded.load();
                juce::MemoryBlock saved;
                processor.getStateInformation (saved);
                const auto after = loadsBegun.load();
                const auto groove = savedGroove (saved);
                const bool fine =
                    before == 0 || (groove && groove->count == 1 && groove->bars[0].number >= before && groove->bars[0].number <= after);
                violations += fine ? 0 : 1;
                ++saves;
            }
        });
    std::thread editor (
        [&]
        {
            varncomp::accent::VisualSnapshot copy;
            while (running.load())
                processor.copyAccentSnapshot (copy);
        });

    // Bounded: a deadlock fails the test instead of hanging it.
    auto audio = std::async (std::launch::async,
                             [&]
                             {
                                 for (std::int64_t k = 1; k <= loads; ++k)
                                 {
                                     loadsBegun.store (k);
                                     load (processor, varntest::heldGrooveState (k, 1));
                                     lastLoaded.store (k);
                                     varntest::processSilence (processor, 64);
                                 }
                             });
    const bool finished = audio.wait_for (std::chrono::seconds (300)) == std::future_status::ready;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (finished && saves.load() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    running.store (false);
    if (! finished)
    {
        ADD_FAILURE() << "the blocks and the saves deadlocked";
        std::abort();
    }
    saver.join();
    editor.join();

    EXPECT_EQ (violations.load(), 0) << "of " << saves.load() << " saves";
    EXPECT_GT (saves.load(), 0);
    varntest::expectSameGroove (varntest::heldGroove (loads, 1), *savedGroove (processor));
}

} // namespace
