/*
 * Checks the editor's height and its constrainer's limits as the sidechain and accent toggles open
 * and close a lower panel. Click sets a toggle synchronously, so each resize has finished by the
 * time click returns. Each case then reads the editor's height and width and the limits the
 * constrainer holds. The window's width is never changed by this. The height is the open panel's
 * height plus a remembered main height, which is kept between 500 and 800. Without a lower panel
 * the limits are 500 to 800 high. With the sidechain they are 720 to 1020 (220 added), and the
 * accent panel fixes the minimum at 920.
 */
#include "editor/support/EditorRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

struct SizeLimits
{
    int minWidth, minHeight, maxWidth, maxHeight;
    // The defaulted comparison lets EXPECT_EQ compare whole limit sets.
    bool operator== (const SizeLimits&) const = default;
};

// This lets gtest print both sides of a failed limit comparison as "minWxminH .. maxWxmaxH".
std::ostream& operator<< (std::ostream& stream, const SizeLimits& limits)
{
    return stream << limits.minWidth << "x" << limits.minHeight << " .. " << limits.maxWidth << "x" << limits.maxHeight;
}

SizeLimits limitsOf (VarnEditor& editor)
{
    const auto* constrainer = editor.getConstrainer();
    return { constrainer->getMinimumWidth(), constrainer->getMinimumHeight(), constrainer->getMaximumWidth(),
             constrainer->getMaximumHeight() };
}

enum class Step
{
    sideChainOn,
    sideChainOff,
    accentOn,
    accentOff,
};

// Both Off steps set the state to false; the On steps set it to true on the toggle for their
// panel.
void click (varncomp::CompressorPanel& panel, Step step)
{
    auto& toggle = step == Step::sideChainOn || step == Step::sideChainOff ? panel.sideChainButton : panel.accentMemoryButton;
    toggle.setToggleState (step == Step::sideChainOn || step == Step::accentOn, juce::sendNotificationSync);
}

TEST (VarnEditorWindow, NewEditorIs1000By600WithTheFullLimits)
{
    varncomp::test::EditorRig rig;
    auto& editor = rig.open();
    EXPECT_EQ (editor.getWidth(), 1000);
    EXPECT_EQ (editor.getHeight(), 600);
    EXPECT_EQ (limitsOf (editor), (SizeLimits { 800, 500, 1600, 1220 }));
    EXPECT_TRUE (editor.isResizable());
    EXPECT_EQ (rig.panel().getBounds(), editor.getLocalBounds());
    EXPECT_FALSE (rig.panel().sidechainOpen);
    EXPECT_FALSE (rig.panel().accentOpen);
}

