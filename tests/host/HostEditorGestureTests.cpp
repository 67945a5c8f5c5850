// What a host hears while a user works the bundle's editor with the mouse:
// real input through the X test extension, heard through listeners on the
// hosted instance's parameters.

#include "HostedEditorWindow.h"
#include "HostedParameterRecorder.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace
{
using varncomp::test::defaultWaitMs;
using varncomp::test::waitUntil;
using varncomp::test::XServerView;
using varntest::HostedParameterEvent;

// A popup menu takes no release in its first 250 ms (it could belong to the
// click that opened it); a click is sent only once the popup has been on the
// screen longer than that.
constexpr juce::uint32 menuReleaseGuardMs = 300;

// Control centres in the 1000 px wide editor (panel layout):
// THRESHOLD's rotary: knob 0 (26, 410, 77, 163) above its 24 px text box.
const juce::Point<int> thresholdKnob { 26 + 38, 410 + 60 };
// The style menu (676, 24, 95, 17).
const juce::Point<int> styleMenu { 676 + 47, 24 + 8 };
// Band 1's shape menu with the sidechain panel open at 1000 x 820: (85, 647, 125, 25).
const juce::Point<int> bandOneShapeMenu { 85 + 62, 647 + 12 };
// Hold, Forget and Bypass with the accent panel open at 1000 x 920: (34, 868, 119, 34),
// (158, 868, ...), (282, 868, ...).
const juce::Point<int> holdButton { 34 + 59, 868 + 17 };
const juce::Point<int> forgetButton { 158 + 59, 868 + 17 };
const juce::Point<int> bypassButton { 282 + 59, 868 + 17 };
const juce::Point<int> bypassCapsuleLeftEnd { 282 + 6, 868 + 17 };

constexpr float valueTolerance = 1.0e-5f;

class HostedEditorGestures : public varntest::HostedEditorTest
{
protected:
    void beforeOpening() override { recorder = std::make_unique<varntest::HostedParameterRecorder> (*plugin); }
    void afterClosing() override { recorder.reset(); }

    bool openLowerPanel (juce::Point<int> toggle, int windowHeight)
    {
        pointer.clickLeft (open->onScreen (toggle));
        return open->waitForSize (server, 1000, windowHeight);
    }

    bool waitForGestureEnds (int count)
    {
        return waitUntil ([&] { return recorder->endsHeard() >= count; });
    }

    // Opens a menu by a click on it and chooses item `item` (from 1) of its
    // `items` by a click in that item's share of the popup's height.
    bool chooseFromMenu (juce::Point<int> menu, int item, int items)
    {
        for (int opening = 0; opening < 3; ++opening)
        {
            const auto heardBefore = recorder->events().size();
            const auto before = server.mappedTopLevelWindows();
            pointer.clickLeft (open->onScreen (menu));

            std::optional<XServerView::TopLevelWindow> popup;
            if (! waitUntil (
                    [&]
                    {
                        popup = newWindowSince (before);
                        // Shadow strips are mapped beside the menu, and may be
                        // mapped before it: wait for a window that can hold the items.
                        return popup.has_value() && popup->screenBounds.getWidth() >= 40 && popup->screenBounds.getHeight() >= items * 10;
                    }))
            {
                ADD_FAILURE() << "no popup window appeared";
                return false;
            }
            const auto seen = juce::Time::getMillisecondCounter();
            waitUntil ([&] { return juce::Time::getMillisecondCounter() > seen + menuReleaseGuardMs; });

            // JUCE may place or size a popup again after it first appears:
            // aim only once its geometry has held still over several looks.
            auto area = popup->screenBounds;
            int stillLooks = 0;
            waitUntil (
                [&]
                {
                    const auto now = boundsOf (popup->id);
                    if (! now.has_value())
                        return true;
                    if (*now == area)
                        return ++stillLooks >= 5;
                    stillLooks = 0;
                    area = *now;
                    return false;
                });

            const auto closed = [&] { return ! isMapped (popup->id); };
            if (closed())
            {
                // On a loaded machine the release of the opening click can reach
                // the menu after its guard and pick the item under the pointer.
                // That pick is the opening click's, not the test's: let its
                // gestures arrive, forget them and open the menu again.
                waitUntil ([&] { return recorder->endsHeard() > 0; }, defaultWaitMs / 3);
                dispatchAWhile();
                recorder->keepFirst (heardBefore);
                continue;
            }

            const juce::Point<int> target { area.getCentreX(), area.getY() + area.getHeight() * (2 * item - 1) / (2 * items) };
            // The menu takes the item it shows highlighted when the button
            // comes up: press only once the item under the pointer is the
            // highlighted one, so that a missed aim fails as such.
            pointer.moveTo (target);
            const juce::Point<int> itemLeftEdge { area.getX() + 6, target.y };
            if (! waitUntil ([&] { return looksHighlighted (server.screenPixel (itemLeftEdge)); }, defaultWaitMs / 3))
            {
                ADD_FAILURE() << "item " << item << " of the popup at " << area.toString() << " was never highlighted";
                return false;
            }
            // A click that a slow machine still delivered inside the guard is
            // ignored by the menu: click again while it stays open.
            for (int attempt = 0; attempt < 3; ++attempt)
            {
                pointer.clickLeft (target);
                if (waitUntil (closed, defaultWaitMs / 3))
                    return true;
            }
            ADD_FAILURE() << "the popup at " << area.toString() << " stayed open";
            return false;
        }
        ADD_FAILURE() << "the menu closed by itself at every opening";
        return false;
    }

    // The menus' highlighted item is filled warm orange-red; their background is a dark blue.
    static bool looksHighlighted (juce::Colour colour) { return colour.getRed() > 120 && colour.getRed() > 3 * colour.getBlue(); }

    // Lets events already sent arrive before the test looks at what was heard.
    static void dispatchAWhile()
    {
        const auto start = juce::Time::getMillisecondCounter();
        waitUntil ([&] { return juce::Time::getMillisecondCounter() > start + 200; });
    }

    std::optional<juce::Rectangle<int>> boundsOf (decltype (XServerView::TopLevelWindow::id) id) const
    {
        for (const auto& window : server.mappedTopLevelWindows())
            if (window.id == id)
                return window.screenBounds;
        return std::nullopt;
    }

    // The largest window mapped since `before`: a popup comes with drop-shadow
    // windows of its own, thin strips that must not be taken for the menu.
    std::optional<XServerView::TopLevelWindow> newWindowSince (const std::vector<XServerView::TopLevelWindow>& before) const
    {
        std::optional<XServerView::TopLevelWindow> largest;
        for (const auto& window : server.mappedTopLevelWindows())
            if (std::none_of (before.begin(), before.end(), [&] (const auto& old) { return old.id == window.id; }))
                if (! largest.has_value() || window.screenBounds.getWidth() * window.screenBounds.getHeight() >
                                                 largest->screenBounds.getWidth() * largest->screenBounds.getHeight())
                    largest = window;
        return largest;
    }

    bool isMapped (unsigned long window) const
    {
        const auto windows = server.mappedTopLevelWindows();
        return std::any_of (windows.begin(), windows.end(), [&] (const auto& w) { return w.id == window; });
    }

    std::unique_ptr<varntest::HostedParameterRecorder> recorder;
};

struct ExpectedEvent
{
    HostedParameterEvent::Kind kind;
    const char* parameter;
    float normalised = 0.0f;
};

void expectEvents (const std::vector<HostedParameterEvent>& heard, const std::vector<ExpectedEvent>& expected)
{
    ASSERT_EQ (heard.size(), expected.size()) << testing::PrintToString (heard);
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE (testing::PrintToString (heard[i]));
        EXPECT_EQ (heard[i].kind, expected[i].kind);
        EXPECT_EQ (heard[i].parameter, expected[i].parameter);
        if (expected[i].kind == HostedParameterEvent::value)
        {
            EXPECT_NEAR (heard[i].normalised, expected[i].normalised, valueTolerance);
        }
    }
}

