/*
 * Tests the compressor panel when it is attached to a real VarnProcessor through its editor. It
 * covers which controls carry a used mark and how a caption recolours, at which panel heights the
 * band and accent controls appear, and whether a new editor shows the processor's accent bypass. A
 * final test drives a real X11 window with XTest fake pointer events and polls with waitUntil
 * until the editor has handled them.
 */
#include "editor/controls/ControlProperties.h"
#include "editor/look/Palette.h"
#include "editor/support/RealWindow.h"
#include "editor/window/VarnEditor.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace
{
using varncomp::test::waitUntil;

// Members are initialised in declaration order: the processor first, then the editor made by it,
// then the panel taken from the editor. Reordering these members would use objects before they
// exist. If the editor is not a VarnEditor, the dynamic_cast leaves it null and getPanel()
// dereferences null.
struct EditorOnProcessor
{
    VarnProcessor processor;
    std::unique_ptr<VarnEditor> editor { dynamic_cast<VarnEditor*> (processor.createEditor()) };
    varncomp::CompressorPanel& panel { editor->getPanel() };

    // Takes the value in the parameter's own units, for example -30 dB. convertTo0to1 turns it
    // into a normalised value, and setValueNotifyingHost tells listeners about it as a host change
    // would.
    void setParameter (const juce::String& id, float plainValue)
    {
        auto* parameter = processor.getParameterTree().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }
};

// Looks only at the panel's direct children by name, so a marked text box inside a slider is not
// listed.
juce::StringArray markedChildren (const juce::Component& panel)
{
    juce::StringArray marked;
    for (auto* child : panel.getChildren())
        if (varncomp::isMarkedUsed (*child))
            marked.add (child->getName());
    return marked;
}

TEST (PanelControls, ANewPanelMarksOnlyByTheStyleRuleAndLaterChangesMark)
{
    EditorOnProcessor fresh;
    // A fresh panel carries no marks, and the DRY knob's starting value displays as "Mute".
    EXPECT_TRUE (markedChildren (fresh.panel).isEmpty()) << markedChildren (fresh.panel).joinIntoString (", ");
    EXPECT_EQ (fresh.panel.mainLabels[8].getText(), "DRY");
    EXPECT_EQ (fresh.panel.mainSliders[8].getTextFromValue (fresh.panel.mainSliders[8].getValue()), "Mute");

    // The change through the processor marks THRESHOLD, and the direct slider change marks Accent
    // Surprise.
    fresh.setParameter ("threshold_db", -30.0f);
    fresh.panel.accentSurpriseSlider.setValue (0.5, juce::sendNotificationSync);
    auto marked = markedChildren (fresh.panel);
    // sort(false) is case-sensitive, so "Accent Surprise" sorts before "THRESHOLD".
    marked.sort (false);
    EXPECT_EQ (marked, juce::StringArray ({ "Accent Surprise", "THRESHOLD" })) << marked.joinIntoString (", ");
    EXPECT_EQ (fresh.panel.mainLabels[0].findColour (juce::Label::textColourId), juce::Colour (0xffffd699));

    // After clearAllUsedStates, the mark made through the parameter is gone and caption 0 is muted
    // again, but Accent Surprise stays marked. The test pins that split.
    fresh.panel.clearAllUsedStates();
    EXPECT_EQ (markedChildren (fresh.panel), juce::StringArray ({ "Accent Surprise" }));
    EXPECT_EQ (fresh.panel.mainLabels[0].findColour (juce::Label::textColourId), varncomp::muted);
}

TEST (PanelControls, BandControlsShowFrom630AndAccentControlsFrom820)
{
    EditorOnProcessor fresh;
    auto& panel = fresh.panel;
    panel.setSidechainOpen (true);
    // Asking for band 9 selects the last band, index 5, and turns its button on.
    panel.selectSidechainBand (9);
    EXPECT_EQ (panel.selectedBand, 5u);
    EXPECT_TRUE (panel.bandButtons[5].getToggleState());

    // Band controls appear at a height of exactly 630. Band 0 stays hidden because only the
    // selected band is shown.
    for (const auto& [height, shown] : { std::pair { 629, false }, std::pair { 630, true } })
    {
        panel.setSize (1000, height);
        EXPECT_EQ (panel.externalSidechainButton.isVisible(), shown) << height;
        EXPECT_EQ (panel.bandShapeBoxes[5].isVisible(), shown) << height;
        EXPECT_EQ (panel.bandSliders[5][0].isVisible(), shown) << height;
        EXPECT_FALSE (panel.bandShapeBoxes[0].isVisible()) << height;
    }

    // With the accent panel open, its controls appear at a height of exactly 820.
    panel.setAccentOpen (true);
    for (const auto& [height, shown] : { std::pair { 819, false }, std::pair { 820, true } })
    {
        panel.setSize (1000, height);
        for (auto* c :
             { static_cast<juce::Component*> (&panel.accentBarsSlider), static_cast<juce::Component*> (&panel.accentToleranceSlider),
               static_cast<juce::Component*> (&panel.accentHoldButton), static_cast<juce::Component*> (&panel.accentForgetButton),
               static_cast<juce::Component*> (&panel.accentBypassButton) })
            EXPECT_EQ (c->isVisible(), shown) << c->getName() << " at " << height;
    }
}

TEST (PanelControls, ANewEditorShowsABypassedAccentMemory)
{
    VarnProcessor processor;
    // Bypass is set before the editor exists. The editor must show it on its button, and creating
    // the editor must not clear it on the processor.
    processor.setAccentBypassed (true);
    const std::unique_ptr<VarnEditor> editor { dynamic_cast<VarnEditor*> (processor.createEditor()) };
    EXPECT_TRUE (editor->getPanel().accentBypassButton.getToggleState());
    EXPECT_TRUE (processor.isAccentBypassed());
}

struct DisplayCloser
{
    // The deleter closes the display on every exit from the test, including an early return from a
    // failed ASSERT.
    void operator() (Display* display) const { XCloseDisplay (display); }
};

// A wheel turn over THRESHOLD's text box in a real window marks the box and
// the knob and lights caption 0.
TEST (PanelControlsInAWindow, AWheelOverTheThresholdBoxMarksItAndItsCaption)
{
    // nullptr opens the display named by the DISPLAY environment variable, so this test needs a
    // running X server.
    std::unique_ptr<Display, DisplayCloser> display { XOpenDisplay (nullptr) };
    ASSERT_NE (display, nullptr);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // The XTest extension is needed for the fake motion and button events below.
    ASSERT_TRUE (XTestQueryExtension (display.get(), &eventBase, &errorBase, &major, &minor));

    EditorOnProcessor fresh;
    fresh.editor->setTopLeftPosition (40, 40);
    fresh.editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    fresh.editor->setVisible (true);
    ASSERT_TRUE (waitUntil ([&] { return fresh.editor->isShowing() && fresh.editor->getPeer() != nullptr; }));

    // The slider's text box is found as its Label child.
    auto& knob = fresh.panel.mainSliders[0];
    juce::Component* box = nullptr;
    for (auto* child : knob.getChildren())
        if (dynamic_cast<juce::Label*> (child) != nullptr)
            box = child;
    ASSERT_NE (box, nullptr);
    // The wheel goes to the window under the pointer, which must be this one
    // even when an earlier test's window has not left the screen yet: raise
    // it, and wait until JUCE has seen the pointer arrive over the box itself.
    fresh.editor->toFront (false);
    const auto target = box->getScreenBounds().getCentre();
    ASSERT_TRUE (waitUntil (
        [&]
        {
            // The motion is sent again on each poll until JUCE reports the box, or a child of it,
            // under the mouse.
            XTestFakeMotionEvent (display.get(), -1, target.x, target.y, CurrentTime);
            XFlush (display.get());
            const auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
            return under != nullptr && (under == box || box->isParentOf (under));
        }));
    // A press and release of X button 4 makes one wheel step.
    XTestFakeButtonEvent (display.get(), 4, True, CurrentTime);
    XTestFakeButtonEvent (display.get(), 4, False, CurrentTime);
    XFlush (display.get());

    // Wait for the mark because the wheel event reaches JUCE asynchronously.
    EXPECT_TRUE (waitUntil ([&] { return varncomp::isMarkedUsed (*box); }));
    EXPECT_TRUE (varncomp::isMarkedUsed (knob));
    EXPECT_EQ (fresh.panel.mainLabels[0].findColour (juce::Label::textColourId), juce::Colour (0xffffd699));
    // Only caption 0 lights up; the neighbouring caption stays muted.
    EXPECT_EQ (fresh.panel.mainLabels[1].findColour (juce::Label::textColourId), varncomp::muted);
    // Take the window off the desktop so it does not receive the next test's pointer events.
    fresh.editor->removeFromDesktop();
}
} // namespace
