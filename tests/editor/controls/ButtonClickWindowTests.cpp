// Clicking a button in a real window marks nothing by itself: buttons are
// not watched by the interaction tracker, and Save's and Hold's own work
// leaves the marks alone.

#include "UsedMarkProbes.h"

#include "editor/controls/ControlProperties.h"
#include "editor/look/Palette.h"
#include "editor/support/EditorRig.h"
#include "editor/support/RealWindow.h"
#include "support/FakeInput.h"

#include <gtest/gtest.h>

namespace
{
using varncomp::test::waitUntil;

TEST (ButtonClicksInAWindow, SaveAndHoldMarkNothing)
{
    const varncomp::test::XServerView server;
    ASSERT_TRUE (server.isOpen());
    const varntest::FakePointer pointer;
    ASSERT_TRUE (pointer.isUsable());

    varncomp::test::EditorRig rig;
    auto& editor = rig.open();
    auto& panel = rig.panel();
    // The click reaches a counter in place of the preset file chooser, so
    // that no dialog opens.
    int saveClicks = 0;
    panel.saveButton.onClick = [&saveClicks] { ++saveClicks; };
    panel.setAccentOpen (true); // the window grows to 1000 x 920, where Hold is shown

    const varncomp::test::DesktopWindow window (editor);
    ASSERT_TRUE (window.waitUntilShown (server));
    ASSERT_TRUE (panel.accentHoldButton.isShowing());
    ASSERT_TRUE (varntest::markedBelow (panel).isEmpty()) << varntest::markedBelow (panel).joinIntoString (", ");

    pointer.clickLeft (panel.saveButton.getScreenBounds().getCentre());
    pointer.clickLeft (panel.accentHoldButton.getScreenBounds().getCentre());
    ASSERT_TRUE (waitUntil ([&] { return saveClicks == 1 && rig.rawValue ("accent_hold") > 0.5f; }))
        << saveClicks << " Save clicks, Accent Hold " << rig.rawValue ("accent_hold");

    EXPECT_FALSE (panel.saveButton.getProperties().contains (varncomp::controlProperty::varnUsed));
    EXPECT_FALSE (panel.accentHoldButton.getProperties().contains (varncomp::controlProperty::varnUsed));
    EXPECT_TRUE (varntest::markedBelow (panel).isEmpty()) << varntest::markedBelow (panel).joinIntoString (", ");
    for (const auto& caption : panel.mainLabels)
        EXPECT_EQ (varntest::captionColour (caption), varncomp::muted) << caption.getText();
}

} // namespace
