/*
 * Paints the sidechain panel into a 1000x820 image and compares single pixels with expected
 * colours. PaintRig holds the inputs for six bands, the spectrum bins, the rate and the panel. Its
 * paint() turns the controls into EQ settings, derives the graph bounds and nodes from the panel
 * and designRate, and calls paintSidechainPanel. Expected positions follow a log-frequency axis
 * from 20 Hz to 20 kHz across 620 px. The level axis is 3.625 px per dB about the centre row 710.
 */
#include "editor/sidechain/SidechainPainter.h"

#include "editor/look/Palette.h"
#include "editor/sidechain/GraphGeometry.h"
#include "editor/sidechain/ResponseCurve.h"
#include "editor/support/ImageProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace
{
namespace graph = varncomp::sidechain_graph;
using varncomp::test::pixelNear;

// The graph sits 330 px in from the panel's left, 10 px from its right and 15 px from its top and
// bottom, so its width is the panel's minus 340: 960 - 340 = 620.
const juce::Rectangle<int> panelAt1000x820 { 20, 608, 960, 204 };
const juce::Rectangle<float> graphAt1000x820 { 350.0f, 623.0f, 620.0f, 174.0f };

const juce::Colour curveColour { 0xffffcc79 };
const juce::Colour otherNodeColour { 0xffe88b86 };

// The vertical gradients, read at a pixel's centre row.
juce::Colour between (juce::Colour top, juce::Colour bottom, float topY, float height, int y)
{
    // The fraction is taken at the pixel's centre: y = 710 gives (710.5 - 623) / 174 = 0.503.
    return top.interpolatedWith (bottom, (static_cast<float> (y) + 0.5f - topY) / height);
}

juce::Colour graphBackground (int y)
{
    return between (juce::Colour (0xff294b62), juce::Colour (0xff142e41), 623.0f, 174.0f, y);
}

juce::Colour panelBackground (int y)
{
    return between (juce::Colour (0xff773c46), juce::Colour (0xff44252e), 608.0f, 204.0f, y);
}

struct PaintRig
{
    // -120 dB bins draw no spectrum fill.
    std::array<float, varncomp::DetectorSpectrum::spectrumBins> spectrum {};
    std::array<graph::BandControls, 6> controls {};
    std::array<std::optional<graph::BandParameters>, 6> parameters {};
    double rate = 48000.0;
    bool controlsFit = true;
    juce::Rectangle<int> panel = panelAt1000x820;
    std::size_t selectedBand = 0;

    PaintRig()
    {
        spectrum.fill (-120.0f);
        // With these controls in every band, the first test expects a flat curve.
        controls.fill ({ 1, 2, 1000.0, 0.0, 0.707 });
        parameters.fill (graph::BandParameters {});
    }

    // Narrow bands (Q 10) leave the curve at 0 dB a little away from them.
    void setBand (std::size_t band, int shapeId, double frequencyHz, double gainDb)
    {
        controls[band] = { shapeId, 2, frequencyHz, gainDb, 10.0 };
        // Controls drive the drawn curve and parameters drive the nodes, so both must carry the
        // same band.
        parameters[band] = graph::BandParameters { shapeId, static_cast<float> (frequencyHz), static_cast<float> (gainDb), 10.0f, 1.0f };
    }

    juce::Image paint() const
    {
        std::array<varncomp::SidechainEQ::Settings, 6> bands {};
        for (std::size_t b = 0; b < bands.size(); ++b)
            bands[b] = graph::settingsFromControls (controls[b]);
        const auto graphArea = graph::graphBounds (panel);
        const graph::PanelView view { panel,
                                      controlsFit,
                                      graphArea,
                                      spectrum,
                                      bands,
                                      graph::designRate (rate),
                                      graph::computeNodes (graphArea, parameters, graph::designRate (rate)),
                                      selectedBand };
        // The image starts cleared, so only what the painter draws shows.
        juce::Image image (juce::Image::ARGB, 1000, 820, true);
        juce::Graphics g (image);
        graph::paintSidechainPanel (g, view, {});
        return image;
    }
};
} // namespace

TEST (SidechainPainter, AllBandsOffDrawAFlatCurveAtTheCentre)
{
    const auto image = PaintRig().paint();
    for (const int x : { 400, 600, 900 })
    {
        // The 0 dB curve runs through the graph's centre row, 623 + 87 = 710.
        EXPECT_TRUE (pixelNear (image, x, 710, curveColour)) << x;
        EXPECT_TRUE (pixelNear (image, x, 690, graphBackground (690))) << x;
        EXPECT_TRUE (pixelNear (image, x, 730, graphBackground (730))) << x;
    }
    EXPECT_TRUE (pixelNear (image, 330, 700, panelBackground (700))) << "left of the graph";
    // A 1 kHz node would sit near x = 701.
    EXPECT_TRUE (pixelNear (image, 701, 690, graphBackground (690))) << "no node";
}

