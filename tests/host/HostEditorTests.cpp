// The bundle's own editor in a real window, opened the way a DAW opens it.

#include "HostedEditorWindow.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <filesystem>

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

} // namespace
