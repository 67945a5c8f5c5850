#pragma once

#include "editor/window/CompressorPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class VarnProcessor;

// The plug-in's window: one panel that covers it, and the size rules that
// follow the panel's lower panels (the width is the user's and the host's).
class VarnEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int initialWidth = 1000;
    static constexpr int initialHeight = 600;
    static constexpr int minimumWidth = 800;
    static constexpr int maximumWidth = 1600;
    static constexpr int minimumMainHeight = 500;
    static constexpr int maximumMainHeight = 800;

    VarnEditor (VarnProcessor& pluginProcessor, juce::AudioProcessorValueTreeState& state, std::atomic<float>& gainReductionDb,
                std::atomic<float>& inputPeakDb, std::atomic<float>& outputPeakDb);
    ~VarnEditor() override;

    void resized() override;

    varncomp::CompressorPanel& getPanel() noexcept { return panel; }
    int getRememberedMainHeight() const noexcept { return rememberedMainHeight; }

private:
    void lowerPanelChanged (int oldHeight, int newHeight);

    varncomp::CompressorPanel panel;
    int rememberedMainHeight = initialHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnEditor)
};