TEST_F (HostedEditorGestures, ADragOnThresholdIsOneGestureOfRisingValues)
{
    // 40 px up in eight steps: the knob rises from its default -18 dB, which
    // is (-18 + 60) / 60 = 0.7 of the -60 .. 0 dB range.
    pointer.dragLeft (open->onScreen (thresholdKnob), open->onScreen (thresholdKnob.translated (0, -40)), 8);
    ASSERT_TRUE (waitForGestureEnds (1)) << testing::PrintToString (recorder->events());

    const auto& heard = recorder->events();
    ASSERT_GE (heard.size(), 3u) << testing::PrintToString (heard);
    EXPECT_EQ (heard.front().kind, HostedParameterEvent::begin);
    EXPECT_EQ (heard.back().kind, HostedParameterEvent::end);
    float previous = 0.7f;
    for (const auto& event : heard)
    {
        SCOPED_TRACE (testing::PrintToString (event));
        EXPECT_EQ (event.parameter, "Threshold");
        if (&event == &heard.front() || &event == &heard.back())
            continue;
        EXPECT_EQ (event.kind, HostedParameterEvent::value);
        EXPECT_GT (event.normalised, previous);
        previous = event.normalised;
    }
}

TEST_F (HostedEditorGestures, ChoosingMasteringSetsTheStyleInOneGesture)
{
    // Items Punch, Upward, Vari-Mu, Vocal, Mastering: Mastering is 5 of 5,
    // style index 11 of 0 .. 13, 11 / 13 normalised.
    ASSERT_TRUE (chooseFromMenu (styleMenu, 5, 5));
    ASSERT_TRUE (waitForGestureEnds (1)) << testing::PrintToString (recorder->events());
    expectEvents (recorder->events(), { { HostedParameterEvent::begin, "Style" },
                                        { HostedParameterEvent::value, "Style", 11.0f / 13.0f },
                                        { HostedParameterEvent::end, "Style" } });
}

