#pragma once

#include "editor/presets/PresetCodec.h"

#include <juce_core/juce_core.h>

#include <variant>

namespace varncomp
{

// The file a save writes for the file the user chose: a preset extension is
// replaced by the saved one, anything else is kept and the saved extension
// appended, so "Drums.Room" becomes "Drums.Room.varncomp-toolbar-preset".
juce::File presetSaveTarget (const juce::File& chosen);

// A saved preset's file, or the message telling why nothing was written.
using PresetWriteResult = std::variant<juce::File, const char*>;

// Saves the values for the chosen file. Refuses an unavailable style, a
// target whose name is too long for its folder, a target other than the
// chosen file that already exists (the chooser only asked about the chosen
// one), and values that would not load again. Writes through a temporary
// file, so a failure leaves every file as it was.
PresetWriteResult writePresetFile (const juce::File& chosen, const PresetCodec::Values& values, const PresetCodec::Ranges& ranges);

} // namespace varncomp
