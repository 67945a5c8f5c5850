// Preset hooks whose real work belongs to the presets layer; each keeps the
// panel's contract until that layer replaces it.

#include "editor/window/CompressorPanel.h"

namespace varncomp
{

void CompressorPanel::choosePresetFile (bool) {}
void CompressorPanel::choosePresetFolder() {}
void CompressorPanel::resetToNeutral() {}
void CompressorPanel::loadUserPreset (const juce::File&) {}
void CompressorPanel::refreshPresetBrowser() {}

} // namespace varncomp
