#include "accent/AccentStateCodec.h"
#include "support/GrooveRecords.h"
#include "support/ProcessorHarness.h"
#include "support/ScriptedPlayHead.h"
#include "support/StateDocuments.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <thread>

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

struct SaveMoment
{
    const char* name;
    // Brings the processor to the moment and returns the saved state.
    std::function<juce::MemoryBlock (VarnProcessor&)> saveAt;
    GrooveMemory::Snapshot expected;
};

juce::MemoryBlock saveNow (VarnProcessor& processor)
{
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    return saved;
}

TEST (HeldGrooveSave, EverySaveWritesTheGrooveALoadWouldGiveNow)
{
    // Groove 12 (two bars) is the one loaded last; groove 30 (one bar) an
    // older one that was applied and published before it.
    const auto loaded = varntest::heldGrooveState (12, 2);
    const auto older = varntest::heldGrooveState (30, 1);
    const auto twoBars = varntest::heldGroove (12, 2);

    const SaveMoment moments[] {
        { "fresh instance, never activated",
          [&] (VarnProcessor& p)
          {
              load (p, loaded);
              return saveNow (p);
          },
          twoBars },
        { "activated, no block yet",
          [&] (VarnProcessor& p)
          {
              p.prepareToPlay (48000.0, 512);
              load (p, loaded);
              return saveNow (p);
          },
          twoBars },
        { "activated, holding another groove",
          [&] (VarnProcessor& p)
          {
              p.prepareToPlay (48000.0, 512);
              load (p, older);
              varntest::processSilence (p, 64);
              load (p, loaded);
              return saveNow (p);
          },
          twoBars },
        { "inside the block that applies the restore",
          [&] (VarnProcessor& p)
          {
              p.prepareToPlay (48000.0, 512);
              load (p, older);
              varntest::processSilence (p, 64);
              load (p, loaded);
              SavingPlayHead playHead (p);
              p.setPlayHead (&playHead);
              varntest::processSilence (p, 64);
              p.setPlayHead (nullptr);
              return playHead.saved;
          },
          twoBars },
        { "after the block that applied and published it",
          [&] (VarnProcessor& p)
          {
              p.prepareToPlay (48000.0, 512);
              load (p, loaded);
              varntest::processSilence (p, 64);
              return saveNow (p);
          },
          twoBars },
        { "right after Forget",
          [&] (VarnProcessor& p)
          {
              p.prepareToPlay (48000.0, 512);
              load (p, loaded);
              varntest::processSilence (p, 64);
              p.requestAccentForget();
              return saveNow (p);
          },
          {} },
        { "Forget, then a load, before any block (the block restores, then forgets)",
          [&] (VarnProcessor& p)
          {
              p.prepareToPlay (48000.0, 512);
              p.requestAccentForget();
              load (p, loaded);
              return saveNow (p);
          },
          {} },
    };

    for (const auto& moment : moments)
    {
        SCOPED_TRACE (moment.name);
        VarnProcessor processor;
        const auto groove = savedGroove (moment.saveAt (processor));
        ASSERT_TRUE (groove.has_value());
        varntest::expectSameGroove (moment.expected, *groove);

        // What the save wrote is what the groove memory holds once the next
        // block has run.
        varntest::processSilence (processor, 64);
        varntest::expectSameGroove (moment.expected, processor.readAccentSnapshot().groove);
    }
}

TEST (HeldGrooveSave, SavesFromAnotherThreadNeverWriteAGrooveOlderThanTheLastLoad)
{
    // Load k holds one bar numbered k. Blocks apply the loads and publish
    // while a host thread saves and an editor thread keeps taking the display
    // snapshot (so that some publishes find the lock busy).
    constexpr int loads = 1500;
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
    const bool finished = audio.wait_for (std::chrono::seconds (120)) == std::future_status::ready;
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
