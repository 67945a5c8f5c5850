#pragma once

// The bundle's own editor in a real window, opened the way a DAW opens it.

#include "editor/support/RealWindow.h"
#include "support/FakeInput.h"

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

} // namespace varntest
