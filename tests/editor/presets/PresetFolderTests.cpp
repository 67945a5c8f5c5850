#include "editor/presets/PresetFolderMemory.h"
#include "editor/presets/PresetFolderScan.h"
#include "editor/presets/PresetMenu.h"
#include "editor/presets/PresetTestSupport.h"
#include "support/RowName.h"

#include <functional>

namespace
{
using namespace varntest;

juce::File rememberedFile (const juce::File& home)
{
    return home.getChildFile (".config/RU Vovud/VarnComp/preset-folder.txt");
}

juce::File defaultFolder (const juce::File& home)
{
    return home.getChildFile ("Documents/VARN COMP PRE-SETS");
}

struct MemoryRow
{
    std::string name;
    // Prepares the remembered-folder file; returns the folder expected back.
    std::function<juce::File (const juce::File& home, const juce::File& work)> prepare;
};

class RememberedFolder : public PresetFolderTest, public ::testing::WithParamInterface<MemoryRow>
{
};

// The file is found through HOME; an absolute path in it is taken exactly
// as written, anything else falls back to the default folder.
TEST_P (RememberedFolder, GivesTheFolderItHoldsOrTheDefault)
{
    const auto expected = GetParam().prepare (home, work);
    EXPECT_EQ (varncomp::rememberedPresetFolderFile(), rememberedFile (home));
    EXPECT_EQ (varncomp::readRememberedPresetFolder().getFullPathName(), expected.getFullPathName());
}

MemoryRow holding (std::string name, std::string content, std::function<juce::File (const juce::File&, const juce::File&)> expected)
{
    return { std::move (name), [content, expected] (const juce::File& home, const juce::File& work)
             {
                 PresetFolderTest::writeFile (rememberedFile (home), content);
                 return expected (home, work);
             } };
}

const auto toDefault = [] (const juce::File& home, const juce::File&) { return defaultFolder (home); };

INSTANTIATE_TEST_SUITE_P (
    Files, RememberedFolder,
    ::testing::Values (MemoryRow { "absent", toDefault }, holding ("empty", "", toDefault), holding ("relative", "Presets/Mine", toDefault),
                       holding ("home relative", "~/P", [] (const juce::File& home, const juce::File&) { return home.getChildFile ("P"); }),
                       MemoryRow { "absolute",
                                   [] (const juce::File& home, const juce::File& work)
                                   {
                                       PresetFolderTest::writeFile (rememberedFile (home), work.getFullPathName().toStdString());
                                       return work;
                                   } },
                       holding ("missing folder", "/no/such/varn/folder",
                                [] (const juce::File&, const juce::File&) { return juce::File ("/no/such/varn/folder"); }),
                       holding ("4097 bytes", "/" + std::string (4096, 'a'), toDefault), holding ("not UTF-8", "/folder\xff", toDefault),
                       MemoryRow { "FIFO",
                                   [] (const juce::File& home, const juce::File&)
                                   {
                                       rememberedFile (home).getParentDirectory().createDirectory();
                                       PresetFolderTest::makeFifo (rememberedFile (home));
                                       return defaultFolder (home);
                                   } },
                       MemoryRow { "trailing newline kept",
                                   [] (const juce::File& home, const juce::File& work)
                                   {
                                       PresetFolderTest::writeFile (rememberedFile (home), work.getFullPathName().toStdString() + "\n");
                                       return juce::File (work.getFullPathName() + "\n");
                                   } }),
    RowName {});

// A remembered path that names no folder (or a folder with a newline after
// it) leaves the menu with its "no presets" line.
TEST_F (PresetFolderTest, MissingRememberedFolderListsNothing)
{
    writeFile (work.getChildFile ("A.varncompreset"), "x");
    writeFile (rememberedFile (home), work.getFullPathName().toStdString() + "\n");
    const auto folder = varncomp::readRememberedPresetFolder();
    const auto entries = varncomp::preset_menu::entriesFor (varncomp::scanPresetFolder (folder), folder);
    EXPECT_EQ (entries.front().id, varncomp::preset_menu::noPresetsId);
}

// Remembering writes the path's bytes and nothing else (no line end, no
// byte order mark), replacing what was there, and leaves no temporary file.
TEST_F (PresetFolderTest, RememberingWritesExactlyThePath)
{
    writeFile (rememberedFile (home), "/an/older/and/longer/path/than/the/new/one");
    const auto folder = work.getChildFile ("Presets \xc3\xa4");
    ASSERT_TRUE (varncomp::writeRememberedPresetFolder (folder));
    EXPECT_EQ (contentOf (rememberedFile (home)), folder.getFullPathName().toStdString());
    EXPECT_EQ (namesBelow (rememberedFile (home).getParentDirectory()), juce::StringArray ("preset-folder.txt"));
    EXPECT_EQ (varncomp::readRememberedPresetFolder(), folder);
}

// A file where the parent folder must be makes remembering fail.
TEST_F (PresetFolderTest, RememberingFailsWhenTheParentIsBlocked)
{
    writeFile (home.getChildFile (".config/RU Vovud"), "in the way");
    EXPECT_FALSE (varncomp::writeRememberedPresetFolder (work));
    EXPECT_EQ (contentOf (home.getChildFile (".config/RU Vovud")), "in the way");
}

juce::StringArray listedTexts (const juce::File& folder)
{
    juce::StringArray texts;
    for (const auto& file : varncomp::scanPresetFolder (folder).files)
        texts.add (varncomp::preset_menu::fileItemText (file, folder));
    return texts;
}

// Only the three preset extensions are listed, in any letter case, from
// subfolders and hidden files too, by their path below the folder up to
// the last dot, in case-sensitive order.
TEST_F (PresetFolderTest, ScanListsPresetFilesByRelativeName)
{
    EXPECT_TRUE (listedTexts (work.getChildFile ("absent")).isEmpty());
    EXPECT_TRUE (listedTexts (work).isEmpty());

    for (const auto* name : { "Live/Drums.Room.varncomp-toolbar-preset", "b.varncompreset", "B.varncomp-test-preset", "a.varncompreset",
                              "A.VARNCOMPRESET", ".hidden.varncompreset", "notes.txt", "x.varncomp", "y.varncompreset.bak", "z.xml" })
        writeFile (work.getChildFile (name), "x");

    // '.' < 'A' < 'B' < 'L' < 'a' < 'b' by code point.
    EXPECT_EQ (listedTexts (work), juce::StringArray ({ ".hidden", "A", "B", "Live/Drums.Room", "a", "b" }));
}

// Links are listed as files but never walked into, so a loop ends.
TEST_F (PresetFolderTest, ScanDoesNotFollowLinks)
{
    const auto outside = writeFile (root.getChildFile ("Outside.varncompreset"), "x");
    writeFile (work.getChildFile ("Inner/Real.varncompreset"), "x");
    ASSERT_TRUE (work.createSymbolicLink (work.getChildFile ("Inner/Loop"), true));
    ASSERT_TRUE (outside.createSymbolicLink (work.getChildFile ("Linked.varncompreset"), true));

    EXPECT_EQ (listedTexts (work), juce::StringArray ({ "Inner/Real", "Linked" }));
}

// Every file counts towards the limit, preset or not: 4,096 files are all
// walked; one more and the scan stops, which the menu says.
TEST_F (PresetFolderTest, ScanStopsAfter4096Files)
{
    for (int i = 0; i < 4090; ++i)
        writeFile (work.getChildFile ("other" + juce::String (i) + ".txt"), "");
    for (int i = 0; i < 6; ++i)
        writeFile (work.getChildFile ("Preset" + juce::String (i) + ".varncompreset"), "");

    const auto full = varncomp::scanPresetFolder (work);
    EXPECT_FALSE (full.limited);
    EXPECT_EQ (full.files.size(), 6);

    writeFile (work.getChildFile ("one more.txt"), "");
    const auto cut = varncomp::scanPresetFolder (work);
    EXPECT_TRUE (cut.limited);
    EXPECT_LE (cut.files.size(), 6);
    const auto entries = varncomp::preset_menu::entriesFor (cut, work);
    EXPECT_EQ (std::count_if (entries.begin(), entries.end(), [] (const auto& e) { return e.id == varncomp::preset_menu::scanLimitedId; }),
               1);
}

} // namespace
