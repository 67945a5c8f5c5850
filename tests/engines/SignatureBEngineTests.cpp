// Behaviour the Vocal, Vari-Mu and Upward engines share (ramps, hold, link,
// routing, limits), exercised through the Vari-Mu engine, whose law is the
// simplest to work out by hand.
#include "engines/SteadyRun.h"
#include "engines/VariMuResearch.h"

#include <gtest/gtest.h>

namespace
{
using namespace varncomp;
using namespace varncomp::test;

Parameters fastVariMu()
{
    return lawControls (0.75f, 6.0f, 60.0f, 1.0f, 100.0f);
}

// Vari-Mu at 12 dB over with slope 0.75 and knee 6: 0.75 x 144 / 18.6667.
constexpr double reductionAt12DbOver = -5.785714285714286;

TEST (SignatureBEngine, FirstCallAfterPrepareOrResetStartsAtTheTargets)
{
    VariMuResearch engine;
    engine.prepare (48000.0);
    auto p = fastVariMu();
    p.wetGain = 0.5f;
    p.dryGain = 0.25f;
    p.makeupDb = 3.0f;
    const SteadyInput quiet { 1, { 0.01f } };

    auto run = runSteady (signatureB (engine, p), quiet, 4);
    EXPECT_EQ (run.frames[0].wetGain, 0.5);
    EXPECT_EQ (run.frames[0].dryGain, 0.25);
    EXPECT_EQ (run.frames[0].makeupDb, 3.0);

    engine.reset();
    p.wetGain = 2.0f;
    run = runSteady (signatureB (engine, p), quiet, 4);
    EXPECT_EQ (run.frames[0].wetGain, 2.0);
}

TEST (SignatureBEngine, RampsAreFiveMillisecondsRoundedDownMakeupIncluded)
{
    struct Case
    {
        const char* name;
        double rate;
        int rampSamples; // floor (0.005 x rate)
    };
    const Case cases[] { { "44.1 kHz: 220.5 rounds to 220", 44100.0, 220 }, { "48 kHz", 48000.0, 240 }, { "96 kHz", 96000.0, 480 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VariMuResearch engine;
        engine.prepare (c.rate);
        auto p = fastVariMu();
        const SteadyInput quiet { 1, { 0.001f } };
        runSteady (signatureB (engine, p), quiet, 8);

        p.wetGain = 0.0f;
        p.makeupDb = 6.0f; // the same 5 ms, not the 50 ms of the other engines
        const auto run = runSteady (signatureB (engine, p), quiet, c.rampSamples + 4);
        const auto n = static_cast<size_t> (c.rampSamples);

        EXPECT_NEAR (run.frames[0].wetGain, 1.0 - 1.0 / c.rampSamples, 1e-12);
        EXPECT_NEAR (run.frames[0].makeupDb, 6.0 / c.rampSamples, 1e-12);
        EXPECT_GT (run.frames[n - 2].wetGain, 0.0);
        EXPECT_EQ (run.frames[n - 1].wetGain, 0.0);
        EXPECT_EQ (run.frames[n - 1].makeupDb, 6.0);
    }
}

TEST (SignatureBEngine, ControlsAreLimitedByTheFramesOwnRules)
{
    VariMuResearch engine;
    engine.prepare (48000.0);
    auto p = fastVariMu();
    p.thresholdDb = -80.0f;
    p.slope = 1.0f;
    p.kneeDb = 0.0f;
    p.rangeDb = 100.0f; // the law allows 100, the range ramp stops at 60
    p.dryGain = 20.0f;  // limited to 10
    p.wetGain = 100.0f; // limited to 64
    p.makeupDb = 20.0f; // limited to 12
    const auto run = runSteady (signatureB (engine, p), { 1, { balancedDetectorAmplitude (0.0) } }, 48000);

    // 80 dB over at slope 1 asks for 80 dB; the range floor holds it at 60.
    EXPECT_NEAR (run.frames.back().gainDb[0], -60.0, 1e-9);
    EXPECT_EQ (run.frames.back().dryGain, 10.0);
    EXPECT_EQ (run.frames.back().wetGain, 64.0);
    EXPECT_EQ (run.frames.back().makeupDb, 12.0);
}

TEST (SignatureBEngine, OutputIsWetGainTimesGainChangePlusDry)
{
    VariMuResearch engine;
    engine.prepare (48000.0);
    auto p = fastVariMu();
    p.wetGain = 0.5f;
    p.dryGain = 0.25f;
    p.makeupDb = 6.0f;
    const float a = balancedDetectorAmplitude (-6.0);
    const auto run = runSteady (signatureB (engine, p), { 1, { a } }, 48000);

    // x (10^((g + 6) / 20) x 0.5 + 0.25) with g = -5.785714 dB; 1e-5 relative for the float output.
    const double expected = a * (std::pow (10.0, (reductionAt12DbOver + 6.0) / 20.0) * 0.5 + 0.25);
    EXPECT_NEAR (run.output[0].back(), expected, 1e-5 * expected);
    EXPECT_EQ (run.frames.back().input[0], a);
}

TEST (SignatureBEngine, DetectorRouting)
{
    const float loud = balancedDetectorAmplitude (-6.0);
    const float quiet = balancedDetectorAmplitude (-30.0);
    const float mainSignal = balancedDetectorAmplitude (-40.0);

    struct Case
    {
        const char* name;
        SteadyInput input;
        float link;
        double expectedGain[2];
        double expectedReduction;
    };
    const Case cases[] {
        { "mono main, stereo sidechain: the louder lane",
          { 1, { mainSignal }, 2, { quiet, loud } },
          1.0f,
          { reductionAt12DbOver, 0.0 },
          5.785714 },
        { "mono main, mono sidechain", { 1, { mainSignal }, 1, { loud } }, 1.0f, { reductionAt12DbOver, 0.0 }, 5.785714 },
        { "stereo main, mono sidechain feeds both",
          { 2, { mainSignal, mainSignal }, 1, { loud } },
          0.0f,
          { reductionAt12DbOver, reductionAt12DbOver },
          5.785714 },
        { "stereo unlinked: independent channels", { 2, { loud, quiet } }, 0.0f, { reductionAt12DbOver, 0.0 }, 5.785714 },
        { "stereo unlinked, louder right", { 2, { quiet, loud } }, 0.0f, { 0.0, reductionAt12DbOver }, 5.785714 },
        { "stereo linked: both take the lower gain", { 2, { quiet, loud } }, 1.0f, { reductionAt12DbOver, reductionAt12DbOver }, 5.785714 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        VariMuResearch engine;
        engine.prepare (48000.0);
        auto p = fastVariMu();
        p.stereoLink = c.link;
        const auto run = runSteady (signatureB (engine, p), c.input, 48000);
        ASSERT_FALSE (run.frames.empty());
        // 1e-4 dB: the level reaches the law in single precision.
        EXPECT_NEAR (run.frames.back().gainDb[0], c.expectedGain[0], 1e-4);
        EXPECT_NEAR (run.frames.back().gainDb[1], c.expectedGain[1], 1e-4);
        EXPECT_NEAR (run.reduction.back(), c.expectedReduction, 1e-4);
    }
}

TEST (SignatureBEngine, ReachingFullLinkRestartsTheLinkAndFadesTheGainsTogether)
{
    // Left loud, right silent, linked at 50 %: the right channel is reduced
    // less than the left. At full link the link value drops to 0 and climbs
    // back over m = 240 samples; while it is below 0.5 the right target asks
    // for less than the right gain, so the long hold keeps both gain states
    // still and only the merge weight k / m moves the right output.
    VariMuResearch engine;
    engine.prepare (48000.0);
    auto p = fastVariMu();
    p.attackMs = 0.005f;
    p.holdMs = 500.0f;
    p.stereoLink = 0.5f;
    const SteadyInput input { 2, {}, 2, { balancedDetectorAmplitude (-6.0), 0.0f } };
    const auto steady = runSteady (signatureB (engine, p), input, 48000);
    const double left = steady.frames.back().gainDb[0];
    const double right = steady.frames.back().gainDb[1];
    ASSERT_NEAR (left, reductionAt12DbOver, 1e-4);
    ASSERT_LT (left, right - 1.0);

    p.stereoLink = 1.0f;
    const auto run = runSteady (signatureB (engine, p), input, 600);
    constexpr int m = 240;
    for (int k : { 1, 60, 119 })
    {
        SCOPED_TRACE (k);
        const auto& frame = run.frames[static_cast<size_t> (k - 1)];
        EXPECT_NEAR (frame.gainDb[0], left, 1e-12);
        EXPECT_NEAR (frame.gainDb[1], right + static_cast<double> (k) / m * (left - right), 1e-9);
    }
    // Merged from the end of the ramp on: one state, one hold counter.
    for (size_t i : { size_t { m - 1 }, size_t { 599 } })
    {
        EXPECT_NEAR (run.frames[i].gainDb[0], left, 1e-9);
        EXPECT_EQ (run.frames[i].gainDb[1], run.frames[i].gainDb[0]);
    }
}

TEST (SignatureBEngine, ZeroSamplesDoNothingAndAreAccepted)
{
    VariMuResearch engine;
    engine.prepare (48000.0);
    float sample = 0.5f;
    float* channels[1] { &sample };
    MixFrame frame {};
    frame.wetGain = 7.0;
    EXPECT_TRUE (engine.processImpl<false> (channels, 1, 0, fastVariMu(), nullptr, nullptr, 0, &frame));
    EXPECT_EQ (sample, 0.5f);
    EXPECT_EQ (frame.wetGain, 7.0);
}

} // namespace