TEST (VarnEditorWindow, TogglesSizeTheWindowByTheLowerPanel)
{
    struct Case
    {
        const char* name;
        // The new editor starts at 1000 x 600, so 0 leaves the height at 600.
        int startHeight; // 0 keeps the new editor's size
        std::vector<Step> steps;
        std::vector<int> heights; // after each step
        SizeLimits finalLimits;
    };
    // Heights: sidechain 220 + remembered main, accent 420 + 500, none the
    // remembered main; remembered = clamp(H - old lower, 500, 800), not
    // updated when leaving the accent panel.
    const Case cases[] = {
        { "from 600", 0, { Step::sideChainOn, Step::accentOn, Step::accentOff }, { 820, 920, 600 }, { 800, 500, 1600, 800 } },
        { "sidechain limits", 0, { Step::sideChainOn }, { 820 }, { 800, 720, 1600, 1020 } },
        { "accent limits", 0, { Step::accentOn }, { 920 }, { 800, 920, 1600, 1220 } },
        { "700 via accent", 700, { Step::accentOn, Step::accentOff }, { 920, 700 }, { 800, 500, 1600, 800 } },
        { "sidechain off", 0, { Step::sideChainOn, Step::sideChainOff }, { 820, 600 }, { 800, 500, 1600, 800 } },
        // 1100 - 0 clamps to 800: 220 + 800
        { "1100 to sidechain", 1100, { Step::sideChainOn }, { 1020 }, { 800, 720, 1600, 1020 } },
        // a host that ignored the limits: 450 clamps up to 500
        { "forced 450 to sidechain", 450, { Step::sideChainOn }, { 720 }, { 800, 720, 1600, 1020 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        varncomp::test::EditorRig rig;
        auto& editor = rig.open();
        if (c.startHeight > 0)
            editor.setSize (1000, c.startHeight);
        // Steps and heights are paired by index; the limits are checked only after the last step.
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            click (rig.panel(), c.steps[i]);
            EXPECT_EQ (editor.getHeight(), c.heights[i]) << "after step " << i;
            EXPECT_EQ (editor.getWidth(), 1000) << "after step " << i;
            EXPECT_EQ (rig.panel().getBounds(), editor.getLocalBounds());
        }
        EXPECT_EQ (limitsOf (editor), c.finalLimits);
    }
}

TEST (VarnEditorWindow, SwitchingThroughTheAccentPanelReturnsToTheUsersMainHeight)
{
    varncomp::test::EditorRig rig;
    auto& editor = rig.open();
    click (rig.panel(), Step::sideChainOn);
    // With the sidechain open the main area is 1000 - 220 = 780, and that value is remembered when
    // the accent panel opens at its fixed 420 + 500 = 920.
    editor.setSize (1000, 1000); // main area 780
    click (rig.panel(), Step::accentOn);
    EXPECT_EQ (editor.getHeight(), 920);
    EXPECT_EQ (editor.getRememberedMainHeight(), 780);
    // Opening the sidechain closes the accent panel and uses the remembered 780 rather than the
    // accent panel's 500.
    click (rig.panel(), Step::sideChainOn);
    EXPECT_EQ (editor.getHeight(), 1000); // 220 + 780
    EXPECT_FALSE (rig.panel().accentOpen);
}

TEST (VarnEditorWindow, WidthIsNeverChangedByThePanels)
{
    varncomp::test::EditorRig rig;
    auto& editor = rig.open();
    editor.setSize (1234, 600);
    for (const auto step : { Step::sideChainOn, Step::accentOn, Step::sideChainOn, Step::sideChainOff })
    {
        click (rig.panel(), step);
        EXPECT_EQ (editor.getWidth(), 1234);
    }
}

TEST (VarnEditorWindow, ClosingThePanelThatIsNotOpenKeepsTheWindow)
{
    // A lower panel stays open here, so the window must keep its height.
    varncomp::test::EditorRig rig;
    auto& editor = rig.open();
    click (rig.panel(), Step::accentOn);
    // Closing a panel that is already closed leaves the height and limits as they are.
    rig.panel().setSidechainOpen (false);
    EXPECT_EQ (editor.getHeight(), 920);
    EXPECT_TRUE (rig.panel().accentOpen);
    EXPECT_EQ (limitsOf (editor), (SizeLimits { 800, 920, 1600, 1220 }));

    click (rig.panel(), Step::sideChainOn);
    rig.panel().setAccentOpen (false);
    EXPECT_EQ (editor.getHeight(), 820);
    EXPECT_TRUE (rig.panel().sidechainOpen);
    EXPECT_EQ (limitsOf (editor), (SizeLimits { 800, 720, 1600, 1020 }));
}

TEST (VarnEditorWindow, AccentCallbacksReachTheProcessor)
{
    varncomp::test::EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    // The callbacks are checked before they are called, because an empty one would fail the call
    // instead of the expectation.
    ASSERT_TRUE (panel.setAccentBypass != nullptr && panel.isAccentBypassed != nullptr);
    panel.setAccentBypass (true);
    EXPECT_TRUE (rig.processor->isAccentBypassed());
    EXPECT_TRUE (panel.isAccentBypassed());
    panel.setAccentBypass (false);
    EXPECT_FALSE (panel.isAccentBypassed());

    // The processor has played nothing here, so the snapshot holds its starting values: 4 memory
    // bars, a bar length of 4.0 and no valid clock.
    const auto snapshot = panel.readAccentSnapshot();
    EXPECT_EQ (snapshot.memoryBars, 4);
    EXPECT_EQ (snapshot.barLength, 4.0);
    EXPECT_FALSE (snapshot.clockValid);
    EXPECT_TRUE (panel.requestAccentForget != nullptr);
}

} // namespace
