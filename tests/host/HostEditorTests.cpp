// The bundle's own editor in a real window, opened the way a DAW opens it.

#include "HostedEditorWindow.h"
#include "PluginHost.h"
#include "editor/sidechain/GraphGeometry.h"
#include "editor/sidechain/GraphNodes.h"
#include "editor/support/RealWindow.h"
#include "editor/window/PanelLayout.h"
#include "support/ExpectedParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace
{
using varncomp::test::waitUntil;
using varncomp::test::XServerView;
using varntest::accentToggle;
using varntest::OpenEditor;
using varntest::sideChainToggle;

TEST (BuiltBundleEditor, HostResizesAreHeldToTheWindowsLimits)
{
    XServerView server;
    ASSERT_TRUE (server.isOpen());
    auto plugin = varntest::loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    {
        OpenEditor open (*plugin);
        ASSERT_NE (open.editor, nullptr);
        ASSERT_TRUE (open.waitForSize (server, 1000, 600)) << open.pluginWindowSize (server).toString();

        struct Resize
        {
            int width, height, expectedWidth, expectedHeight;
        };
        // Limits 800 x 500 .. 1600 x 1220 until a lower panel is used.
        for (const auto& resize : { Resize { 700, 400, 800, 500 }, Resize { 2000, 2000, 1600, 1220 }, Resize { 1000, 600, 1000, 600 } })
        {
            SCOPED_TRACE (juce::String (resize.width) + " x " + juce::String (resize.height));
            open.editor->setSize (resize.width, resize.height);
            EXPECT_TRUE (open.waitForSize (server, resize.expectedWidth, resize.expectedHeight))
                << "host window " << open.editor->getBounds().toString() << ", plug-in window "
                << open.pluginWindowSize (server).toString();
        }

        // With the sidechain panel open the main area may be 500 .. 800: 720 .. 1020 in all.
        ASSERT_TRUE (open.click (sideChainToggle));
        ASSERT_TRUE (open.waitForSize (server, 1000, 820)) << open.editor->getBounds().toString();
        open.editor->setSize (1000, 1100);
        EXPECT_TRUE (open.waitForSize (server, 1000, 1020)) << open.editor->getBounds().toString();
    }
    varncomp::test::dispatchPendingMessages();
}

TEST (BuiltBundleEditor, ClicksOpenAndCloseBothPanels)
{
    XServerView server;
    auto plugin = varntest::loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    const int mappedBefore = server.topLevelWindows (true);
    {
        OpenEditor open (*plugin);
        ASSERT_NE (open.editor, nullptr);
        ASSERT_TRUE (open.waitForSize (server, 1000, 600));

        struct Click
        {
            juce::Point<int> toggle;
            int height;
        };
        // Sidechain 220 + 600, accent 420 + 500, accent off: the remembered 600.
        for (const auto& click : { Click { sideChainToggle, 820 }, Click { accentToggle, 920 }, Click { accentToggle, 600 } })
        {
            SCOPED_TRACE (click.height);
            ASSERT_TRUE (open.click (click.toggle));
            EXPECT_TRUE (open.waitForSize (server, 1000, click.height)) << open.editor->getBounds().toString();
        }
    }
    EXPECT_TRUE (waitUntil ([&] { return server.topLevelWindows (true) == mappedBefore; })) << "a plug-in window is still mapped";
}

int entriesIn (const char* folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator (folder))
        ++count;
    return count;
}

struct ProcessResources
{
    int threads, fileDescriptors, topLevelWindows;
};

ProcessResources currentResources (const XServerView& server)
{
    return { entriesIn ("/proc/self/task"), entriesIn ("/proc/self/fd"), server.topLevelWindows (false) };
}

