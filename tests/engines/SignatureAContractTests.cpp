// What every signature-A engine promises, whatever its detector and release:
// silence stays silent, any control values are accepted, unusable calls are
// refused without touching anything, and full-scale input stays finite. Add
// an engine by adding it to SignatureAEngines.

#include "engines/BusResearch.h"
#include "engines/CleanCompressor.h"
#include "engines/MasteringResearch.h"
#include "engines/OptoCurrent.h"
#include "engines/PumpingResearch.h"
#include "engines/PunchResearch.h"
#include "engines/SmoothResearch.h"

#include "SignatureABench.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using varncomp::MixFrame;
using varncomp::Parameters;
using varntest::Signal;

// Each rate gets its own freshly prepared bench in the loops below.
constexpr double contractRates[] = { 44100.0, 48000.0, 96000.0 };

// Every TYPED_TEST runs once for each engine in SignatureAEngines, and Bench reaches that engine
// through its SignatureACall specialisation.
template <typename Engine>
class SignatureAContract : public testing::Test
{
protected:
    using Bench = varntest::SignatureABench<Engine>;
};

using SignatureAEngines =
    testing::Types<varncomp::CleanCompressor, varncomp::OptoCurrent, varncomp::SmoothResearch, varncomp::PunchResearch,
                   varncomp::BusResearch, varncomp::MasteringResearch, varncomp::PumpingResearch>;
TYPED_TEST_SUITE (SignatureAContract, SignatureAEngines);

// A signal with a bit of everything: a loud burst, a quiet tail.
Signal testSignal (int numSamples, float phaseShift)
{
    Signal signal (static_cast<size_t> (numSamples));
    for (int i = 0; i < numSamples; ++i)
    {
        // The first half is a 0.9 burst and the second a 0.05 tail. The sine advances 0.05 rad per
        // sample, and phaseShift sets the two channels apart.
        const float envelope = i < numSamples / 2 ? 0.9f : 0.05f;
        signal[static_cast<size_t> (i)] = envelope * std::sin (0.05f * static_cast<float> (i) + phaseShift);
    }
    return signal;
}

Parameters heavyCompression()
{
    Parameters params;
    // These values hold the gain far down on any signal above -60 dB, and the 0.005 ms attack and
    // release make its changes almost instant.
    params.thresholdDb = -60.0f;
    params.slope = 1.0f;
    params.kneeDb = 0.0f;
    params.rangeDb = 120.0f;
    params.attackMs = 0.005f;
    params.releaseMs = 0.005f;
    return params;
}

Parameters filledWith (float value)
{
    // Aggregate initialisation fills the eleven float fields of Parameters in declaration order
    // with the same value.
    return { value, value, value, value, value, value, value, value, value, value, value };
}

TYPED_TEST (SignatureAContract, SilenceGivesSilenceAndNoReduction)
{
    for (const double rate : contractRates)
    {
        // Every rate is run with both the default controls and heavy compression.
        for (const auto& params : { Parameters {}, heavyCompression() })
        {
            SCOPED_TRACE (rate);
            typename TestFixture::Bench bench (rate);
            // This is 0.1 s of silence (4410, 4800 or 9600 samples); run takes the vectors by
            // value, so the same one can feed both channels.
            const auto silence = varntest::constantSignal (static_cast<int> (rate / 10), 0.0f);
            ASSERT_TRUE (bench.run (params, silence, silence));

            for (size_t i = 0; i < silence.size(); ++i)
            {
                ASSERT_EQ (bench.output[0][i], 0.0f) << i;
                ASSERT_EQ (bench.output[1][i], 0.0f) << i;
                // The bench fills reduction with -1 beforehand, so a sample the engine never
                // writes fails here just as a nonzero reduction would.
                ASSERT_EQ (bench.reduction[i], 0.0f) << i;
                ASSERT_EQ (bench.frames[i].gainDb[0], 0.0) << i;
                ASSERT_EQ (bench.frames[i].gainDb[1], 0.0) << i;
            }
        }
    }
}

TYPED_TEST (SignatureAContract, NonFiniteControlsMeanNoCompressionAndUnityWet)
{
    // Non-finite slope is 0, wet 1, dry 0, make-up 0: the output is the input.
    const float nonFinite[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity() };
    for (const double rate : contractRates)
    {
        for (const float value : nonFinite)
        {
            // Every field of the controls is set to the same non-finite value.
            SCOPED_TRACE (std::to_string (rate) + " " + std::to_string (value));
            typename TestFixture::Bench bench (rate);
            const auto left = testSignal (4096, 0.0f);
            const auto right = testSignal (4096, 1.0f);
            ASSERT_TRUE (bench.run (filledWith (value), left, right));
            // Whole channels are compared for exact equality, not within a tolerance.
            EXPECT_EQ (bench.output[0], left);
            EXPECT_EQ (bench.output[1], right);
            EXPECT_EQ (bench.reduction, varntest::constantSignal (4096, 0.0f));
            EXPECT_EQ (bench.frames[100].wetGain, 1.0);
            EXPECT_EQ (bench.frames[100].dryGain, 0.0);
            EXPECT_EQ (bench.frames[100].makeupDb, 0.0);
        }
    }
}

