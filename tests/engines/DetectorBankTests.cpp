// The shared detector bank changes nothing an engine computes: an engine
// that borrows its chains from the bank gives the very bits, block after
// block, of a twin that steps its detector itself, and ends in the same
// state. Where the engine's state is not the one the bank ran, it must refuse
// to borrow and still give the same bits.

#include "engines/BusResearch.h"
#include "engines/CleanCompressor.h"
#include "engines/DetectorBank.h"
#include "engines/MasteringResearch.h"
#include "engines/OptoCurrent.h"
#include "engines/PumpingResearch.h"
#include "engines/PunchResearch.h"
#include "engines/SmoothResearch.h"

#include "SignatureABench.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
using varncomp::DetectorBank;
using varntest::Signal;

template <typename Engine>
class DetectorBankSharing : public testing::Test
{
};

using SignatureAEngines =
    testing::Types<varncomp::CleanCompressor, varncomp::OptoCurrent, varncomp::SmoothResearch, varncomp::PunchResearch,
                   varncomp::BusResearch, varncomp::MasteringResearch, varncomp::PumpingResearch>;
TYPED_TEST_SUITE (DetectorBankSharing, SignatureAEngines);

struct Routing
{
    std::string name;
    int mainChannels;
    int detectorChannels;
    bool ownSidechain; // false: the detector hears the main input
};

const Routing routings[] = {
    { "mono", 1, 1, false },
    { "stereo", 2, 2, false },
    { "stereo sidechain", 2, 2, true },
    { "mono main, stereo sidechain", 1, 2, true },
};

constexpr int chunkLengths[] = { 1, 7, 256 };

// Bursts, a gap and a quieter tail, different per channel and source.
Signal material (int numSamples, float frequency, float phase)
{
    Signal signal (static_cast<size_t> (numSamples));
    for (int i = 0; i < numSamples; ++i)
    {
        const float envelope = (i / 97) % 3 == 0 ? 0.95f : ((i / 97) % 3 == 1 ? 0.0f : 0.1f);
        signal[static_cast<size_t> (i)] = envelope * std::sin (frequency * static_cast<float> (i) + phase);
    }
    return signal;
}

bool sameBits (double a, double b)
{
    return std::bit_cast<std::uint64_t> (a) == std::bit_cast<std::uint64_t> (b);
}

bool sameBits (float a, float b)
{
    return std::bit_cast<std::uint32_t> (a) == std::bit_cast<std::uint32_t> (b);
}

template <typename Engine>
struct Twin
{
    Engine engine;
    Signal channels[2];
    Signal reduction;

    Twin() { varntest::SignatureACall<Engine>::prepare (engine, 48000.0, 0.5f); }

    void process (const Signal* input, const Routing& routing, const float* const* detector, int offset, int length,
                  const DetectorBank* bank)
    {
        float* pointers[2] {};
        for (int c = 0; c < routing.mainChannels; ++c)
        {
            channels[c].assign (input[c].begin() + offset, input[c].begin() + offset + length);
            pointers[c] = channels[c].data();
        }
        reduction.assign (static_cast<size_t> (length), 0.0f);
        std::vector<varncomp::MixFrame> frames (static_cast<size_t> (length));
        ASSERT_TRUE (varntest::SignatureACall<Engine>::process (engine, pointers, routing.mainChannels, length,
                                                                varntest::controls (-30.0f, 0.8f, 6.0f), reduction.data(), detector,
                                                                frames.data(), frames.size(), routing.detectorChannels, 0.5f, bank));
    }
};

template <typename Engine>
void expectSameBits (const Twin<Engine>& own, const Twin<Engine>& borrowing, const Routing& routing, int offset)
{
    for (int c = 0; c < routing.mainChannels; ++c)
        for (size_t i = 0; i < own.channels[c].size(); ++i)
            ASSERT_TRUE (sameBits (own.channels[c][i], borrowing.channels[c][i]))
                << "channel " << c << " sample " << offset + static_cast<int> (i);
    for (size_t i = 0; i < own.reduction.size(); ++i)
        ASSERT_TRUE (sameBits (own.reduction[i], borrowing.reduction[i])) << "reduction, sample " << offset + static_cast<int> (i);
    for (int d = 0; d < 2; ++d)
    {
        ASSERT_TRUE (sameBits (own.engine.detector.meanSquare[d], borrowing.engine.detector.meanSquare[d])) << "mean square " << d;
        ASSERT_TRUE (sameBits (own.engine.detector.peak[d], borrowing.engine.detector.peak[d])) << "peak " << d;
    }
}

// Runs a twin on its own and a twin lent the bank's chains over the same
// blocks. With a detuned state the borrowing twin and its reference start a
// hair off the state the bank is run from, so the bank must be refused.
template <typename Engine>
void runTwins (const Routing& routing, int length, bool detuned)
{
    constexpr int totalSamples = 600;
    Signal main[2] = { material (totalSamples, 0.031f, 0.0f), material (totalSamples, 0.017f, 1.0f) };
    Signal side[2] = { material (totalSamples, 0.053f, 0.4f), material (totalSamples, 0.011f, 2.0f) };
    const Signal* detectorSource = routing.ownSidechain ? side : main;

    Twin<Engine> own;
    Twin<Engine> borrowing;
    Twin<Engine> lender; // the engine whose state the bank runs from
    if (detuned)
        for (auto* twin : { &own, &borrowing })
        {
            twin->engine.detector.meanSquare[0] = std::nextafter (0.0, 1.0);
            twin->engine.detector.peak[0] = 1e-300;
        }

    DetectorBank bank;
    for (int offset = 0; offset + length <= totalSamples; offset += length)
    {
        SCOPED_TRACE ("block at " + std::to_string (offset));
        const float* detector[2] = { detectorSource[0].data() + offset, detectorSource[1].data() + offset };

        bank.begin (detector, routing.detectorChannels, length);
        lender.engine.enlistDetector (bank, routing.detectorChannels);
        bank.run();

        // A detuned state meets the bank's again once a louder sample has
        // swamped the difference; from then on lending is right.
        const bool lends = borrowing.engine.detector.feed (bank, 0, 0).meanSquare != nullptr;
        if (offset == 0 || ! detuned)
        {
            EXPECT_EQ (lends, ! detuned);
        }

        own.process (main, routing, detector, offset, length, nullptr);
        borrowing.process (main, routing, detector, offset, length, &bank);
        lender.process (main, routing, detector, offset, length, &bank);
        expectSameBits (own, borrowing, routing, offset);
        if (testing::Test::HasFatalFailure())
            return;
        if (length == 1 && offset > 200)
            return; // enough single-sample blocks
    }
}

// Every routing the processor uses, in blocks of one sample, of a few and of
// a whole processor chunk (two engine chunks).
template <typename Engine>
void runEveryCase (bool detuned)
{
    for (const auto& routing : routings)
        for (const int length : chunkLengths)
        {
            SCOPED_TRACE (routing.name + ", blocks of " + std::to_string (length));
            runTwins<Engine> (routing, length, detuned);
            if (testing::Test::HasFatalFailure())
                return;
        }
}

TYPED_TEST (DetectorBankSharing, BorrowedChainsGiveTheOwnBitsAndState)
{
    runEveryCase<TypeParam> (false);
}

TYPED_TEST (DetectorBankSharing, AStateOfItsOwnIsNeverLent)
{
    runEveryCase<TypeParam> (true);
}

} // namespace
