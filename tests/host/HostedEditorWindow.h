#pragma once

// The bundle's own editor in a real window, opened the way a DAW opens it.

#include "PluginHost.h"
#include "editor/support/RealWindow.h"
#include "support/FakeInput.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace varntest
{

// The plug-in's window is embedded two levels below the host window's own
// (host window, embedding window, plug-in window).
inline constexpr int pluginWindowDepth = 2;

// Centres of the Side Chain and Accent Memory toggles in a 1000 px wide
// editor: the frame controls (372, 88, 106, 17) and (522, 88, 106, 17).
inline const juce::Point<int> sideChainToggle { 372 + 53, 88 + 8 };
inline const juce::Point<int> accentToggle { 522 + 53, 88 + 8 };

struct OpenEditor
{
    explicit OpenEditor (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
    {
        if (editor != nullptr)
            window = std::make_unique<varncomp::test::DesktopWindow> (*editor);
    }
    ~OpenEditor()
    {
        window.reset();
        editor.reset();
        varncomp::test::dispatchPendingMessages();
    }

    // Both the host's window and the plug-in's own have the size.
    bool waitForSize (const varncomp::test::XServerView& server, int width, int height) const
    {
        const juce::Rectangle<int> expected (0, 0, width, height);
        return varncomp::test::waitUntil (
            [&]
            {
                auto* peer = editor->getPeer();
                return peer != nullptr && editor->getLocalBounds() == expected && server.windowSize (*peer) == expected &&
                       server.mappedDescendantSize (*peer, pluginWindowDepth) == expected;
            });
    }

    juce::Rectangle<int> pluginWindowSize (const varncomp::test::XServerView& server) const
    {
        auto* peer = editor->getPeer();
        return peer != nullptr ? server.mappedDescendantSize (*peer, pluginWindowDepth) : juce::Rectangle<int>();
    }

    juce::Point<int> onScreen (juce::Point<int> positionInEditor) const { return editor->localPointToGlobal (positionInEditor); }

    bool click (juce::Point<int> positionInEditor) const { return clickOnScreen (onScreen (positionInEditor)); }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<varncomp::test::DesktopWindow> window;
};

// A built instance with its editor open in a real window at 1000 x 600, and
// the X server and pointer that drive it. A fixture sets up what the editor
// must start with in beforeOpening and lets go of it in afterClosing.
class HostedEditorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (server.isOpen());
        ASSERT_TRUE (pointer.isUsable());
        plugin = loadBuiltPlugin();
        ASSERT_NE (plugin, nullptr);
        beforeOpening();
        if (HasFatalFailure())
            return;
        open = std::make_unique<OpenEditor> (*plugin);
        ASSERT_NE (open->editor, nullptr);
        ASSERT_TRUE (open->waitForSize (server, 1000, 600));
    }

    void TearDown() override
    {
        open.reset();
        afterClosing();
        plugin.reset();
        varncomp::test::dispatchPendingMessages();
    }

    virtual void beforeOpening() {}
    virtual void afterClosing() {}

    varncomp::test::XServerView server;
    FakePointer pointer;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<OpenEditor> open;
};

} // namespace varntest