TEST (BuiltBundleEditor, RepeatedOpeningAndClosingLeavesNothingBehind)
{
    XServerView server;
    auto plugin = varntest::loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);

    const auto cycle = [&]
    {
        OpenEditor open (*plugin);
        ASSERT_NE (open.editor, nullptr);
        ASSERT_TRUE (open.waitForSize (server, 1000, 600));
        ASSERT_TRUE (open.click (sideChainToggle)); // the spectrum thread's panel open while closing
        ASSERT_TRUE (open.waitForSize (server, 1000, 820));
    };

    cycle(); // the first opening creates what JUCE keeps for the process
    const auto before = currentResources (server);
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE (i);
        cycle();
    }
    // Threads end asynchronously after their join; wait for the counts to settle.
    ProcessResources after {};
    EXPECT_TRUE (waitUntil (
        [&]
        {
            after = currentResources (server);
            return after.threads == before.threads && after.fileDescriptors == before.fileDescriptors &&
                   after.topLevelWindows == before.topLevelWindows;
        },
        5000))
        << "threads " << before.threads << " -> " << after.threads << ", descriptors " << before.fileDescriptors << " -> "
        << after.fileDescriptors << ", windows " << before.topLevelWindows << " -> " << after.topLevelWindows;
}

// What the host hears from one hosted parameter, in order. The plug-in may
// report from a thread of its own, so the log is locked.
class HostedParameterLog : private juce::AudioProcessorParameter::Listener
{
public:
    enum class Event
    {
        begin,
        value,
        end
    };

    explicit HostedParameterLog (juce::AudioProcessorParameter& watched) : parameter (watched) { parameter.addListener (this); }
    ~HostedParameterLog() override { parameter.removeListener (this); }

    HostedParameterLog (const HostedParameterLog&) = delete;
    HostedParameterLog& operator= (const HostedParameterLog&) = delete;

    std::vector<Event> events() const
    {
        const std::scoped_lock lock (mutex);
        return recorded;
    }

    bool hasEnded() const
    {
        const auto all = events();
        return std::find (all.begin(), all.end(), Event::end) != all.end();
    }

    // Exactly one gesture: a begin first, an end last and only values between.
    bool isOneGesture() const
    {
        const auto all = events();
        return all.size() >= 2 && all.front() == Event::begin && all.back() == Event::end &&
               std::all_of (all.begin() + 1, all.end() - 1, [] (Event e) { return e == Event::value; });
    }

private:
    void parameterValueChanged (int, float) override { add (Event::value); }
    void parameterGestureChanged (int, bool starting) override { add (starting ? Event::begin : Event::end); }

    void add (Event event)
    {
        const std::scoped_lock lock (mutex);
        recorded.push_back (event);
    }

    juce::AudioProcessorParameter& parameter;
    mutable std::mutex mutex;
    std::vector<Event> recorded;
};

std::ostream& operator<< (std::ostream& out, const HostedParameterLog& log)
{
    constexpr const char* names[] { "begin", "value", "end" };
    for (const auto event : log.events())
        out << names[static_cast<int> (event)] << " ";
    return out;
}

const varntest::ExpectedParameter& expectedRow (const juce::String& id)
{
    static const auto rows = varntest::expectedParameters();
    return *std::find_if (rows.begin(), rows.end(), [&id] (const auto& row) { return row.id == id; });
}

float normalised (const varntest::ExpectedParameter& row, float plainValue)
{
    if (row.kind == varntest::Kind::choice)
        return plainValue / static_cast<float> (row.choices.size() - 1);
    return juce::NormalisableRange<float> (row.start, row.end, row.interval, row.skew).convertTo0to1 (plainValue);
}

float plain (const varntest::ExpectedParameter& row, float normalisedValue)
{
    return juce::NormalisableRange<float> (row.start, row.end, row.interval, row.skew).convertFrom0to1 (normalisedValue);
}

juce::AudioProcessorParameter* hostedParameter (juce::AudioPluginInstance& plugin, const juce::String& id)
{
    return varntest::findParameter (plugin, expectedRow (id).name);
}

