#include "editor/support/EditorRig.h"
#include "editor/support/RealWindow.h"

#include <gtest/gtest.h>

namespace
{

// Opening and closing the window repeatedly with the sidechain panel open
// and its spectrum thread running: the thread, the timer and the
// attachments must all be gone before the panel's members are. The address
// sanitizer build (scripts/asan) runs this to catch a use after free.
TEST (VarnEditorLifetime, OpenAndCloseWithTheSidechainPanelOpen)
{
    varncomp::test::XServerView server;
    ASSERT_TRUE (server.isOpen());
    varncomp::test::EditorRig rig;
    rig.processor->prepareToPlay (48000.0, 512);

    for (int cycle = 0; cycle < 8; ++cycle)
    {
        SCOPED_TRACE (cycle);
        auto& editor = rig.open();
        {
            varncomp::test::DesktopWindow window (editor);
            ASSERT_TRUE (window.waitUntilShown (server));
            auto& panel = rig.panel();
            ASSERT_TRUE (varncomp::test::clickThroughPeer (panel.sideChainButton));
            ASSERT_TRUE (panel.sidechainOpen);
            ASSERT_TRUE (panel.spectrumWorker.start (48000.0));
            panel.timerCallback();
            EXPECT_TRUE (window.waitUntilShown (server)); // at its new size
        }
        rig.close();
        EXPECT_TRUE (rig.processor->getDetectorSpectrum().tryClaimConsumer());
        rig.processor->getDetectorSpectrum().releaseConsumer();
    }
    rig.processor->releaseResources();
}

} // namespace
