#pragma once

#include <juce_core/juce_core.h>

namespace varncomp
{

// The preset files found below a folder, sorted by juce::File's ordering,
// and whether the walk stopped at its limit.
struct PresetScan
{
    juce::Array<juce::File> files;
    bool limited = false;
};

// A folder holding more files than this is not walked further: the menu
// says so and points to "Load file...".
inline constexpr int presetScanLimit = 4096;

// Walks the folder and its subfolders without following symbolic links (a
// link loop would otherwise never end). Every file examined counts towards
// the limit, whatever its extension; a missing folder gives no files.
PresetScan scanPresetFolder (const juce::File& folder);

} // namespace varncomp