void setHosted (juce::AudioPluginInstance& plugin, const juce::String& id, float plainValue)
{
    auto* parameter = hostedParameter (plugin, id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (normalised (expectedRow (id), plainValue));
}

// Band 1's node in the 1000 x 820 editor with the sidechain panel open, for
// a 0 dB Bell at 1 kHz (shape menu id 2, slope index 1): on the graph's
// centre line, ln 50 / ln 1000 of its width from its left edge.
juce::Point<int> bellNodeInEditor()
{
    const varncomp::layout::PanelState panel { 1000, 820, true, false };
    const auto graph = varncomp::sidechain_graph::graphBounds (varncomp::layout::sidechainBounds (panel));
    std::array<std::optional<varncomp::sidechain_graph::BandParameters>, 6> bands {};
    bands[0] = varncomp::sidechain_graph::BandParameters { 2, 1000.0f, 0.0f, 0.707f, 1.0f };
    const auto node = varncomp::sidechain_graph::computeNodes (graph, bands, 48000.0)[0];
    return juce::Point<double> (node.x, node.y).roundToInt();
}

// The mouse goes through the X server to the plug-in's own window: a plain
// click on band 1's node, then a drag 62 px to the right. X delivers a
// client's events in order, so by the time the drag's gestures have ended
// the click has been handled: anything it had sent would stand before the
// drag's begin in the host's logs.
TEST (BuiltBundleEditor, DraggingABandNodeIsOneGesturePerParameterAndAClickIsNone)
{
    XServerView server;
    ASSERT_TRUE (server.isOpen());
    auto plugin = varntest::loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);

    auto* frequency = hostedParameter (*plugin, "sc_1_freq");
    auto* gain = hostedParameter (*plugin, "sc_1_gain");
    ASSERT_NE (frequency, nullptr);
    ASSERT_NE (gain, nullptr);
    ASSERT_NO_FATAL_FAILURE (setHosted (*plugin, "sc_1_shape", 1.0f));     // Bell
    ASSERT_NO_FATAL_FAILURE (setHosted (*plugin, "sc_1_shape_ext", 0.0f)); // Legacy: the shape parameter holds
    frequency->setValueNotifyingHost (normalised (expectedRow ("sc_1_freq"), 1000.0f));
    gain->setValueNotifyingHost (normalised (expectedRow ("sc_1_gain"), 0.0f));
    {
        OpenEditor open (*plugin);
        ASSERT_NE (open.editor, nullptr);
        ASSERT_TRUE (open.waitForSize (server, 1000, 600));
        ASSERT_TRUE (open.click (sideChainToggle));
        ASSERT_TRUE (open.waitForSize (server, 1000, 820));

        const HostedParameterLog frequencyLog (*frequency);
        const HostedParameterLog gainLog (*gain);
        const auto node = open.editor->localPointToGlobal (bellNodeInEditor());
        ASSERT_TRUE (varntest::clickOnScreen (node));
        ASSERT_TRUE (varntest::dragOnScreen (node, node + juce::Point<int> (62, 0)));
        EXPECT_TRUE (waitUntil ([&] { return frequencyLog.hasEnded() && gainLog.hasEnded(); }))
            << "frequency: " << frequencyLog << "; gain: " << gainLog;

        EXPECT_TRUE (frequencyLog.isOneGesture()) << frequencyLog;
        EXPECT_TRUE (gainLog.isOneGesture()) << gainLog;
        // 62 of 620 px: 1000 Hz x 1000^(62 / 620) = 1995.26 Hz; no vertical move.
        EXPECT_NEAR (plain (expectedRow ("sc_1_freq"), frequency->getValue()), 1995.26f, 0.01f);
        EXPECT_NEAR (plain (expectedRow ("sc_1_gain"), gain->getValue()), 0.0f, 1.0e-4f);
    }
    varncomp::test::dispatchPendingMessages();
}

} // namespace
