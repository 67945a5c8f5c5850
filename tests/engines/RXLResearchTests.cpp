/*
 * Tests RXLResearch, which can both cut and boost. It checks its time-to-coefficient table at
 * three rates and its static target curve directly. Steady runs through runSteady check that
 * processWithMixFrames settles on that curve, with its frames, action output and reduction
 * agreeing. Further runs check the return to 0 dB before a change of direction, unlinked stereo
 * reporting, ramp lengths, output values beyond the float range, and which argument combinations
 * processWithMixFrames accepts. Every case prepares a fresh engine or continues one engine across
 * runSteady calls in order.
 */
#include "engines/RXLCoefficientTable.h"
#include "engines/RXLResearch.h"
#include "engines/SteadyRun.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace varncomp;
using namespace varncomp::test;

// Most cases run at 48 kHz; the ramp test prepares at 44.1 kHz instead.
constexpr double rate = 48000.0;

// Adapts the engine to the per-block callback runSteady calls. The frame capacity passed is the
// block's own sample count. The engine is captured by reference and params by value, so a changed
// p needs a new adapter, as the tests make.
auto rxl (RXLResearch& engine, const Parameters& params, float* actionOut = nullptr)
{
    return [&engine, params, actionOut] (float* const* channels, int numChannels, int numSamples, const float* const* sidechain,
                                         int sidechainChannels, MixFrame* frames, float* reduction)
    {
        return engine.processWithMixFrames (channels, numChannels, numSamples, params, reduction, actionOut, sidechain, frames,
                                            static_cast<size_t> (numSamples), sidechainChannels);
    };
}

// The expected values below are worked out for the threshold of -18 dB these controls give, for
// example 0 action at -18 and a 6 dB cut at -6 with slope 0.5.
Parameters rxlDefaults (float slope = 0.5f, float kneeDb = 0.0f, float rangeDb = 60.0f)
{
    return lawControls (slope, kneeDb, rangeDb, 1.0f, 5.0f);
}

TEST (RXLCoefficientTable, CoversFiveMicrosecondsToTenSecondsInSeconds)
{
    struct Case
    {
        const char* name;
        double timeMs;
        double expectedTauSeconds;
        double tolerance; // interpolation between entries 1.0036 apart in time
    };
    // Below-table times (zero, negative, NaN) map to entry 0, which is 5 µs, and times of 10 s or
    // more map to entry 4096. 250 ms sits at ln(0.25 / 0.000005) / ln(2e6) x 4096 ≈ 3054.58,
    // between two entries, so that case exercises the interpolation.
    const Case cases[] {
        { "below the table: entry 0", 0.001, 0.000005, 1e-12 },
        { "zero: entry 0", 0.0, 0.000005, 1e-12 },
        { "negative: entry 0", -3.0, 0.000005, 1e-12 },
        { "NaN: entry 0", std::numeric_limits<double>::quiet_NaN(), 0.000005, 1e-12 },
        { "1 ms", 1.0, 0.001, 1e-7 },
        { "100 ms", 100.0, 0.1, 1e-7 },
        { "250 ms, position 3054.58", 250.0, 0.25, 1e-7 },
        { "10 s: entry 4096", 10000.0, 10.000000000000009, 1e-15 },
        { "longer than 10 s: entry 4096", 1.0e6, 10.000000000000009, 1e-15 },
    };

    // The expectation is recomputed per rate as exp(-1 / (tau x rate)): the table is indexed by
    // milliseconds but yields per-sample coefficients for the rate it was filled with.
    for (double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        RXLCoefficientTable table;
        table.fill (sampleRate);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (std::string (c.name) + " at " + std::to_string (sampleRate));
            EXPECT_NEAR (table.coefficientFor (c.timeMs), std::exp (-1.0 / (c.expectedTauSeconds * sampleRate)), c.tolerance);
        }
    }
}

