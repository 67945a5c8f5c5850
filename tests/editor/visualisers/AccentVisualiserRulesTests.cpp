/*
 * Checks the static rules of AccentMemoryVisualiser that turn meter values into colours, sizes,
 * screen positions and text, each through a table of rows run under SCOPED_TRACE. Bad input runs
 * through every table: NaN, infinite, negative and out-of-range values are fed in, and each test
 * pins down what they fall back to, such as neutral colour, the smallest radius, the lane bottom
 * or -inf. summariseReduction comes last. It reduces a run of history points to the latest and
 * peak reductions and a display scale.
 */
#include "editor/visualisers/AccentMemoryVisualiser.h"
#include "editor/visualisers/AccentVisualiserPalette.h"
#include "editor/visualisers/VisualiserCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace varncomp
{
namespace
{
// NaN and infinity are the bad inputs fed to the rules below.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
using Visualiser = AccentMemoryVisualiser;

TEST (AccentVisualiserRules, TreatmentColourBlendsFromNeutralTowardsTheSurprisesSide)
{
    // Midpoint of neutral 0xffd9e2e5 and expressive 0xffffdf35:
    // ((217 + 255) / 2, (226 + 223) / 2, (229 + 53) / 2) = (236, 224.5, 141).
    const juce::Colour midExpressive { 0xffece08d };
    // Midpoint of neutral and controlled 0xff7fc8e8:
    // ((217 + 127) / 2, (226 + 200) / 2, (229 + 232) / 2) = (172, 213, 230.5).
    const juce::Colour midControlled { 0xffacd5e6 };
    struct Row
    {
        const char* name;
        float amount;
        bool negativeSurprise;
        juce::Colour expected;
    };
    // The colour blends linearly from neutral towards expressive for a positive surprise, or
    // towards controlled for a negative one, by the amount clamped to 0..1. NaN, zero and negative
    // amounts stay neutral.
    const Row rows[] = {
        { "not a number is untreated", nan, false, accent_palette::neutral },
        { "zero is untreated", 0.0f, true, accent_palette::neutral },
        { "negative is untreated", -1.0f, false, accent_palette::neutral },
        { "full, positive surprise", 1.0f, false, accent_palette::expressive },
        { "full, negative surprise", 1.0f, true, accent_palette::controlled },
        { "beyond full is full", 2.0f, false, accent_palette::expressive },
        { "half, positive surprise", 0.5f, false, midExpressive },
        { "half, negative surprise", 0.5f, true, midControlled },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto colour = Visualiser::treatmentColour (row.amount, row.negativeSurprise);
        // The blend works in 8-bit steps: one step either way.
        EXPECT_NEAR (colour.getRed(), row.expected.getRed(), 1);
        EXPECT_NEAR (colour.getGreen(), row.expected.getGreen(), 1);
        EXPECT_NEAR (colour.getBlue(), row.expected.getBlue(), 1);
        // Alpha stays fully opaque whatever the blend.
        EXPECT_EQ (colour.getAlpha(), 255);
    }
}

TEST (AccentVisualiserRules, TreatmentRadiusGrowsFromThreeAndAHalfToSixAndAHalf)
{
    struct Row
    {
        const char* name;
        float amount;
        float radius;
    };
    // Radius = 3.5 + 3 x amount, with the amount clamped to 0..1 and NaN taken as 0: half gives
    // 3.5 + 1.5 = 5.
    const Row rows[] = {
        { "negative", -1.0f, 3.5f }, { "not a number", nan, 3.5f }, { "zero", 0.0f, 3.5f },
        { "half", 0.5f, 5.0f },      { "full", 1.0f, 6.5f },        { "beyond full", 2.0f, 6.5f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_FLOAT_EQ (Visualiser::treatmentRadius (row.amount), row.radius);
    }
}

TEST (AccentVisualiserRules, TreatmentLabelsStartAtThirtyPercent)
{
    // The threshold includes 0.3 itself; NaN and infinity both get no label.
    EXPECT_TRUE (Visualiser::showsTreatmentLabel (0.3f));
    EXPECT_TRUE (Visualiser::showsTreatmentLabel (1.0f));
    EXPECT_FALSE (Visualiser::showsTreatmentLabel (0.29f));
    EXPECT_FALSE (Visualiser::showsTreatmentLabel (nan));
    EXPECT_FALSE (Visualiser::showsTreatmentLabel (inf));
}

TEST (AccentVisualiserRules, HistoryLanesSplitSixtyForty)
{
    const auto [level, reduction] = Visualiser::splitHistoryLanes ({ 10.0f, 20.0f, 100.0f, 50.0f });
    // 0.6 x 50 = 30 for the level lane, the remaining 20 below it.
    EXPECT_TRUE (test::rectNear (level, { 10.0f, 20.0f, 100.0f, 30.0f }));
    // The reduction lane starts at 20 + 30 = 50 and takes the remaining height.
    EXPECT_TRUE (test::rectNear (reduction, { 10.0f, 50.0f, 100.0f, 20.0f }));
}

TEST (AccentVisualiserRules, LevelsMapFromTopAtZeroDbToBottomAtMinusSixty)
{
    const juce::Rectangle<float> lane { 0.0f, 0.0f, 10.0f, 60.0f }; // one pixel per dB
    struct Row
    {
        const char* name;
        float db;
        float y;
    };
    // y = top + (-dB / 60) x height, clamped to the lane: levels above 0 dB stay at the top, while
    // levels below -60 dB, NaN and -inf sit at the bottom.
    const Row rows[] = {
        { "0 dB at the top", 0.0f, 0.0f },         { "+6 dB stays at the top", 6.0f, 0.0f },  { "-30 dB halfway", -30.0f, 30.0f },
        { "-60 dB at the bottom", -60.0f, 60.0f }, { "-61 dB at the bottom", -61.0f, 60.0f }, { "not a number at the bottom", nan, 60.0f },
        { "-inf at the bottom", -inf, 60.0f },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_FLOAT_EQ (Visualiser::levelY (lane, row.db), row.y);
    }
}

TEST (AccentVisualiserRules, LevelDeltasCountFromFiveHundredthsOfADecibel)
{
    struct Row
    {
        const char* name;
        float inDb;
        float outDb;
        int kind;
    };
    // Kind 1 is a rise and 2 a drop; 0 is a change too small to count, or any NaN level. A change
    // of 0.25 dB counts and 0.01 dB does not.
    const Row rows[] = {
        { "raised by 0.25 dB", -20.0f, -19.75f, 1 },  { "lowered by 0.25 dB", -20.0f, -20.25f, 2 },
        { "0.01 dB is neither", -20.0f, -19.99f, 0 }, { "input not a number", nan, -20.0f, 0 },
        { "output not a number", -20.0f, nan, 0 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (Visualiser::classifyLevelDelta (row.inDb, row.outDb), row.kind);
    }
}

TEST (AccentVisualiserRules, StageReadoutShowsBothMetersAndTheirDifference)
{
    struct Row
    {
        const char* name;
        float inDb;
        float outDb;
        const char* text;
    };
    // Levels at or below -60 dB, or NaN, read as -inf and force the delta to +0.0. Otherwise the
    // delta is out minus in, shown with one decimal and a plus sign when it is not negative.
    const Row rows[] = {
        // -9.5 - -12.04 = 2.54, shown with one decimal.
        { "lifted hit", -12.04f, -9.5f, "ACCENT IN -12.0 dBFS  |  OUT -9.5 dBFS  |  DELTA +2.5 dB" },
        { "silence", -100.0f, -100.0f, "ACCENT IN -inf dBFS  |  OUT -inf dBFS  |  DELTA +0.0 dB" },
        { "-60 dB is silence", -60.0f, -20.0f, "ACCENT IN -inf dBFS  |  OUT -20.0 dBFS  |  DELTA +0.0 dB" },
        { "not a number is silence", nan, -20.0f, "ACCENT IN -inf dBFS  |  OUT -20.0 dBFS  |  DELTA +0.0 dB" },
        // -14 - -10 = -4: no plus sign.
        { "lowered hit", -10.0f, -14.0f, "ACCENT IN -10.0 dBFS  |  OUT -14.0 dBFS  |  DELTA -4.0 dB" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (Visualiser::formatStageReadout (row.inDb, row.outDb).toStdString(), row.text);
    }
}

TEST (AccentVisualiserRules, ReductionSummaryPicksTheScaleThatHoldsTheLargerPeak)
{
    const auto point = [] (float style, float applied)
    {
        AccentHistoryPoint p;
        p.styleReductionDb = style;
        p.appliedReductionDb = applied;
        return p;
    };
    struct Row
    {
        const char* name;
        std::vector<AccentHistoryPoint> points;
        ReductionSummary expected;
    };
    // Style and applied peaks are tracked separately, and latestAppliedDb is the last point's
    // applied value. scaleDb starts at 6 and steps up to a scale that holds the larger peak (6.5
    // needs 12), topping out at 24 even for a 30 dB peak. Negative and NaN reductions count as 0.
    const Row rows[] = {
        { "no points", {}, { 0.0f, 0.0f, 0.0f, 6.0f } },
        { "peak 5 fits 6", { point (5.0f, 1.0f), point (2.0f, 3.0f) }, { 3.0f, 3.0f, 5.0f, 6.0f } },
        { "peak 6.5 needs 12", { point (1.0f, 6.5f), point (1.0f, 2.0f) }, { 2.0f, 6.5f, 1.0f, 12.0f } },
        { "peak 30 is drawn on 24", { point (30.0f, 4.0f) }, { 4.0f, 4.0f, 30.0f, 24.0f } },
        { "negative and not-a-number count as 0", { point (-3.0f, 2.0f), point (nan, nan) }, { 0.0f, 2.0f, 0.0f, 6.0f } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto summary = Visualiser::summariseReduction (row.points);
        EXPECT_FLOAT_EQ (summary.latestAppliedDb, row.expected.latestAppliedDb);
        EXPECT_FLOAT_EQ (summary.peakAppliedDb, row.expected.peakAppliedDb);
        EXPECT_FLOAT_EQ (summary.peakStyleDb, row.expected.peakStyleDb);
        EXPECT_FLOAT_EQ (summary.scaleDb, row.expected.scaleDb);
    }
}

} // namespace
} // namespace varncomp
