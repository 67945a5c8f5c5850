/*
 * Moves the sidechain EQ settings from the parameters into the EQ bank. readEqSnapshot copies six
 * raw values per band into one snapshot. takeOverEqBank passes that snapshot to handOverEqBank,
 * with a flag that says whether the bank is designed on the calling thread. Otherwise EqWorker's
 * thread polls the ring's request and publishes a rebuilt bank when the values changed.
 */
#include "processor/PluginProcessor.h"

#include "sidechain/EqBankBuilder.h"
#include "sidechain/EqBankHandOver.h"

namespace
{
// The worker's pause between polls; JUCE's wait() can end sooner when the thread is notified.
constexpr int workerPollMs = 20;
} // namespace

varncomp::EqSnapshot VarnProcessor::readEqSnapshot() const noexcept
{
    using namespace varncomp;
    EqSnapshot values {};
    for (int b = 0; b < param::numBands; ++b)
    {
        const auto band = static_cast<std::size_t> (b);
        values[eqKeyLegacyShape (band)] = rawValue (param::bandShape (b));
        values[eqKeyFrequency (band)] = rawValue (param::bandFreq (b));
        values[eqKeyGain (band)] = rawValue (param::bandGain (b));
        values[eqKeyQ (band)] = rawValue (param::bandQ (b));
        values[eqKeyExtendedShape (band)] = rawValue (param::bandShapeExt (b));
        values[eqKeySlope (band)] = rawValue (param::bandSlope (b));
    }
    return values;
}

void VarnProcessor::takeOverEqBank() noexcept
{
    // The bank is designed on the calling thread when rendering offline or when the worker thread
    // is not running.
    const bool designHere = isNonRealtime() || ! eqWorkerRunning.load (std::memory_order_relaxed);
    varncomp::handOverEqBank (eqBankRing, sidechainEQ, readEqSnapshot(), designHere);
}

VarnProcessor::EqWorker::EqWorker (VarnProcessor& ownerToUse) : juce::Thread ("VarnComp EQ preparation"), owner (ownerToUse) {}

VarnProcessor::EqWorker::~EqWorker() = default;

void VarnProcessor::EqWorker::run()
{
    // One builder lives for the thread's whole run, so publishIfChanged can compare each snapshot
    // with the last one it saw.
    varncomp::EqBankBuilder builder;
    while (! threadShouldExit())
    {
        // Values are read after the counters, so a rebuild request is never taken as served by older values.
        const auto request = owner.eqBankRing.readRequest();
        builder.publishIfChanged (owner.eqBankRing, request, owner.readEqSnapshot());
        wait (workerPollMs);
    }
}