TEST (RXLResearch, TargetActionCurve)
{
    struct Case
    {
        const char* name;
        float levelDb;
        float peakDb;
        Parameters params;
        float expected;
    };
    const auto knee12 = rxlDefaults (0.5f, 12.0f);
    // The sign of the expected action tells a boost (positive) from a cut (negative).
    const Case cases[] {
        { "at the threshold", -18.0f, -18.0f, rxlDefaults(), 0.0f },
        // over 12: -0.5 x 12
        { "cut above", -6.0f, -6.0f, rxlDefaults(), -6.0f },
        // over -22: 0.5 x 22, headroom 22
        { "boost below", -40.0f, -40.0f, rxlDefaults(), 11.0f },
        // boost 11 capped at threshold - peak = -18 - -25 = 7
        { "boost capped by the held peak", -40.0f, -25.0f, rxlDefaults(), 7.0f },
        { "no boost with the peak above the threshold", -40.0f, -10.0f, rxlDefaults(), 0.0f },
        // over -67: 33.5, faded by smoothstep (5 / 12) = 0.376157
        { "boost fading in", -85.0f, -85.0f, rxlDefaults(), 12.601273f },
        { "no boost below -90 dBFS", -95.0f, -95.0f, rxlDefaults(), 0.0f },
        // knee 12, over 3 (inside): 3 x 3 / 12 = 0.75, times -0.5
        { "knee 12, 3 dB over", -15.0f, -15.0f, knee12, -0.375f },
        // knee 12, over 10 (beyond): 10 - 3 = 7, times -0.5
        { "knee 12, 10 dB over", -8.0f, -8.0f, knee12, -3.5f },
        // knee 12, over -3: -0.75, so a boost of 0.375 within 3 dB of headroom
        { "knee 12, 3 dB under", -21.0f, -21.0f, knee12, 0.375f },
        { "range 5 caps the cut", 0.0f, 0.0f, rxlDefaults (0.5f, 0.0f, 5.0f), -5.0f },
        { "range 5 caps the boost", -40.0f, -40.0f, rxlDefaults (0.5f, 0.0f, 5.0f), 5.0f },
        { "slope 0: no action", -6.0f, -6.0f, rxlDefaults (0.0f), 0.0f },
        { "slope 0 below: no action", -40.0f, -40.0f, rxlDefaults (0.0f), 0.0f },
        // non-finite level: -240, far below; the fade is 0
        { "NaN level", std::numeric_limits<float>::quiet_NaN(), -40.0f, rxlDefaults(), 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // 1e-5 dB: single-precision result.
        EXPECT_NEAR (RXLResearch::targetActionDb (c.levelDb, c.peakDb, c.params), c.expected, 1e-5f);
    }
}

TEST (RXLResearch, SteadyActionCutsAboveAndBoostsBelow)
{
    // With a DC input and no sidechain the held main peak reads the detector
    // level, so a boost can reach at most threshold - level.
    const SteadyLevelCase cases[] {
        { "12 dB over", -6.0, rxlDefaults(), -6.0 },
        { "22 dB under", -40.0, rxlDefaults(), 11.0 },
        // slope 1 asks for 12 dB, exactly the headroom
        { "12 dB under at full slope", -30.0, rxlDefaults (1.0f), 12.0 },
        { "faded boost", -85.0, rxlDefaults(), 12.601273 },
        { "below -90 dBFS", -95.0, rxlDefaults(), 0.0 },
        { "range 5 caps the cut", 0.0, rxlDefaults (0.5f, 0.0f, 5.0f), -5.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RXLResearch engine;
        engine.prepare (rate);
        // One second of action output. The lambda advances done by each block's length, so
        // consecutive blocks write their action values end to end.
        std::vector<float> action (48000);
        const auto run = runSteady (
            [&engine, &c, &action, done = 0] (float* const* channels, int numChannels, int numSamples, const float* const* sidechain,
                                              int sidechainChannels, MixFrame* frames, float* reduction) mutable
            {
                const bool ok = engine.processWithMixFrames (channels, numChannels, numSamples, c.params, reduction, action.data() + done,
                                                             sidechain, frames, static_cast<size_t> (numSamples), sidechainChannels);
                done += numSamples;
                return ok;
            },
            { 1, { balancedDetectorAmplitude (c.levelDb) } }, 48000);
        ASSERT_FALSE (run.frames.empty());
        // 1e-4 dB: the level reaches the curve in single precision.
        EXPECT_NEAR (run.frames.back().gainDb[0], c.expectedGainDb, 1e-4);
        EXPECT_NEAR (action.back(), c.expectedGainDb, 1e-4);
        EXPECT_NEAR (run.reduction.back(), std::max (0.0, -c.expectedGainDb), 1e-4);
    }
}

TEST (RXLResearch, ChangeOfDirectionReleasesToZeroFirst)
{
    // The main signal stays quiet (held peak -60 dBFS, 42 dB of headroom); the
    // sidechain first asks for an 11 dB boost, then for a cut.
    RXLResearch engine;
    engine.prepare (rate);
    auto p = rxlDefaults();
    // A 1 ms release gives a per-sample factor of exp(-1 / 48) at 48 kHz.
    p.releaseMs = 1.0f;
    const float quietMain = balancedDetectorAmplitude (-60.0);
    // The sidechain at -40 dB asks for an 11 dB boost. The main peak at -60 dB leaves 42 dB of
    // headroom, so the boost is not capped.
    const auto steady = runSteady (rxl (engine, p), { 1, { quietMain }, 1, { balancedDetectorAmplitude (-40.0) } }, 48000);
    ASSERT_NEAR (steady.frames.back().gainDb[0], 11.0, 1e-4);

    const auto run = runSteady (rxl (engine, p), { 1, { quietMain }, 1, { balancedDetectorAmplitude (-6.0) } }, 1024);
    const auto gain = [&run] (size_t i) { return run.frames[i].gainDb[0]; };

    // The boost decays with the 1 ms release towards 0, not towards the cut:
    // each step multiplies by exp (-1 / 48) (1e-7: table interpolation).
    EXPECT_NEAR (gain (0) / steady.frames.back().gainDb[0], std::exp (-1.0 / 48.0), 1e-7);
    // Samples 99 and 100 are still in the release, so one step later gives the same factor.
    EXPECT_NEAR (gain (100) / gain (99), std::exp (-1.0 / 48.0), 1e-7);
    // 11 x exp (-k / 48) < 0.0001 first at k = ceil (48 ln 110000) = ceil (557.195) = 558: snapped to 0.
    EXPECT_GT (gain (556), 0.0);
    EXPECT_LT (gain (556), 0.0001 / std::exp (-1.0 / 48.0));
    // gain (i) is the state after i + 1 steps, so gain (557) is step 558, the first below the
    // snapping limit.
    EXPECT_EQ (gain (557), 0.0);
    // Then the cut attacks.
    EXPECT_LT (gain (558), 0.0);
    // By the end of 1024 samples the cut has settled near its 6 dB target.
    EXPECT_NEAR (run.frames.back().gainDb[0], -6.0, 0.05);
}

TEST (RXLResearch, UnlinkedStereoReportsTheLargerAction)
{
    struct Case
    {
        const char* name;
        float leftLevel, rightLevel;
        double expectedGain[2];
        double expectedReduction;
    };
    const Case cases[] {
        // left 12 dB over: cut 6; right 22 dB under: boost 11, the larger, so no reduction is reported
        { "boost is larger", -6.0f, -40.0f, { -6.0, 11.0 }, 0.0 },
        // right 8 dB under: boost 4, smaller than the 6 dB cut
        { "cut is larger", -6.0f, -26.0f, { -6.0, 4.0 }, 6.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RXLResearch engine;
        engine.prepare (rate);
        auto p = rxlDefaults();
        // With link 0 each channel follows its own level, so one channel can cut while the other
        // boosts.
        p.stereoLink = 0.0f;
        const auto run = runSteady (rxl (engine, p),
                                    { 2, { balancedDetectorAmplitude (c.leftLevel), balancedDetectorAmplitude (c.rightLevel) } }, 48000);
        ASSERT_FALSE (run.frames.empty());
        EXPECT_NEAR (run.frames.back().gainDb[0], c.expectedGain[0], 1e-4);
        EXPECT_NEAR (run.frames.back().gainDb[1], c.expectedGain[1], 1e-4);
        // The reported reduction follows whichever action is larger in size. When that is a boost,
        // 0 is reported.
        EXPECT_NEAR (run.reduction.back(), c.expectedReduction, 1e-4);
    }
}

TEST (RXLResearch, RampsRoundUpAndMakeupTakesFiftyMilliseconds)
{
    RXLResearch engine;
    // At 44.1 kHz, 5 ms and 50 ms come to 220.5 and 2205 samples, which tests the rounding.
    engine.prepare (44100.0);
    auto p = rxlDefaults();
    p.wetGain = 0.5f;
    const SteadyInput quiet { 1, { 0.001f } };
    const auto first = runSteady (rxl (engine, p), quiet, 4);
    EXPECT_EQ (first.frames[0].wetGain, 0.5); // no ramp from 0 after prepare

    p.wetGain = 0.0f;
    p.makeupDb = 6.0f;
    // frames[i] describes sample i + 1. Make-up climbs 6 / 2205 dB per sample and reaches 6 dB at
    // frame 2204, while the wet gain falls to 0 at frame 220.
    const auto run = runSteady (rxl (engine, p), quiet, 2300);
    // 5 ms at 44.1 kHz is 220.5 samples, rounded up to 221; make-up 2205 samples.
    EXPECT_GT (run.frames[219].wetGain, 0.0);
    EXPECT_EQ (run.frames[220].wetGain, 0.0);
    EXPECT_NEAR (run.frames[0].makeupDb, 6.0 / 2205.0, 1e-12);
    EXPECT_LT (run.frames[2203].makeupDb, 6.0);
    EXPECT_EQ (run.frames[2204].makeupDb, 6.0);
}

TEST (RXLResearch, OutputBeyondTheFloatRangeIsWrittenAsZero)
{
    RXLResearch engine;
    engine.prepare (rate);
    auto p = rxlDefaults (0.0f);
    // 4 x the largest float overflows the float range. With slope 0 the only gain is the wet gain.
    p.wetGain = 4.0f;
    const float huge = std::numeric_limits<float>::max();
    float left[2] { huge, 0.25f };
    float right[2] { -huge, std::numeric_limits<float>::infinity() };
    float* channels[2] { left, right };
    // Null reduction, action, sidechain and frames with zero capacity are accepted.
    ASSERT_TRUE (engine.processWithMixFrames (channels, 2, 2, p, nullptr, nullptr, nullptr, nullptr, 0, 0));
    EXPECT_EQ (left[0], 0.0f);
    EXPECT_EQ (right[0], 0.0f);
    EXPECT_FLOAT_EQ (left[1], 1.0f); // 0.25 x 4, slope 0
    EXPECT_EQ (right[1], 0.0f);      // non-finite input counts as 0
}

TEST (RXLResearch, ArgumentChecksOfSignatureA)
{
    struct Case
    {
        const char* name;
        int numChannels;
        int numSamples;
        int sidechainChannels;
        bool withSidechain;
        size_t frameCapacity;
        bool accepted;
    };
    // Rejected cases: zero samples, frame capacity below the sample count, and fewer sidechain
    // channels than main channels. A sidechain count of 0 falls back to the main count.
    const Case cases[] {
        { "zero samples", 1, 0, 0, false, 8, false },
        { "frames one short", 1, 8, 0, false, 7, false },
        { "stereo main, mono sidechain", 2, 8, 1, true, 8, false },
        { "mono main, stereo sidechain", 1, 8, 2, true, 8, true },
        { "stereo main, stereo sidechain", 2, 8, 2, true, 8, true },
        { "sidechain count 0 means the main count", 2, 8, 0, true, 8, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RXLResearch engine;
        engine.prepare (rate);
        float left[8] {}, right[8] {};
        std::fill_n (left, 8, 0.5f);
        std::fill_n (right, 8, 0.5f);
        const float sidechainSamples[8] {};
        float* channels[2] { left, right };
        const float* sidechain[2] { sidechainSamples, sidechainSamples };
        MixFrame frames[8] {};
        EXPECT_EQ (engine.processWithMixFrames (channels, c.numChannels, c.numSamples, rxlDefaults(), nullptr, nullptr,
                                                c.withSidechain ? sidechain : nullptr, frames, c.frameCapacity, c.sidechainChannels),
                   c.accepted);
        // A rejected call leaves the audio unchanged at 0.5 and the value-initialised frames at 0.
        if (! c.accepted)
        {
            EXPECT_EQ (left[0], 0.5f);
            EXPECT_EQ (frames[0].wetGain, 0.0);
        }
    }
}

} // namespace
