#pragma once

#include <juce_core/juce_core.h>

namespace varncomp
{

// "RU Vovud/VarnComp/preset-folder.txt" in the user's application-data
// folder: the preset folder's full path and nothing else.
juce::File rememberedPresetFolderFile();

// "VARN COMP PRE-SETS" in the user's documents folder; never created here.
juce::File defaultPresetFolder();

// The remembered folder when the file holds an absolute path (read as it
// is, untrimmed, and only when it holds 1 to 4,096 bytes of UTF-8), else the
// default folder.
juce::File readRememberedPresetFolder();

// Writes exactly the folder's full path into the remembered-folder file,
// creating its parent folder. False when either step failed.
bool writeRememberedPresetFolder (const juce::File& folder);

} // namespace varncomp
