#include "sidechain/EqSnapshot.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <thread>
#include <vector>

namespace
{
using varntest::ProcessorHarness;
using Clock = std::chrono::steady_clock;

constexpr double rate = 48000.0;
const auto frequencyIndex = varncomp::eqKeyFrequency (0);

// Processes one block of silence once its time has come, as a host's audio
// callback would: block b starts b block lengths after `start` (at once when
// the test is running late).
void processWhenDue (ProcessorHarness& harness, int blockSize, Clock::time_point start, int b)
{
    const auto due = start + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (b * blockSize / rate));
    std::this_thread::sleep_until (due);
    varntest::processSilence (harness.processor(), blockSize);
}

float rawFrequency (ProcessorHarness& harness)
{
    return harness.processor().getParameterTree().getRawParameterValue ("sc_1_freq")->load();
}

// Band 1 a bell, so that every frequency gives another bank. Returns once
// the worker has published a bank read after this preparation (its gain of
// 6 dB is set only afterwards) and a block has applied it, so every later
// bank carries the current generation. Bounded by ten seconds.
bool prepareWithTheWorkerSettled (ProcessorHarness& harness, int blockSize)
{
    harness.set ("sc_1_shape", 1.0f);
    harness.set ("sc_1_freq", 150.0f);
    harness.prepare (rate, blockSize);
    harness.set ("sc_1_gain", 6.0f);

    const auto& ring = harness.processor().getEqBankRing();
    const auto start = Clock::now();
    for (int b = 0; Clock::now() < start + std::chrono::seconds (10); ++b)
    {
        processWhenDue (harness, blockSize, start, b);
        if (ring.applied && ring.appliedKey[varncomp::eqKeyGain (0)] == 6.0f)
            return true;
    }
    return false;
}

struct BlockRecord
{
    std::uint64_t publishedAfter; // banks the worker had published when the block returned
    int appliedStep;              // the automation step whose value the equaliser runs, -1 for none
};

// Two seconds of `sc_1_freq` moved before every block (2 Hz a block from
// 200 Hz), with the real worker, at the pace of a realtime host.
void expectTheEqualiserFollowsAutomation (int blockSize)
{
    SCOPED_TRACE (std::to_string (blockSize) + "-sample blocks");
    ProcessorHarness harness;
    ASSERT_TRUE (prepareWithTheWorkerSettled (harness, blockSize)) << "the worker never delivered its first bank";
    const auto& ring = harness.processor().getEqBankRing();
    const auto publishedBefore = ring.publishedCount();

    const int steps = static_cast<int> (2.0 * rate) / blockSize;
    std::map<float, int> stepOfValue;
    std::vector<BlockRecord> blocks;
    const auto start = Clock::now();
    for (int b = 0; b < steps; ++b)
    {
        harness.set ("sc_1_freq", 200.0f + 2.0f * static_cast<float> (b));
        stepOfValue.emplace (rawFrequency (harness), b);
        processWhenDue (harness, blockSize, start, b);
        const auto found = stepOfValue.find (ring.appliedKey[frequencyIndex]);
        blocks.push_back ({ ring.publishedCount(), found != stepOfValue.end() ? found->second : -1 });
    }
    const auto publishedDuring = ring.publishedCount() - publishedBefore;

    // Bank k is designed from values the worker reads after it published
    // bank k - 1, that is after the last block that returned before that
    // publish had set its value: first(k - 1) - 1, with first(i) the first
    // block after which i banks were out. Block b takes the newest bank,
    // at least bank published(b - 1), so it runs a step no older than that:
    // one worker pass plus one block, on the worker's own timeline.
    const auto firstBlockWith = [&] (std::uint64_t count)
    {
        if (count <= publishedBefore)
            return 0;
        for (int b = 0; b < steps; ++b)
            if (blocks[static_cast<size_t> (b)].publishedAfter >= count)
                return b;
        return steps;
    };
    int appliedChanges = 0;
    int largestLag = 0;
    for (int b = 1; b < steps; ++b)
    {
        const auto& block = blocks[static_cast<size_t> (b)];
        const auto seen = blocks[static_cast<size_t> (b - 1)].publishedAfter;
        appliedChanges += block.appliedStep != blocks[static_cast<size_t> (b - 1)].appliedStep ? 1 : 0;
        if (seen <= publishedBefore + 1)
            continue;
        const int oldestReadable = firstBlockWith (seen - 1) - 1;
        EXPECT_GE (block.appliedStep, oldestReadable) << "block " << b;
        largestLag = std::max (largestLag, b - block.appliedStep);
    }
    EXPECT_GT (publishedDuring, 0u);
    EXPECT_GE (appliedChanges, static_cast<int> (publishedDuring / 2)) << publishedDuring << " banks published";
    std::cout << "[ figures  ] " << blockSize << "-sample blocks: " << publishedDuring << " banks published, " << appliedChanges
              << " applied, largest lag " << largestLag << " blocks\n";

    // Once the automation rests, the equaliser lands on its last value exactly.
    const float last = rawFrequency (harness);
    const auto settleStart = Clock::now();
    for (int b = 0; ring.appliedKey[frequencyIndex] != last && Clock::now() < settleStart + std::chrono::seconds (10); ++b)
        processWhenDue (harness, blockSize, settleStart, b);
    EXPECT_EQ (ring.appliedKey[frequencyIndex], last);
}

TEST (EqAutomation, TheDetectorEqualiserFollowsPerBlockAutomationInRealtime)
{
    for (const int blockSize : { 128, 512 })
        expectTheEqualiserFollowsAutomation (blockSize);
}

} // namespace
