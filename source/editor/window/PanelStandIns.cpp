// Hooks whose real work belongs to other parts of the editor (graph drag,
// presets, the refresh tick, painting); each keeps the panel's contract
// until that part replaces it.

#include "editor/window/CompressorPanel.h"

#include "editor/look/Palette.h"

namespace varncomp
{

int CompressorPanel::currentBandShape (std::size_t band) const
{
    const auto number = juce::String (static_cast<int> (band) + 1);
    const auto* extended = valueTreeState.getRawParameterValue ("sc_" + number + "_shape_ext");
    const auto* legacy = valueTreeState.getRawParameterValue ("sc_" + number + "_shape");
    if (extended == nullptr || legacy == nullptr)
        return 1;
    const int ext = juce::roundToInt (extended->load());
    return ext > 0 ? ext + 3 : juce::roundToInt (legacy->load()) + 1;
}

void CompressorPanel::selectSidechainBand (std::size_t band)
{
    selectedBand = std::min<std::size_t> (band, numBands - 1);
    repaint();
}

void CompressorPanel::choosePresetFile (bool) {}
void CompressorPanel::choosePresetFolder() {}
void CompressorPanel::resetToNeutral() {}
void CompressorPanel::loadUserPreset (const juce::File&) {}
void CompressorPanel::refreshPresetBrowser() {}

void CompressorPanel::timerCallback()
{
    repaint();
}

void CompressorPanel::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

} // namespace varncomp
