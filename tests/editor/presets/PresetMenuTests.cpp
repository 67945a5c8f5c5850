/*
 * Checks the preset menu's pure pieces: entriesFor turns a folder scan into menu lines, choiceFor
 * maps a picked id back to an action and file index, and the chooser request builders give each
 * dialog's title, filter and flags. Entries are flattened to Line values so a whole menu compares
 * in one EXPECT_EQ, and commands holds the fixed tail that every expected menu ends with.
 */
#include "editor/presets/PresetDialogs.h"
#include "editor/presets/PresetMenu.h"

#include <gtest/gtest.h>

namespace
{
namespace menu = varncomp::preset_menu;

// A plain copy of an Entry's id, text and enabled flag; the defaulted equality compares all three,
// so a wrong id, label or enabled state each fails the test.
struct Line
{
    int id;
    std::string text;
    bool enabled;
    bool operator== (const Line&) const = default;
};

std::vector<Line> linesOf (const std::vector<menu::Entry>& entries)
{
    std::vector<Line> lines;
    for (const auto& entry : entries)
        lines.push_back ({ entry.id, entry.text.toStdString(), entry.enabled });
    return lines;
}

// The command tail, in this order; the two rows with id 0 and empty text sit before the commands
// and before Reset.
const std::vector<Line> commands { { 0, "", true },
                                   { 7, "Save preset...", true },
                                   { 8, "Load file...", true },
                                   { 9, "Choose preset folder...", true },
                                   { 10, "Refresh presets", true },
                                   { 0, "", true },
                                   { 6, "Reset / Neutral", true } };

// Takes the lines by value so the expected file lines can be written inline and the tail appended
// to them.
std::vector<Line> followedByCommands (std::vector<Line> lines)
{
    lines.insert (lines.end(), commands.begin(), commands.end());
    return lines;
}

// Files get ids from 1000 in scan order; without files a disabled line says
// so; a cut-short scan adds its disabled line; the commands follow.
TEST (PresetMenuEntries, ListFilesThenCommands)
{
    const juce::File folder ("/presets");
    // An empty scan gives only the disabled line with id 11 before the commands.
    EXPECT_EQ (linesOf (menu::entriesFor ({}, folder)), followedByCommands ({ { 11, "No saved presets in this folder", false } }));

    varncomp::PresetScan scan;
    // Ids follow add order, 1000 then 1001, and the text is the path below the folder up to the
    // last dot, so Drums.Room keeps its inner dot.
    scan.files.add (folder.getChildFile ("Kick.varncompreset"), folder.getChildFile ("Live/Drums.Room.varncomp-toolbar-preset"));
    EXPECT_EQ (linesOf (menu::entriesFor (scan, folder)),
               followedByCommands ({ { 1000, "Kick", true }, { 1001, "Live/Drums.Room", true } }));

    // A limited scan adds the disabled id-12 line after the files and before the commands.
    scan.limited = true;
    EXPECT_EQ (linesOf (menu::entriesFor (scan, folder)),
               followedByCommands (
                   { { 1000, "Kick", true }, { 1001, "Live/Drums.Room", true }, { 12, "Folder scan limited. Use Load file...", false } }));
}

// Each command id does its own thing; a listed file's id loads it; every
// other id, one past the list included, rescans.
TEST (PresetMenuChoices, MapIdsToActions)
{
    using menu::Action;
    struct Row
    {
        int id;
        Action action;
        int fileIndex;
    };
    // With three files listed, ids 1000 to 1002 load files; 1003 is one past the end and rescans,
    // as do 0, 11, 12 and 999.
    constexpr int listed = 3;
    for (const auto& row : { Row { 6, Action::resetToNeutral, -1 }, Row { 7, Action::save, -1 }, Row { 8, Action::loadFromChooser, -1 },
                             Row { 9, Action::chooseFolder, -1 }, Row { 10, Action::rescan, -1 }, Row { 1000, Action::loadListedFile, 0 },
                             Row { 1002, Action::loadListedFile, 2 }, Row { 1003, Action::rescan, -1 }, Row { 11, Action::rescan, -1 },
                             Row { 12, Action::rescan, -1 }, Row { 0, Action::rescan, -1 }, Row { 999, Action::rescan, -1 } })
    {
        const auto choice = menu::choiceFor (row.id, listed);
        EXPECT_EQ (choice.action, row.action) << row.id;
        EXPECT_EQ (choice.fileIndex, row.fileIndex) << row.id;
    }
}

// The three choosers' titles, filters and flags.
TEST (PresetChooserRequests, HaveTheirTitlesFiltersAndFlags)
{
    using Browser = juce::FileBrowserComponent;
    // Folder choosing has an empty filter and selects directories, not files.
    const auto folder = varncomp::presetFolderChooserRequest();
    EXPECT_EQ (folder.title, "Choose your Varn Rozu preset folder");
    EXPECT_EQ (folder.filter, "");
    EXPECT_EQ (folder.flags, Browser::openMode | Browser::canSelectDirectories);

    // True asks for the save request; its filter names only the toolbar extension, while the load
    // request accepts all three.
    const auto save = varncomp::presetFileChooserRequest (true);
    EXPECT_EQ (save.title, "Save compressor preset");
    EXPECT_EQ (save.filter, "*.varncomp-toolbar-preset");
    EXPECT_EQ (save.flags, Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting);

    const auto load = varncomp::presetFileChooserRequest (false);
    EXPECT_EQ (load.title, "Load compressor preset");
    EXPECT_EQ (load.filter, "*.varncomp-toolbar-preset;*.varncomp-test-preset;*.varncompreset");
    EXPECT_EQ (load.flags, Browser::openMode | Browser::canSelectFiles);
}

} // namespace
