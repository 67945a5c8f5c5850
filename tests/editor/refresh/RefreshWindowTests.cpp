// The tick under its own timer, in a real window: the message loop runs and
// the panel refreshes 30 times a second while the lower panels come and go.

#include "editor/sidechain/GraphGeometry.h"
#include "editor/support/DisplayRings.h"
#include "editor/support/EditorRig.h"
#include "editor/support/ImageProbe.h"
#include "editor/support/RealWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using varncomp::test::clickThroughPeer;
using varncomp::test::waitUntil;

TEST (RefreshInAWindow, PanelsOpenAndCloseCleanlyWhileTheTickRuns)
{
    varncomp::test::XServerView server;
    ASSERT_TRUE (server.isOpen());
    varncomp::test::EditorRig rig;
    auto& editor = rig.open();
    auto& panel = rig.panel();
    auto& history = rig.processor->getHistoryCollector();
    {
        varncomp::test::DesktopWindow window (editor);
        ASSERT_TRUE (window.waitUntilShown (server));

        varncomp::test::pushHistoryPoints (history, 5);
        ASSERT_TRUE (waitUntil ([&] { return panel.accentHistory.size() == 5; })) << "the timer never drained the history";

        ASSERT_TRUE (clickThroughPeer (panel.sideChainButton));
        EXPECT_TRUE (waitUntil ([&] { return panel.spectrumWorker.isRunning(); })) << "the tick never started the spectrum thread";

        ASSERT_TRUE (clickThroughPeer (panel.accentMemoryButton));
        EXPECT_TRUE (waitUntil ([&] { return panel.accentOpen && editor.getHeight() == 920; }));
        EXPECT_FALSE (panel.spectrumWorker.isRunning());

        varncomp::test::pushHistoryPoints (history, 3);
        EXPECT_TRUE (waitUntil ([&] { return panel.accentHistory.size() == 8; }));

        ASSERT_TRUE (clickThroughPeer (panel.accentMemoryButton));
        ASSERT_TRUE (clickThroughPeer (panel.sideChainButton));
        EXPECT_TRUE (waitUntil ([&] { return panel.spectrumWorker.isRunning() && editor.getHeight() == 820; }));
    }
    rig.close(); // with the sidechain panel open and its thread running

    EXPECT_TRUE (rig.processor->getDetectorSpectrum().tryClaimConsumer());
    EXPECT_TRUE (history.tryClaimConsumer());
    EXPECT_TRUE (rig.processor->getMarkerCollector().tryClaimConsumer());
}

TEST (RefreshInAWindow, AGraphDragEndsWhenItsBandChangesShape)
{
    varncomp::test::XServerView server;
    varncomp::test::EditorRig rig;
    auto& editor = rig.open();
    auto& panel = rig.panel();
    varncomp::test::DesktopWindow window (editor);
    ASSERT_TRUE (window.waitUntilShown (server));

    rig.setRawValue ("sc_2_shape", 1.0f); // Bell
    panel.graphDrag.armed = true;
    panel.graphDrag.band = 1;
    panel.graphDrag.shapeId = panel.currentBandShape (1);
    panel.timerCallback();
    EXPECT_TRUE (panel.graphDrag.armed) << "the band kept its shape";

    rig.setRawValue ("sc_2_shape_ext", 3.0f);
    EXPECT_TRUE (waitUntil ([&] { return ! panel.graphDrag.armed; }));
}

// The topmost row of the column where the two images differ, or `none`.
int topmostChange (const juce::Image& a, const juce::Image& b, int x, juce::Range<int> rows, int none)
{
    for (int y = rows.getStart(); y < rows.getEnd(); ++y)
        if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            return y;
    return none;
}

TEST (RefreshInAWindow, ASineFedToTheProcessorRisesInTheSpectrumAtItsFrequency)
{
    varncomp::test::XServerView server;
    ASSERT_TRUE (server.isOpen());
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    varncomp::test::EditorRig rig;
    rig.processor->prepareToPlay (rate, blockSize);
    auto& editor = rig.open();
    auto& panel = rig.panel();
    auto& spectrum = rig.processor->getDetectorSpectrum();
    {
        varncomp::test::DesktopWindow window (editor);
        ASSERT_TRUE (window.waitUntilShown (server));
        ASSERT_TRUE (clickThroughPeer (panel.sideChainButton));
        ASSERT_TRUE (waitUntil ([&] { return panel.spectrumWorker.isRunning() && editor.getHeight() == 820; }));
        const auto silent = panel.createComponentSnapshot (panel.getLocalBounds());

        // 1 kHz lies between bins 42 and 43 (23.4375 Hz apart: 48 kHz / 2048);
        // a sine of amplitude 0.5 (-6 dBFS) reads -6 dB at a bin centre and
        // down to 1.4 dB less between bins under the Hann window.
        const auto displayedAt1k = [&] { return std::max (panel.spectrumDisplayDb[42], panel.spectrumDisplayDb[43]); };
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0;
        int fed = 0;
        for (; fed < static_cast<int> (rate) && displayedAt1k() < -9.0f; fed += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto sample = static_cast<float> (0.5 * std::sin (phase));
                phase += juce::MathConstants<double>::twoPi * 1000.0 / rate;
                buffer.setSample (0, i, sample);
                buffer.setSample (1, i, sample);
            }
            rig.processor->processBlock (buffer, midi);
            // The spectrum thread keeps pace (its ring holds a third of a second)
            // while the message loop runs the tick.
            ASSERT_TRUE (waitUntil ([&] { return spectrum.unread() == 0; }));
        }
        ASSERT_GE (displayedAt1k(), -9.0f) << "after " << fed << " samples";
        const auto fed1k = panel.createComponentSnapshot (panel.getLocalBounds());

        // The graph is the sidechain panel less 330 left, 10 right, 15 above and
        // 15 below; x = gx + gw x log(f / 20) / log(1000) puts 1 kHz at 701 and
        // 35 Hz at 400. A level L rises to y = bottom - gh x (L + 96) / 96: from
        // 632.1 for -5 dB to 639.3 for -9 dB in the 620 x 174 graph at y 623.
        const auto graph = varncomp::sidechain_graph::graphBounds (panel.sidechainBounds()).toNearestInt();
        ASSERT_EQ (graph, juce::Rectangle<int> (350, 623, 620, 174));
        const juce::Range<int> rows { graph.getY(), graph.getBottom() };
        const int top1k = topmostChange (silent, fed1k, 701, rows, graph.getBottom());
        EXPECT_GE (top1k, 631);
        EXPECT_LE (top1k, 640);
        EXPECT_GE (topmostChange (silent, fed1k, 400, rows, graph.getBottom()), graph.getBottom() - 2) << "35 Hz rose";
        if (HasFailure())
            varncomp::test::saveProbeImage (fed1k, "sine");
    }
    rig.close();
    rig.processor->releaseResources();
}

} // namespace
