// The panel's preset operations: loading, saving, the neutral reset, the
// error alert and the baseline the refresh compares against.

#include "editor/presets/PresetFileReader.h"
#include "editor/presets/PresetFileWriter.h"
#include "editor/presets/PresetParameters.h"
#include "editor/window/CompressorPanel.h"

namespace varncomp
{

// Used after a successful load or save. The name becomes both the preset name and the shown text,
// and the given values become the valid baseline.
void CompressorPanel::setPresetBaseline (const juce::String& name, const std::array<float, numPresetParameters>& values)
{
    presetName = name;
    presetDisplayText = name;
    presetBaseline = values;
    presetBaselineValid = true;
}

void CompressorPanel::reportPresetError (const juce::String& message)
{
    if (presetDialogs.showAlert)
        presetDialogs.showAlert (message);
}

void CompressorPanel::loadUserPreset (const juce::File& file)
{
    // Reads with the current parameter ranges. On any problem, the alert is shown and no parameter
    // changes.
    const auto result = readPresetFile (file, presetParameterRanges (valueTreeState));
    if (const auto* problem = std::get_if<PresetReadProblem> (&result))
    {
        reportPresetError (messageFor (*problem));
        return;
    }

    // The baseline takes what applyPresetValues returns, not the raw file values.
    setPresetBaseline (file.getFileNameWithoutExtension(), applyPresetValues (valueTreeState, std::get<PresetCodec::Values> (result)));

    markControlUsed (&presetSelector);
    markControlUsed (&styleBox);
    markControlUsed (&saturationAmountSlider);
    for (auto& knob : mainSliders)
        markControlUsed (&knob);

    // Id 0 leaves no item selected, so the box shows the preset name as plain text.
    presetSelector.setSelectedId (0, juce::dontSendNotification);
    presetSelector.setText (presetName, juce::dontSendNotification);
}

void CompressorPanel::saveUserPreset (const juce::File& chosenFile)
{
    // The same values are written to the file and, once the write succeeds, become the baseline.
    const auto values = storedPresetValues (valueTreeState);
    const auto result = writePresetFile (chosenFile, values, presetParameterRanges (valueTreeState));
    if (const auto* message = std::get_if<const char*> (&result))
    {
        reportPresetError (*message);
        return;
    }

    setPresetBaseline (std::get<juce::File> (result).getFileNameWithoutExtension(), values);
    markControlUsed (&presetSelector);
    // Rescans so that a newly saved file shows up in the menu.
    refreshPresetBrowser();
    presetSelector.setText (presetName, juce::dontSendNotification);
}

void CompressorPanel::resetToNeutral()
{
    // Invalidates the baseline and suppresses used marks while the neutral values are applied. It
    // then restores the previous suppression setting and clears every used state.
    presetBaselineValid = false;
    const auto marksWereSuppressed = suppressUsedMarks;
    suppressUsedMarks = true;
    applyNeutralPresetValues (valueTreeState);
    suppressUsedMarks = marksWereSuppressed;
    clearAllUsedStates();
}

} // namespace varncomp
