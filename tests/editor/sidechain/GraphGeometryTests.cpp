/*
 * Checks the sidechain graph's geometry as plain functions on the fixed 1000 x 820 layout. It
 * covers where the graph sits in the panel, which sample rate the filter designer gets, and where
 * each band's node and response sit. It also covers how the summed response maps to screen height,
 * how raw control values become filter settings, which node a click hits, and how the detector
 * spectrum is read between bins. Each node carries an active flag, an x, a handle y and the
 * curve's y at that x, and inactive nodes are never hit.
 */
#include "editor/sidechain/GraphGeometry.h"
#include "editor/sidechain/GraphNodes.h"
#include "editor/sidechain/ResponseCurve.h"
#include "editor/sidechain/SpectrumOutline.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace
{
namespace graph = varncomp::sidechain_graph;
using graph::BandParameters;

// 1000 x 820 with the sidechain panel open: panel (20, 608, 960, 204), so
// the graph is (20 + 330, 608 + 15, 960 - 340, 204 - 30), centre y 623 + 87.
const juce::Rectangle<int> panelAt1000x820 { 20, 608, 960, 204 };
const juce::Rectangle<float> graphAt1000x820 { 350.0f, 623.0f, 620.0f, 174.0f };

// Builds a six-band set in which bands 2 to 6 hold default BandParameters, which read as Off, and
// band 1 holds the row's band. A default BandParameters is not the same as a missing (nullopt)
// band, which is tested separately below.
graph::Nodes nodesOfBandOne (const BandParameters& band, double rate = 48000.0)
{
    std::array<std::optional<BandParameters>, 6> bands {};
    bands.fill (BandParameters {});
    bands[0] = band;
    return graph::computeNodes (graphAt1000x820, bands, rate);
}
} // namespace

TEST (SidechainGraphGeometry, GraphSitsRightOfTheBandControls)
{
    // 350 = 20 + 330 and 620 = 960 - 340: the graph takes the panel minus a 330 px control strip
    // on the left, 10 px on the right and 15 px top and bottom.
    EXPECT_EQ (graph::graphBounds (panelAt1000x820), graphAt1000x820);
    // A panel narrower than the controls leaves an empty graph, never a negative one.
    EXPECT_EQ (graph::graphBounds ({ 20, 608, 300, 20 }), juce::Rectangle<float> (350.0f, 623.0f, 0.0f, 0.0f));
}

TEST (SidechainGraphGeometry, DesignRateReplacesOnlyLowOrMissingRates)
{
    // Rates below the design floor and NaN fall back to 48 kHz. 44.1 kHz and even 800 kHz pass
    // through unchanged, so an over-high rate is left for the designer to refuse.
    EXPECT_EQ (graph::designRate (800.0), 48000.0);
    EXPECT_EQ (graph::designRate (std::numeric_limits<double>::quiet_NaN()), 48000.0);
    EXPECT_EQ (graph::designRate (44100.0), 44100.0);
    EXPECT_EQ (graph::designRate (800000.0), 800000.0);
}