TEST_F (HostedEditorGestures, NotchThenBellWriteTheBandShapesInOrder)
{
    ASSERT_TRUE (openLowerPanel (varntest::sideChainToggle, 820));

    // Shape items: Off, Bell, Low Cut, High Cut, Low Shelf, High Shelf,
    // Notch, ... (11). Notch (7) writes only the extended shape: choice 4 of
    // Legacy + 8 shapes, 4 / 8. Bell (2) writes the legacy shape, choice 1 of
    // Off, Bell, Low Cut, 1 / 2, then the extended shape back to Legacy, 0.
    ASSERT_TRUE (chooseFromMenu (bandOneShapeMenu, 7, 11));
    ASSERT_TRUE (waitForGestureEnds (1)) << testing::PrintToString (recorder->events());
    ASSERT_TRUE (chooseFromMenu (bandOneShapeMenu, 2, 11));
    ASSERT_TRUE (waitForGestureEnds (3)) << testing::PrintToString (recorder->events());

    const char* legacy = "Sidechain Band 1 Shape";
    const char* extended = "Sidechain Band 1 Extended Shape";
    expectEvents (recorder->events(), {
                                          { HostedParameterEvent::begin, extended },
                                          { HostedParameterEvent::value, extended, 4.0f / 8.0f },
                                          { HostedParameterEvent::end, extended },
                                          { HostedParameterEvent::begin, legacy },
                                          { HostedParameterEvent::value, legacy, 1.0f / 2.0f },
                                          { HostedParameterEvent::end, legacy },
                                          { HostedParameterEvent::begin, extended },
                                          { HostedParameterEvent::value, extended, 0.0f },
                                          { HostedParameterEvent::end, extended },
                                      });
}

TEST_F (HostedEditorGestures, BypassAndForgetWriteNothingAndHoldOneGesture)
{
    ASSERT_TRUE (openLowerPanel (varntest::accentToggle, 920));

    // Bypass's capsule turns warm once its click has switched it on.
    const auto bypassLooksOn = [&]
    {
        const auto colour = server.screenPixel (open->onScreen (bypassCapsuleLeftEnd));
        return colour.getRed() > 70 && colour.getRed() > 3 * colour.getBlue();
    };
    ASSERT_FALSE (bypassLooksOn());
    pointer.clickLeft (open->onScreen (bypassButton));
    ASSERT_TRUE (waitUntil (bypassLooksOn));

    // The plug-in takes its window's events in order: once Hold's gesture is
    // heard, the Forget click before it has been handled too.
    pointer.clickLeft (open->onScreen (forgetButton));
    pointer.clickLeft (open->onScreen (holdButton));
    ASSERT_TRUE (waitForGestureEnds (1)) << testing::PrintToString (recorder->events());
    expectEvents (recorder->events(), { { HostedParameterEvent::begin, "Accent Hold" },
                                        { HostedParameterEvent::value, "Accent Hold", 1.0f },
                                        { HostedParameterEvent::end, "Accent Hold" } });
}

} // namespace
