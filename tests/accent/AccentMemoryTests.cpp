/*
 * Tests how AccentMemory::prepare and setLiveControls turn a sample rate, a Config and raw
 * parameter values into working settings. prepare sets the clock and detector rate, falling back
 * to 48 kHz when the rate is not finite and positive, and takes the look-ahead delay from the
 * Config or derives it from the rate. setLiveControls rounds, clamps and defaults memory bars,
 * surprise, tolerance and hold, and rescales the surprise windows. prepare also clamps live values
 * that were set directly and rescales the new Config's windows.
 */
#include "accent/AccentMemory.h"

#include <gtest/gtest.h>

#include <cmath>

#include <limits>
#include <string>

namespace
{
using varncomp::accent::AccentMemory;
using varncomp::accent::SurpriseWindows;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr float nanf = std::numeric_limits<float>::quiet_NaN();

void expectWindows (const SurpriseWindows& actual, const SurpriseWindows& expected)
{
    // Products of a power of two or of 2^0.5 with short decimals.
    EXPECT_NEAR (actual.timingNearMs, expected.timingNearMs, 1e-4);
    EXPECT_NEAR (actual.timingFarMs, expected.timingFarMs, 1e-4);
    EXPECT_NEAR (actual.levelNearDb, expected.levelNearDb, 1e-4);
    EXPECT_NEAR (actual.levelFarDb, expected.levelFarDb, 1e-4);
}

TEST (AccentMemoryPrepare, LookAheadIsTheEnvelopeRampPlusTheDetectorWindow)
{
    struct Row
    {
        const char* name;
        double sampleRate;
        std::int32_t configDelay;
        std::int64_t delay;
    };
    const Row rows[] = {
        // 1.5 ms = 72 samples, 10 ms = 480.
        { "48 kHz", 48000.0, -1, 552 },
        // 1.5 ms = 66.15 -> 66 samples, 10 ms = 441.
        { "44.1 kHz", 44100.0, -1, 507 },
        { "96 kHz", 96000.0, -1, 1104 },
        // 1.5 ms = 560,213,197.5 -> 560,213,198 samples, 10 ms = 3,734,754,650:
        // 4,294,967,848 = 2^32 + 552, which must not wrap to 552.
        { "373.475465 GHz", 373475465000.0, -1, 4294967848 },
        { "a delay from the Config wins", 48000.0, 100, 100 },
        { "a zero delay from the Config wins", 48000.0, 0, 0 },
        { "rate 0 runs at 48 kHz", 0.0, -1, 552 },
        { "negative rate runs at 48 kHz", -44100.0, -1, 552 },
        { "infinite rate runs at 48 kHz", inf, -1, 552 },
        { "rate not a number runs at 48 kHz", nan, -1, 552 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        AccentMemory::Config config;
        // A Config delay of -1 means the delay is derived from the rate; 0 or more is used as
        // given.
        config.delaySamples = row.configDelay;
        AccentMemory memory;
        memory.prepare (row.sampleRate, config);
        EXPECT_EQ (memory.delaySamples, row.delay);

        // A rate is kept only when it is finite and positive, and the clock and detector share it.
        const double expectedRate = std::isfinite (row.sampleRate) && row.sampleRate > 0.0 ? row.sampleRate : 48000.0;
        EXPECT_EQ (memory.clock.sampleRate, expectedRate);
        EXPECT_EQ (memory.detector.sampleRate, expectedRate);
        // Every prepare leaves the clock unlocked, whatever the rate.
        EXPECT_FALSE (memory.clock.locked);
    }
}

TEST (AccentMemoryLiveControls, FollowTheParameterValues)
{
    struct Row
    {
        const char* name;
        float bars;
        float surprise;
        float tolerancePercent;
        float hold;
        std::int32_t memoryBars;
        float expectedSurprise;
        float expectedTolerance;
        bool expectedHold;
        SurpriseWindows windows;
    };
    // Windows are 10, 30, 2.5, 7 times 2^(2 (tolerance - 0.5)).
    const SurpriseWindows unscaled { 10.0, 30.0, 2.5, 7.0 };
    const SurpriseWindows halved { 5.0, 15.0, 1.25, 3.5 };
    const SurpriseWindows doubled { 20.0, 60.0, 5.0, 14.0 };
    // Tolerance 0.75: 2^0.5 = 1.4142136.
    const SurpriseWindows rootTwo { 14.142136, 42.426407, 3.535534, 9.899495 };

    // Bars round half to even and clamp to 1..8. Surprise keeps its sign and clamps at -1, and a
    // value as small as 5e-7 becomes 0. Tolerance percent is divided by 100 and clamped to 0..1.
    // Hold is on from 0.5. NaN takes each default.
    const Row rows[] = {
        { "parameter defaults", 4.0f, 0.0f, 50.0f, 0.0f, 4, 0.0f, 0.5f, false, unscaled },
        { "4.5 bars round to the even 4", 4.5f, 0.0f, 50.0f, 0.0f, 4, 0.0f, 0.5f, false, unscaled },
        { "5.5 bars round to the even 6", 5.5f, 0.0f, 50.0f, 0.0f, 6, 0.0f, 0.5f, false, unscaled },
        { "0 bars clamp to 1", 0.0f, 0.0f, 50.0f, 0.0f, 1, 0.0f, 0.5f, false, unscaled },
        { "9.7 bars clamp to 8", 9.7f, 0.0f, 50.0f, 0.0f, 8, 0.0f, 0.5f, false, unscaled },
        { "tiny surprise is none", 4.0f, 5.0e-7f, 50.0f, 0.0f, 4, 0.0f, 0.5f, false, unscaled },
        { "negative surprise is kept", 4.0f, -0.25f, 50.0f, 0.0f, 4, -0.25f, 0.5f, false, unscaled },
        { "surprise beyond -1 clamps", 4.0f, -3.0f, 50.0f, 0.0f, 4, -1.0f, 0.5f, false, unscaled },
        { "tolerance 0 halves the windows", 4.0f, 0.0f, 0.0f, 0.0f, 4, 0.0f, 0.0f, false, halved },
        { "tolerance 75 scales by root two", 4.0f, 0.0f, 75.0f, 0.0f, 4, 0.0f, 0.75f, false, rootTwo },
        { "tolerance 100 doubles the windows", 4.0f, 0.0f, 100.0f, 0.0f, 4, 0.0f, 1.0f, false, doubled },
        { "tolerance beyond 100 clamps", 4.0f, 0.0f, 250.0f, 0.0f, 4, 0.0f, 1.0f, false, doubled },
        { "hold at 0.5 is on", 4.0f, 0.0f, 50.0f, 0.5f, 4, 0.0f, 0.5f, true, unscaled },
        { "hold at 0.49 is off", 4.0f, 0.0f, 50.0f, 0.49f, 4, 0.0f, 0.5f, false, unscaled },
        { "values that are not numbers take the defaults", nanf, nanf, nanf, nanf, 4, 0.0f, 0.5f, false, unscaled },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        AccentMemory memory;
        memory.setLiveControls (row.bars, row.surprise, row.tolerancePercent, row.hold);
        EXPECT_EQ (memory.memoryBars, row.memoryBars);
        EXPECT_FLOAT_EQ (memory.surprise, row.expectedSurprise);
        EXPECT_FLOAT_EQ (memory.tolerance, row.expectedTolerance);
        EXPECT_EQ (memory.hold, row.expectedHold);
        expectWindows (memory.workingWindows, row.windows);
    }
}

TEST (AccentMemoryLiveControls, PrepareLimitsThemAndScalesTheNewConfigsWindows)
{
    AccentMemory memory;
    // Values written straight into the fields, outside what setLiveControls allows, to see prepare
    // bring them back into range.
    memory.memoryBars = 12;
    memory.surprise = 3.0f;
    memory.tolerance = -2.0f;
    memory.hold = true;

    AccentMemory::Config config;
    config.windows = { 20.0, 40.0, 3.0, 9.0 };
    memory.prepare (48000.0, config);

    EXPECT_EQ (memory.memoryBars, 8);
    EXPECT_EQ (memory.surprise, 1.0f);
    EXPECT_EQ (memory.tolerance, 0.0f);
    // Hold is left on; only the numeric controls are limited.
    EXPECT_TRUE (memory.hold);
    // Tolerance clamps to 0, so the new windows are scaled by 2^(2(0 - 0.5)) = 0.5: 20, 40, 3 and
    // 9 become 10, 20, 1.5 and 4.5.
    expectWindows (memory.workingWindows, { 10.0, 20.0, 1.5, 4.5 });

    memory.reset();
    EXPECT_EQ (memory.memoryBars, 8) << "a reset keeps the live controls";
}

} // namespace