TYPED_TEST (SignatureAContract, FullScaleInputStaysFinite)
{
    Parameters loudest = heavyCompression();
    // Wet and dry at 64 each plus +12 dB of make-up push the output as high as it can go. extreme
    // and lowest fill every field with ±FLT_MAX.
    loudest.wetGain = 64.0f;
    loudest.dryGain = 64.0f;
    loudest.makeupDb = 12.0f;
    loudest.holdMs = 500.0f;
    Parameters extreme = filledWith (std::numeric_limits<float>::max());
    Parameters lowest = filledWith (-std::numeric_limits<float>::max());

    for (const double rate : contractRates)
    {
        for (const auto& params : { loudest, extreme, lowest, Parameters {} })
        {
            SCOPED_TRACE (rate);
            typename TestFixture::Bench bench (rate);
            const int length = static_cast<int> (rate / 4);
            // Left alternates ±1 and right is a constant -1, for a quarter second at each rate.
            ASSERT_TRUE (bench.run (params, varntest::alternatingSignal (length, 1.0f), varntest::constantSignal (length, -1.0f)));
            for (size_t i = 0; i < bench.reduction.size(); ++i)
            {
                ASSERT_TRUE (std::isfinite (bench.output[0][i])) << i;
                ASSERT_TRUE (std::isfinite (bench.output[1][i])) << i;
                // Reduction must also be finite and never negative.
                ASSERT_TRUE (std::isfinite (bench.reduction[i]) && bench.reduction[i] >= 0.0f) << i;
            }
        }
    }
}

TYPED_TEST (SignatureAContract, NonFiniteSamplesComeOutAsZero)
{
    typename TestFixture::Bench bench (48000.0);
    Signal left = testSignal (64, 0.0f);
    Signal right = testSignal (64, 1.0f);
    // Only one sample per channel is non-finite, so its neighbours show whether the engine's state
    // stayed finite afterwards.
    left[10] = std::numeric_limits<float>::quiet_NaN();
    right[20] = std::numeric_limits<float>::infinity();
    ASSERT_TRUE (bench.run (Parameters {}, left, right));
    EXPECT_EQ (bench.output[0][10], 0.0f);
    EXPECT_EQ (bench.output[1][20], 0.0f);
    // The frame records the sanitised value, 0, as its input rather than the NaN.
    EXPECT_EQ (bench.frames[10].input[0], 0.0f);
    for (size_t i = 0; i < 64; ++i)
        ASSERT_TRUE (std::isfinite (bench.output[0][i]) && std::isfinite (bench.output[1][i])) << i;
}

// One unusable call: which argument is wrong, starting from a valid stereo
// call of 32 samples with a stereo sidechain.
struct BadCall
{
    // Every default describes a valid call, and each entry in badCalls changes one thing; -1 in
    // the null-channel fields means no pointer is nulled.
    std::string name;
    int numChannels = 2;
    int numSamples = 32;
    bool nullChannelArray = false;
    int nullChannel = -1;
    bool withSidechain = true;
    int sidechainChannels = 2;
    int nullSidechainChannel = -1;
    int missingFrames = 0;
};

const std::vector<BadCall>& badCalls()
{
    // Designated initialisers must follow the order of the member declarations. A static table is
    // built once and shared by every engine type.
    static const std::vector<BadCall> calls {
        { .name = "no samples", .numSamples = 0 },
        { .name = "negative samples", .numSamples = -4 },
        { .name = "null channel array", .nullChannelArray = true },
        { .name = "no channels", .numChannels = 0 },
        { .name = "three channels", .numChannels = 3 },
        { .name = "null first channel", .nullChannel = 0 },
        { .name = "null second channel", .nullChannel = 1 },
        { .name = "frames one short", .missingFrames = 1 },
        { .name = "stereo main with mono sidechain", .sidechainChannels = 1 },
        { .name = "three sidechain channels", .sidechainChannels = 3 },
        { .name = "negative sidechain count", .sidechainChannels = -1 },
        { .name = "stereo sidechain missing its second", .nullSidechainChannel = 1 },
        { .name = "mono main, stereo sidechain missing its second", .numChannels = 1, .nullSidechainChannel = 1 },
        { .name = "mono main, stereo sidechain count without sidechain", .numChannels = 1, .withSidechain = false },
    };
    return calls;
}

