#include "editor/window/VarnEditor.h"

#include "editor/painting/RetainedPixels.h"
#include "processor/PluginProcessor.h"

#include <algorithm>

VarnEditor::VarnEditor (VarnProcessor& pluginProcessor, juce::AudioProcessorValueTreeState& state, std::atomic<float>& gainReductionDb,
                        std::atomic<float>& inputPeakDb, std::atomic<float>& outputPeakDb)
    : juce::AudioProcessorEditor (pluginProcessor),
      panel (
          state, gainReductionDb, inputPeakDb, outputPeakDb, pluginProcessor.getAccentInPeakMeter(),
          pluginProcessor.getAccentOutPeakMeter(), pluginProcessor.getHistoryCollector(), pluginProcessor.getMarkerCollector(),
          pluginProcessor.getDetectorSpectrum(), [&pluginProcessor] (bool bypassed) { pluginProcessor.setAccentBypassed (bypassed); },
          [&pluginProcessor] { return pluginProcessor.isAccentBypassed(); }, [&pluginProcessor] { pluginProcessor.requestAccentForget(); },
          [&pluginProcessor] { return pluginProcessor.readAccentSnapshot(); })
{
    addAndMakeVisible (panel);
    // The panel's pixels are kept between paints, so an exposed or wholly
    // repainted window redraws only what changed. JUCE takes ownership.
    panel.setCachedComponentImage (new varncomp::RetainedPixels (panel));
    setResizable (true, true);
    setResizeLimits (minimumWidth, minimumMainHeight, maximumWidth, varncomp::layout::accentPanelHeight + maximumMainHeight);
    setSize (initialWidth, initialHeight);
    panel.onLowerPanelChanged = [this] (int oldHeight, int newHeight) { lowerPanelChanged (oldHeight, newHeight); };
}

VarnEditor::~VarnEditor() = default;

void VarnEditor::resized()
{
    panel.setBounds (getLocalBounds());
}

void VarnEditor::lowerPanelChanged (int oldHeight, int newHeight)
{
    // The accent panel always gets a main area of 500, so leaving it
    // returns to the height the user had before it opened.
    if (oldHeight != varncomp::layout::accentPanelHeight)
        rememberedMainHeight = std::clamp (getHeight() - oldHeight, minimumMainHeight, maximumMainHeight);

    const int mainHeight = newHeight == varncomp::layout::accentPanelHeight ? minimumMainHeight : rememberedMainHeight;
    setResizeLimits (minimumWidth, newHeight + minimumMainHeight, maximumWidth, newHeight + maximumMainHeight);
    setSize (getWidth(), newHeight + mainHeight);
}