// Node x = 350 + 620 ln(f / 20) / ln 1000: 1 kHz gives 350 + 620 x 0.566323
// = 701.12. Node heights are 710 - dB x 174 / 48 (3.625 px per dB): +12 dB
// at 666.5, +6 dB at 688.25, -3.01 dB at 720.91, +3 dB at 699.1.
TEST (SidechainGraphGeometry, NodesShowEachBandsOwnResponse)
{
    struct Row
    {
        std::string name;
        BandParameters band;
        // A negative y marks a row whose handle must sit on its own curve, checked by equality
        // rather than against fixed numbers.
        double x, y, curveY, tolerance;
    };
    // The notch row gives 10 dB yet sits on its own curve. 10 Hz lies left of 20 Hz and lands on
    // the left edge, x = 350; 20 kHz gives ln 1000 / ln 1000 = 1, so x = 970.
    const Row rows[] {
        { "bell +12 dB at 1 kHz, on its curve", { 2, 1000.0f, 12.0f, 0.707f, 1.0f }, 701.12, 666.5, 666.5, 0.01 },
        { "low cut at its own -3 dB", { 3, 1000.0f, 12.0f, 0.707f, 1.0f }, 701.12, 720.91, 720.91, 0.02 },
        { "low shelf handle at +6 dB, response about +3 dB", { 5, 1000.0f, 6.0f, 0.707f, 1.0f }, 701.12, 688.25, 699.1, 0.5 },
        { "notch ignores its gain value", { 7, 1000.0f, 10.0f, 0.707f, 1.0f }, 701.12, -1.0, -1.0, 0.0 },
        { "below 20 Hz at the left edge", { 2, 10.0f, 0.0f, 0.707f, 1.0f }, 350.0, 710.0, 710.0, 0.01 },
        { "above 20 kHz clamps to the right edge", { 2, 20000.0f, 0.0f, 0.707f, 1.0f }, 970.0, 710.0, 710.0, 0.01 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto nodes = nodesOfBandOne (row.band);
        ASSERT_TRUE (nodes[0].active);
        EXPECT_NEAR (nodes[0].x, row.x, 0.01);
        if (row.y < 0.0)
            EXPECT_EQ (nodes[0].y, nodes[0].curveY);
        else
        {
            EXPECT_NEAR (nodes[0].y, row.y, row.tolerance);
            EXPECT_NEAR (nodes[0].curveY, row.curveY, row.tolerance);
        }
        // Bands 2 to 6 hold default parameters, which must give inactive nodes.
        for (std::size_t b = 1; b < 6; ++b)
            EXPECT_FALSE (nodes[b].active) << "band " << b + 1 << " is Off";
    }

    // A shelf's handle shows its gain setting while the curve at that x shows about half of it,
    // 688.25 against about 699.1, so the two are more than a pixel apart.
    const auto shelf = nodesOfBandOne ({ 5, 1000.0f, 6.0f, 0.707f, 1.0f })[0];
    EXPECT_GT (std::abs (shelf.y - shelf.curveY), 1.0) << "the shelf shows a stem";
}

TEST (SidechainGraphGeometry, NoNodeWithoutParametersOrADesign)
{
    // Every band is missing, so no node may be active.
    std::array<std::optional<BandParameters>, 6> missing {};
    for (const auto& node : graph::computeNodes (graphAt1000x820, missing, 48000.0))
        EXPECT_FALSE (node.active);

    EXPECT_FALSE (nodesOfBandOne ({ 2, 1000.0f, 12.0f, 0.707f, 1.0f }, 800000.0)[0].active) << "the designer refuses 800 kHz";
    // An 800 Hz host rate passed raw is refused; only after designRate turns it into 48 kHz does
    // the node appear.
    EXPECT_FALSE (nodesOfBandOne ({ 2, 1000.0f, 12.0f, 0.707f, 1.0f }, 800.0)[0].active) << "callers pass the design rate";
    EXPECT_TRUE (nodesOfBandOne ({ 2, 1000.0f, 12.0f, 0.707f, 1.0f }, graph::designRate (800.0))[0].active);
    // A NaN frequency yields no node rather than a node at a NaN position.
    EXPECT_FALSE (nodesOfBandOne ({ 2, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.707f, 1.0f })[0].active);
}

TEST (SidechainGraphGeometry, CurveIsFlatWithEveryBandOffAndFailsAt800kHz)
{
    std::array<varncomp::SidechainEQ::Settings, 6> off {};
    // Every band gets the same controls, which this test treats as Off. The summed curve is then 0
    // dB everywhere, and responseY puts that on the centre line, 623 + 87 = 710.
    for (auto& band : off)
        band = graph::settingsFromControls ({ 1, 2, 1000.0, 12.0, 0.707 });
    graph::CurveDb levels {};
    ASSERT_TRUE (graph::responseCurveDb (off, 48000.0, levels));
    for (const double level : levels)
        ASSERT_EQ (graph::responseY (graphAt1000x820, level), 710.0);
    // At 800 kHz the designer fails, so responseCurveDb reports false rather than a curve.
    EXPECT_FALSE (graph::responseCurveDb (off, 800000.0, levels));
}

TEST (SidechainGraphGeometry, ControlsWithoutASelectionReadAsOffAndTwelveDecibels)
{
    // With no selection (0) the shape is Off and the slope falls back to 12 dB/oct, whatever the
    // other controls hold.
    const auto none = graph::settingsFromControls ({ 0, 0, 500.0, 3.0, 2.0 });
    EXPECT_EQ (none.shape, varncomp::SidechainShape::off);
    EXPECT_EQ (none.slopeDbPerOct, 12);
    // Selection 4 in both fields gives a high cut at 24 dB/oct, and the frequency passes through
    // as 500 Hz.
    const auto highCut = graph::settingsFromControls ({ 4, 4, 500.0, 3.0, 2.0 });
    EXPECT_EQ (highCut.shape, varncomp::SidechainShape::highCut);
    EXPECT_EQ (highCut.slopeDbPerOct, 24);
    EXPECT_EQ (highCut.frequencyHz, 500.0);
}

// Two nodes 10 px apart on one line; probes between them.
TEST (SidechainGraphGeometry, HitTestPrefersTheSelectedBandThenTheNearest)
{
    // Band 1 sits at x 100 and band 3 at x 110, both active on y 50. Band 5 sits between them at x
    // 105 but is inactive, and the other entries stay value-initialised.
    graph::Nodes nodes {};
    nodes[1] = { true, 100.0, 50.0, 50.0 };
    nodes[3] = { true, 110.0, 50.0, 50.0 };
    nodes[5] = { false, 105.0, 50.0, 50.0 };
    struct Row
    {
        std::string name;
        double x, y;
        int selected, expected;
    };
    // At 108, band 1 is 8 px away and band 3 only 2, yet the selected band 1 wins. At (105, 60)
    // both active nodes are sqrt(5² + 10²) = 11.18 px off, just beyond 11, and band 5 is inactive,
    // so nothing is hit. A distance of exactly 11 still counts.
    const Row rows[] {
        { "selected band inside 11 px wins over a nearer one", 108.0, 50.0, 1, 1 },
        { "unselected: the nearer", 108.0, 50.0, 0, 3 },
        { "equal distances pick the lower band", 105.0, 50.0, 0, 1 },
        { "selected but out of reach: the nearest in reach", 120.0, 50.0, 1, 3 },
        { "exactly 11 px is in", 121.0, 50.0, -1, 3 },
        { "beyond 11 px nothing", 121.5, 50.0, 3, -1 },
        { "inactive node never hit", 105.0, 60.0, 5, -1 },
        { "selected index out of range is ignored", 101.0, 50.0, 9, 1 },
    };
    for (const auto& row : rows)
        EXPECT_EQ (graph::hitTest (nodes, row.x, row.y, row.selected, 11.0), row.expected) << row.name;
}

// Bins hold -k / 10 dB, so the expected level at bin b is -b / 10 wherever
// it interpolates; at 48 kHz bin b is at b x 23.4375 Hz.
TEST (SidechainGraphGeometry, SpectrumInterpolatesBetweenBinsWithinTheRing)
{
    std::array<float, varncomp::DetectorSpectrum::spectrumBins> bins {};
    for (std::size_t k = 0; k < bins.size(); ++k)
        bins[k] = -static_cast<float> (k) / 10.0f;
    // 10.25 x 48000 / 2048 Hz is bin 10.25, a quarter of the way from -1.0 to -1.1, so -1.025; bin
    // 1023.5 likewise gives -102.35.
    EXPECT_NEAR (graph::spectrumDbAt (bins, 10.25 * 48000.0 / 2048.0, 48000.0), -1.025, 1.0e-6);
    EXPECT_NEAR (graph::spectrumDbAt (bins, 1023.5 * 48000.0 / 2048.0, 48000.0), -102.35, 1.0e-4);
    // 0 Hz is bin 0 itself, read without interpolation.
    EXPECT_EQ (graph::spectrumDbAt (bins, 0.0, 48000.0), 0.0);
    // 20 kHz at 30 kHz is bin 1365: the last bin.
    EXPECT_NEAR (graph::spectrumDbAt (bins, 20000.0, 30000.0), -102.4, 1.0e-4);
}
