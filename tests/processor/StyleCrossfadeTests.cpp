#include "processor/StyleTable.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using varntest::ProcessorHarness;
using varntest::Signal;

TEST (StyleTable, EveryStyleIsServedByItsEngine)
{
    const struct
    {
        const char* style;
        int engine;
    } rows[] {
        { "Clean", 0 },
        { "Versatile", 0 },
        { "Smooth", 2 },
        { "Punch", 3 },
        { "Upward", 9 },
        { "RXL (Unavailable)", 10 },
        { "Ve-Va (Unavailable)", 0 },
        { "Vari-Mu", 8 },
        { "Classic (Unavailable)", 0 },
        { "Opto", 1 },
        { "Vocal", 7 },
        { "Mastering", 5 },
        { "Bus", 4 },
        { "Pumping", 6 },
    };

    VarnProcessor processor;
    const auto* style = dynamic_cast<juce::AudioParameterChoice*> (processor.getParameterTree().getParameter ("style"));
    ASSERT_NE (style, nullptr);
    for (int index = 0; index < varncomp::numStyles; ++index)
    {
        SCOPED_TRACE (rows[index].style);
        EXPECT_EQ (style->choices[index], rows[index].style);
        EXPECT_EQ (varncomp::engineForStyle (index), rows[index].engine);
    }
    EXPECT_EQ (varncomp::engineForStyle (-1), 0);
    EXPECT_EQ (varncomp::engineForStyle (14), 0);
}

TEST (StyleTable, ChoicesRoundHalvesToEven)
{
    EXPECT_EQ (varncomp::roundChoiceTiesToEven (2.5f), 2);
    EXPECT_EQ (varncomp::roundChoiceTiesToEven (3.5f), 4);
    EXPECT_EQ (varncomp::roundChoiceTiesToEven (0.49f), 0);
    EXPECT_LT (varncomp::roundChoiceTiesToEven (std::nanf ("")), 0);
}

// A loud steady input: Clean with a low threshold and a high ratio compresses
// it hard, the Upward style leaves a signal above its threshold alone.
class StyleCrossfade : public ::testing::TestWithParam<double>
{
protected:
    static constexpr float level = 0.5f;
    static constexpr int cleanStyle = 0;
    static constexpr int upwardStyle = 4;

    void SetUp() override
    {
        harness.set ("threshold_db", -40.0f);
        harness.set ("ratio", 20.0f);
        harness.set ("knee_db", 0.0f);
        harness.set ("attack_ms", 0.005f);
        harness.set ("release_ms", 10.0f);
        harness.set ("style", static_cast<float> (cleanStyle));
        harness.prepare (GetParam(), 64);
        latency = harness.processor().getLatencySamples();
        fadeLength = static_cast<int> (std::floor (0.005 * GetParam()));
    }

    // Runs `samples` of the steady input and returns channel 0.
    std::vector<float> run (int samples, int blockSize) { return harness.process (varntest::constant (2, samples, level), blockSize)[0]; }

    float settle (int style)
    {
        harness.set ("style", static_cast<float> (style));
        const auto out = run (static_cast<int> (GetParam()), 512);
        return out.back();
    }

    ProcessorHarness harness;
    int latency = 0;
    int fadeLength = 0;
};

TEST_P (StyleCrossfade, ReachesTheNewEngineInExactlyTheFadeLength)
{
    const float compressed = settle (cleanStyle);
    const float untouched = settle (upwardStyle);
    const float backToCompressed = settle (cleanStyle);
    ASSERT_NEAR (backToCompressed, compressed, 1.0e-6f);
    // The compressing engine must actually compress for the fade to be visible.
    ASSERT_LT (compressed, 0.5f * untouched);

    harness.set ("style", static_cast<float> (upwardStyle));
    const auto out = run (latency + 2 * fadeLength, 32);

    for (int j = 0; j < latency; ++j)
        ASSERT_NEAR (out[static_cast<size_t> (j)], compressed, 1.0e-6f) << j;

    // Sample j of the fade carries weight (j + 1) / length on the new engine,
    // and the last one is exactly the new engine.
    for (int j = 0; j < fadeLength; ++j)
    {
        const double w = static_cast<double> (j + 1) / fadeLength;
        const double expected = (1.0 - w) * compressed + w * untouched;
        ASSERT_NEAR (out[static_cast<size_t> (latency + j)], expected, 2.0e-6) << "fade sample " << j;
    }
    for (int j = fadeLength; j < 2 * fadeLength; ++j)
        ASSERT_EQ (out[static_cast<size_t> (latency + j)], untouched) << j;
}

TEST_P (StyleCrossfade, RetargetingMidFadeTurnsBackWithoutAJump)
{
    const float compressed = settle (cleanStyle);
    const float untouched = settle (upwardStyle);
    settle (cleanStyle);

    const int half = fadeLength / 2;
    harness.set ("style", static_cast<float> (upwardStyle));
    auto out = run (half, half);
    harness.set ("style", static_cast<float> (cleanStyle));
    const auto rest = run (latency + 2 * fadeLength, 64);
    out.insert (out.end(), rest.begin(), rest.end());

    // Every step stays within one fade step of the level difference, and
    // the weights turn back from where they were over a whole fade length.
    const double largestStep = std::abs (untouched - compressed) / fadeLength + 1.0e-6;
    for (size_t j = static_cast<size_t> (latency) + 1; j < out.size(); ++j)
        ASSERT_LE (std::abs (out[j] - out[j - 1]), largestStep) << j;

    const double peakWeight = static_cast<double> (half) / fadeLength;
    EXPECT_NEAR (out[static_cast<size_t> (latency + half - 1)], (1.0 - peakWeight) * compressed + peakWeight * untouched, 2.0e-6);
    EXPECT_EQ (out[static_cast<size_t> (latency + half + fadeLength - 1)], compressed);
    EXPECT_NE (out[static_cast<size_t> (latency + half + fadeLength - 2)], compressed);
}

TEST_P (StyleCrossfade, StylesOfTheSameEngineDoNotFade)
{
    settle (cleanStyle);
    // "Classic (Unavailable)" runs the Clean engine too: no fade, the output
    // continues at the compressed level.
    const float compressed = settle (cleanStyle);
    harness.set ("style", 8.0f);
    const auto out = run (latency + fadeLength, 64);
    for (const float sample : out)
        ASSERT_NEAR (sample, compressed, 1.0e-6f);
}

INSTANTIATE_TEST_SUITE_P (SampleRates, StyleCrossfade, ::testing::Values (44100.0, 48000.0, 96000.0));

} // namespace
