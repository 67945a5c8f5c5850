#pragma once

#include "editor/presets/PresetFolderScan.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace varncomp::preset_menu
{

// Item ids of the preset menu; listed file i has firstFileId + i.
inline constexpr int resetId = 6;
inline constexpr int saveId = 7;
inline constexpr int loadFileId = 8;
inline constexpr int chooseFolderId = 9;
inline constexpr int refreshId = 10;
inline constexpr int noPresetsId = 11;
inline constexpr int scanLimitedId = 12;
inline constexpr int firstFileId = 1000;

// One line of the menu; id 0 is a separator.
struct Entry
{
    int id = 0;
    juce::String text;
    bool enabled = true;
};

// The menu for a scan: the files (or a disabled "no presets" line), a
// disabled line when the scan was cut short, then the commands.
std::vector<Entry> entriesFor (const PresetScan& scan, const juce::File& folder);

// A listed file's text: its path below the folder, up to its last dot.
juce::String fileItemText (const juce::File& file, const juce::File& folder);

enum class Action
{
    resetToNeutral,
    save,
    loadFromChooser,
    chooseFolder,
    loadListedFile,
    rescan
};

struct Choice
{
    Action action = Action::rescan;
    int fileIndex = -1; // for loadListedFile
};

// What choosing an id does. Ids that name no command or listed file
// (refresh among them) rescan the folder.
Choice choiceFor (int id, int listedFileCount);

} // namespace varncomp::preset_menu