struct CallBuffers
{
    // Both channels and both sidechain channels are deterministic, so two CallBuffers built
    // separately compare equal.
    Signal channels[2] { testSignal (32, 0.0f), testSignal (32, 1.0f) };
    Signal sidechain[2] { testSignal (32, 2.0f), testSignal (32, 3.0f) };
    // Frames and reduction hold the sentinel 7 in every field, so any write by a refused call
    // shows up in operator==.
    std::vector<MixFrame> frames = std::vector<MixFrame> (32, MixFrame { { 7.0f, 7.0f }, { 7.0, 7.0 }, 7.0, 7.0, 7.0 });
    Signal reduction = varntest::constantSignal (32, 7.0f);

    bool operator== (const CallBuffers& other) const
    {
        const auto sameFrame = [] (const MixFrame& a, const MixFrame& b)
        {
            return a.input[0] == b.input[0] && a.input[1] == b.input[1] && a.gainDb[0] == b.gainDb[0] && a.gainDb[1] == b.gainDb[1] &&
                   a.wetGain == b.wetGain && a.dryGain == b.dryGain && a.makeupDb == b.makeupDb;
        };
        // std::equal walks other.frames from its start; both sides always hold 32 frames.
        return channels[0] == other.channels[0] && channels[1] == other.channels[1] && reduction == other.reduction &&
               std::equal (frames.begin(), frames.end(), other.frames.begin(), sameFrame);
    }
};

template <typename Engine>
bool callWith (Engine& engine, CallBuffers& buffers, const BadCall& call)
{
    float* channels[2] = { buffers.channels[0].data(), buffers.channels[1].data() };
    const float* sidechain[2] = { buffers.sidechain[0].data(), buffers.sidechain[1].data() };
    if (call.nullChannel >= 0)
        channels[call.nullChannel] = nullptr;
    if (call.nullSidechainChannel >= 0)
        sidechain[call.nullSidechainChannel] = nullptr;

    // Capacity is the sample count minus missingFrames, floored at 0. Negative counts then give 0
    // rather than wrapping when cast to unsigned: -4 gives 0, and "frames one short" gives 31.
    const auto capacity = static_cast<unsigned long> (std::max (0, call.numSamples - call.missingFrames));
    // Only the Clean engine uses the research amount of 1.0; the other specialisation ignores it.
    return varntest::SignatureACall<Engine>::process (
        engine, call.nullChannelArray ? nullptr : channels, call.numChannels, call.numSamples, heavyCompression(), buffers.reduction.data(),
        call.withSidechain ? sidechain : nullptr, buffers.frames.data(), capacity, call.sidechainChannels, 1.0f);
}

TYPED_TEST (SignatureAContract, UnusableCallsAreRefusedWithoutTouchingAnything)
{
    // A call with every BadCall default is valid.
    const BadCall valid { .name = "valid" };
    for (const auto& call : badCalls())
    {
        SCOPED_TRACE (call.name);
        typename TestFixture::Bench refused (48000.0);
        // Both benches are prepared the same way; only refused sees the bad call.
        typename TestFixture::Bench untouched (48000.0);

        CallBuffers buffers;
        EXPECT_FALSE (callWith (refused.engine, buffers, call));
        // The buffers must still equal a freshly built set: no channel, frame or reduction value
        // was written.
        EXPECT_TRUE (buffers == CallBuffers {});

        // The engine state did not move either: the next call behaves as on
        // an engine that never saw the refused one.
        CallBuffers afterRefusal;
        CallBuffers fresh;
        ASSERT_TRUE (callWith (refused.engine, afterRefusal, valid));
        ASSERT_TRUE (callWith (untouched.engine, fresh, valid));
        // Matching outputs show that the refused call left no engine state behind.
        EXPECT_TRUE (afterRefusal == fresh);
    }
}

TYPED_TEST (SignatureAContract, AcceptsEveryMainAndSidechainPairingTheProcessorUses)
{
    // These calls reuse BadCall for valid pairings. The last one keeps the sidechain pointers but
    // passes a count of 0.
    const BadCall pairings[] = {
        { .name = "stereo main, stereo sidechain" },
        { .name = "stereo main, own detector", .withSidechain = false, .sidechainChannels = 0 },
        { .name = "mono main, own detector", .numChannels = 1, .withSidechain = false, .sidechainChannels = 0 },
        { .name = "mono main, mono sidechain", .numChannels = 1, .sidechainChannels = 1 },
        { .name = "mono main, stereo sidechain", .numChannels = 1 },
        { .name = "sidechain count 0 means the main count", .sidechainChannels = 0 },
    };
    for (const auto& call : pairings)
    {
        SCOPED_TRACE (call.name);
        typename TestFixture::Bench bench (48000.0);
        CallBuffers buffers;
        // The test checks only that the call is accepted, not what it outputs.
        EXPECT_TRUE (callWith (bench.engine, buffers, call));
    }
}

} // namespace
