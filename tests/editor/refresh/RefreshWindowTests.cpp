// The tick under its own timer, in a real window: the message loop runs and
// the panel refreshes 30 times a second while the lower panels come and go.

#include "editor/support/DisplayRings.h"
#include "editor/support/EditorRig.h"
#include "editor/support/RealWindow.h"

#include <gtest/gtest.h>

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

} // namespace
