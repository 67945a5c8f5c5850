/*
 * Runs the editor inside a real desktop window on an X server and checks what a user's clicks do
 * to the native window. Each test opens the editor through an EditorRig, wraps it in a
 * DesktopWindow and waits until the server has mapped it. Only then are toggles clicked or the
 * panel's visibility changed.
 */
#include "editor/support/EditorRig.h"
#include "editor/support/RealWindow.h"

#include <gtest/gtest.h>

namespace
{
using varncomp::test::clickThroughPeer;
using varncomp::test::DesktopWindow;
using varncomp::test::waitUntil;
using varncomp::test::XServerView;

// Clicks go through the window's peer, not straight to the button, and each one waits until the X
// server reports the new window size. The resize must therefore reach the native window, not just
// the component.
TEST (VarnEditorRealWindow, ToggleClicksThroughThePeerResizeTheWindow)
{
    XServerView server;
    ASSERT_TRUE (server.isOpen());
    varncomp::test::EditorRig rig;
    auto& editor = rig.open();
    auto& panel = rig.panel();
    {
        // The window lives in its own scope so that it is taken down before rig.close destroys the
        // editor.
        DesktopWindow window (editor);
        ASSERT_TRUE (window.waitUntilShown (server)) << "the window was never mapped at 1000 x 600";

        struct Click
        {
            juce::Button* toggle;
            int height;
            bool sidechainOpen, accentOpen;
        };
        // Heights of the window's size table: sidechain 220 + 600, accent 420 + 500, then back to 600.
        const Click clicks[] = {
            { &panel.sideChainButton, 820, true, false },     { &panel.accentMemoryButton, 920, false, true },
            { &panel.accentMemoryButton, 600, false, false }, { &panel.sideChainButton, 820, true, false },
            { &panel.sideChainButton, 600, false, false },
        };
        // The accent click that follows the sidechain click switches panels (920 high, sidechain
        // closed), and the next accent click returns the window to 600.
        for (const auto& click : clicks)
        {
            SCOPED_TRACE (click.height);
            ASSERT_TRUE (clickThroughPeer (*click.toggle));
            EXPECT_TRUE (waitUntil ([&] { return server.windowSize (*window.peer()) == juce::Rectangle<int> (0, 0, 1000, click.height); }))
                << "the X window is " << server.windowSize (*window.peer()).toString();
            EXPECT_EQ (editor.getHeight(), click.height);
            EXPECT_EQ (panel.sidechainOpen, click.sidechainOpen);
            EXPECT_EQ (panel.accentOpen, click.accentOpen);
        }
    }
    rig.close();
}

// The drag's armed flag is cleared only when the panel actually becomes hidden.
TEST (VarnEditorRealWindow, HidingThePanelEndsAGraphDrag)
{
    XServerView server;
    varncomp::test::EditorRig rig;
    auto& editor = rig.open();
    DesktopWindow window (editor);
    ASSERT_TRUE (window.waitUntilShown (server));
    auto& panel = rig.panel();
    panel.graphDrag.armed = true;
    panel.setVisible (true); // no change of visibility, nothing ends
    EXPECT_TRUE (panel.graphDrag.armed);
    panel.setVisible (false);
    EXPECT_FALSE (panel.graphDrag.armed);
}

} // namespace
