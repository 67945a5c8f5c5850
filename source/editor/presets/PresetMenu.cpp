/*
 * Builds the preset menu's entries from a folder scan and maps a chosen id back to an action. A
 * listed file's id is firstFileId plus its index in the scan, so entries and choices must come
 * from the same scan.
 */
#include "editor/presets/PresetMenu.h"

namespace varncomp::preset_menu
{

juce::String fileItemText (const juce::File& file, const juce::File& folder)
{
    const auto relative = file.getRelativePathFrom (folder);
    // Only the last dot is cut, so "Bus/Drum.v2.x" shows as "Bus/Drum.v2"; a name with no dot
    // stays whole.
    const auto lastDot = relative.lastIndexOfChar ('.');
    return lastDot >= 0 ? relative.substring (0, lastDot) : relative;
}

std::vector<Entry> entriesFor (const PresetScan& scan, const juce::File& folder)
{
    std::vector<Entry> entries;
    for (int i = 0; i < scan.files.size(); ++i)
        entries.push_back ({ firstFileId + i, fileItemText (scan.files.getReference (i), folder) });
    if (scan.files.isEmpty())
        entries.push_back ({ noPresetsId, "No saved presets in this folder", false });
    if (scan.limited)
        entries.push_back ({ scanLimitedId, "Folder scan limited. Use Load file...", false });

    // A default entry has id 0, which the menu shows as a separator.
    entries.push_back ({});
    entries.push_back ({ saveId, "Save preset..." });
    entries.push_back ({ loadFileId, "Load file..." });
    entries.push_back ({ chooseFolderId, "Choose preset folder..." });
    entries.push_back ({ refreshId, "Refresh presets" });
    entries.push_back ({});
    entries.push_back ({ resetId, "Reset / Neutral" });
    return entries;
}

Choice choiceFor (int id, int listedFileCount)
{
    switch (id)
    {
        case resetId:
            return { Action::resetToNeutral };
        case saveId:
            return { Action::save };
        case loadFileId:
            return { Action::loadFromChooser };
        case chooseFolderId:
            return { Action::chooseFolder };
        default:
            break;
    }
    // With 5 listed files, id 1003 loads index 3, while id 1005 falls through to a rescan, as
    // refreshId does.
    if (id >= firstFileId && id - firstFileId < listedFileCount)
        return { Action::loadListedFile, id - firstFileId };
    return { Action::rescan };
}

} // namespace varncomp::preset_menu