// A Bell of +12 dB at 1 kHz puts band 1's node at (701.12, 666.5), in the
// selected band's yellow; band 2's Bell at 5 kHz is drawn in the others'
// colour at x = 350 + 620 ln 250 / ln 1000 = 846.8, y = 710 - 6 x 3.625.
TEST (SidechainPainter, NodesSitOnTheCurveInTheirColours)
{
    PaintRig rig;
    rig.setBand (0, 2, 1000.0, 12.0);
    rig.setBand (1, 2, 5000.0, 6.0);
    const auto image = rig.paint();
    // The probe is 6 px left of the node's centre at (701.12, 666.5), where y = 710 - 12 x 3.625.
    EXPECT_TRUE (pixelNear (image, 695, 666, varncomp::activeYellow));
    // The node's centre is at (846.8, 688.25), so this probe lies 6 px left of it, as in the first
    // band.
    EXPECT_TRUE (pixelNear (image, 841, 688, otherNodeColour));
    EXPECT_TRUE (pixelNear (image, 400, 710, curveColour)) << "far below 1 kHz the curve is back at 0 dB";
}

// Bins at -24 dB fill three quarters of the height: up to 797 - 130.5 = 666.5.
TEST (SidechainPainter, SpectrumFillsUpToItsLevel)
{
    PaintRig rig;
    rig.spectrum.fill (-24.0f);
    const auto image = rig.paint();
    // The fill reaches 797 - 0.75 x 174 = 666.5, so rows 740 and 680 show it and row 655 does not.
    const auto filled = graphBackground (740).overlaidWith (juce::Colour (0xff92c9ed).withAlpha (0.32f));
    EXPECT_TRUE (pixelNear (image, 500, 740, filled));
    EXPECT_TRUE (pixelNear (image, 500, 680, graphBackground (680).overlaidWith (juce::Colour (0xff92c9ed).withAlpha (0.32f))));
    EXPECT_TRUE (pixelNear (image, 500, 655, graphBackground (655)));
}

TEST (SidechainPainter, UnavailableResponseDrawsNoCurveAndNoNodes)
{
    PaintRig rig;
    rig.rate = 800000.0;
    rig.setBand (0, 2, 1000.0, 12.0);
    const auto image = rig.paint();
    // Row 710 at x = 900 is where the flat curve would run.
    EXPECT_FALSE (varncomp::test::channelsNear (image.getPixelAt (900, 710), curveColour, varncomp::test::defaultChannelTolerance))
        << "no curve";
    // A 1 kHz node at +12 dB would cover this spot.
    EXPECT_TRUE (pixelNear (image, 695, 670, graphBackground (670))) << "no node";
}

TEST (SidechainPainter, LowRateDesignsAtFortyEightKilohertz)
{
    PaintRig rig;
    // 800 Hz is below the band's 1 kHz, yet the node is expected in place, as at 48 kHz.
    rig.rate = 800.0;
    rig.setBand (0, 2, 1000.0, 12.0);
    const auto image = rig.paint();
    EXPECT_TRUE (pixelNear (image, 900, 710, curveColour));
    EXPECT_TRUE (pixelNear (image, 695, 670, varncomp::activeYellow));
}

TEST (SidechainPainter, ShortPanelShowsOnlyItsBackgroundAndTheMessage)
{
    PaintRig rig;
    rig.controlsFit = false;
    const auto image = rig.paint();
    EXPECT_TRUE (pixelNear (image, 930, 640, panelBackground (640)));
    // Row 710 would carry the flat curve if the graph were drawn.
    EXPECT_TRUE (pixelNear (image, 930, 710, panelBackground (710))) << "no curve";
}

TEST (SidechainPainter, GraphUnderFiftyPixelsIsNotDrawn)
{
    PaintRig rig;
    // Under 50 px the graph is skipped, so x = 370, inside where it would start at 350, shows the
    // panel background.
    rig.panel = { 20, 608, 389, 204 }; // graph 389 - 340 = 49 px wide
    const auto image = rig.paint();
    EXPECT_TRUE (pixelNear (image, 370, 710, panelBackground (710)));
}
