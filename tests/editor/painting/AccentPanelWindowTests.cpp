// The accent panel in a real window while the processor learns a groove
// under a scripted running transport: the tick brings the snapshot, the
// history and the markers, and the panel draws them into the two views.

#include "editor/support/EditorRig.h"
#include "editor/support/ImageProbe.h"
#include "editor/support/RealWindow.h"
#include "editor/visualisers/AccentGrooveLayout.h"
#include "editor/visualisers/AccentHistoryLayout.h"
#include "editor/visualisers/AccentVisualiserPalette.h"
#include "support/GroovePlayer.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using varncomp::test::waitUntil;

// Pixels of the area where `with` shows `without` under one remembered dot:
// the remembered colour at alpha 0.55 over what lies beneath.
int rememberedDotPixels (const juce::Image& with, const juce::Image& without, juce::Rectangle<int> area)
{
    const auto dot = varncomp::accent_palette::remembered;
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto beneath = without.getPixelAt (x, y);
            const auto shown = with.getPixelAt (x, y);
            if (shown != beneath && varncomp::test::channelsNear (shown, beneath.interpolatedWith (dot, 0.55f), 3))
                ++count;
        }
    return count;
}

int changedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}

TEST (AccentPanelInAWindow, ALearnedGrooveShowsRememberedDotsOnItsLanesAndHitTicks)
{
    varncomp::test::XServerView server;
    ASSERT_TRUE (server.isOpen());
    varncomp::test::EditorRig rig;
    rig.processor->prepareToPlay (varntest::grooveRate, 512);
    auto& editor = rig.open();
    auto& panel = rig.panel();
    {
        varncomp::test::DesktopWindow window (editor);
        ASSERT_TRUE (window.waitUntilShown (server));
        ASSERT_TRUE (varncomp::test::clickThroughPeer (panel.accentMemoryButton));
        ASSERT_TRUE (waitUntil ([&] { return editor.getHeight() == 920; }));

        // Six bars of 4/4 at 960 bpm: 1.6 s, well within both rings.
        varntest::playGroove (*rig.processor, { 4, 4 }, 6);
        ASSERT_TRUE (waitUntil ([&] { return panel.accentSnapshot.groove.count >= 4 && ! panel.visualMarkers.empty(); }))
            << "the tick never brought the groove; bars " << panel.accentSnapshot.groove.count;
        ASSERT_GT (panel.accentHistory.size(), 0u);

        const auto image = [&] { return panel.createComponentSnapshot (panel.getLocalBounds()); };
        const auto shown = image();
        const auto snapshot = panel.accentSnapshot;
        panel.accentSnapshot.groove.count = 0;
        const auto noGroove = image();
        panel.accentSnapshot = snapshot;
        const auto markers = panel.visualMarkers;
        panel.visualMarkers.clear();
        const auto noMarkers = image();
        panel.visualMarkers = markers;

        // Clicks have no low content: only HI-MID (2) and HIGH (3) remember them.
        const auto groove = varncomp::accent_groove::layoutFor (panel.accentGrooveBounds());
        const std::array<int, 4> expectDots { 0, 0, 1, 1 };
        for (int lane = 0; lane < 4; ++lane)
        {
            const auto band = juce::Rectangle<float> (groove.plot.getX(), groove.laneCentreY (lane) - groove.laneHeight / 2.0f,
                                                      groove.plot.getWidth(), groove.laneHeight)
                                  .toNearestInt();
            const int dots = rememberedDotPixels (shown, noGroove, band);
            if (expectDots[static_cast<std::size_t> (lane)] != 0)
                EXPECT_GT (dots, 10) << "lane " << lane;
            else
                EXPECT_EQ (changedPixels (shown, noGroove, band), 0) << "lane " << lane;
        }

        // Ticks hang from the top of the history plot, 5 px or more.
        const auto history = varncomp::accent_history::layoutFor (panel.accentHistoryBounds());
        const auto tickRows = history.plot.withHeight (5.0f).toNearestInt();
        EXPECT_GT (changedPixels (shown, noMarkers, tickRows), 0) << "no hit ticks in the history view";
        if (testing::Test::HasFailure())
            varncomp::test::saveProbeImage (shown, "accent-panel");
    }
    rig.close();
    rig.processor->releaseResources();
}

} // namespace
