#include "editor/presets/PresetFileReader.h"
#include "editor/presets/PresetFileWriter.h"
#include "editor/presets/PresetFolderMemory.h"
#include "editor/presets/PresetMessages.h"
#include "editor/presets/PresetTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/GlobalDecimalComma.h"
#include "support/RowName.h"

#include <cstring>

namespace
{
using varncomp::PresetCodec;
using namespace varntest;

struct TargetRow
{
    std::string name;
    std::string chosen;
    std::string written;
};

class PresetSaveTargets : public PresetFolderTest, public ::testing::WithParamInterface<TargetRow>
{
};

// Only a preset extension is replaced; any other text after a dot belongs
// to the name. The saved file loads back with exactly the saved values.
TEST_P (PresetSaveTargets, WritesTheNamedFileThatLoadsBack)
{
    const auto& row = GetParam();
    const auto chosen = work.getChildFile (row.chosen);
    const auto expectedTarget = work.getChildFile (row.written);
    EXPECT_EQ (varncomp::presetSaveTarget (chosen), expectedTarget);

    auto values = defaultFloats();
    values[0] = -23.25f;
    values[50] = 11.0f;
    const auto result = varncomp::writePresetFile (chosen, values, pluginRanges());
    ASSERT_TRUE (std::holds_alternative<juce::File> (result)) << std::get<const char*> (result);
    EXPECT_EQ (std::get<juce::File> (result), expectedTarget);
    EXPECT_EQ (namesBelow (work), juce::StringArray (row.written.c_str()));

    const auto readBack = varncomp::readPresetFile (expectedTarget, pluginRanges());
    ASSERT_TRUE (std::holds_alternative<PresetCodec::Values> (readBack));
    EXPECT_EQ (std::memcmp (std::get<PresetCodec::Values> (readBack).data(), values.data(), sizeof (values)), 0);
}

INSTANTIATE_TEST_SUITE_P (Names, PresetSaveTargets,
                          ::testing::Values (TargetRow { "no extension", "MyPreset", "MyPreset.varncomp-toolbar-preset" },
                                             TargetRow { "dot in the name", "Drums.Room", "Drums.Room.varncomp-toolbar-preset" },
                                             TargetRow { "oldest extension", "X.varncompreset", "X.varncomp-toolbar-preset" },
                                             TargetRow { "test extension", "X.varncomp-test-preset", "X.varncomp-toolbar-preset" },
                                             TargetRow { "only a dot name", ".x", ".x.varncomp-toolbar-preset" },
                                             TargetRow { "saved extension", "X.varncomp-toolbar-preset", "X.varncomp-toolbar-preset" }),
                          RowName {});

// The saved file is XML with the version first and then the 53 values in
// preset order.
TEST_F (PresetFolderTest, SavedFileCarriesVersionThenValuesInOrder)
{
    const auto result = varncomp::writePresetFile (work.getChildFile ("Order"), defaultFloats(), pluginRanges());
    ASSERT_TRUE (std::holds_alternative<juce::File> (result));
    const auto xml = juce::parseXML (std::get<juce::File> (result));
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (xml->getNumAttributes(), 54);
    EXPECT_EQ (xml->getAttributeName (0), "version");
    EXPECT_EQ (xml->getAttributeValue (0), "9");
    for (int i = 1; i < 54; ++i)
        EXPECT_EQ (xml->getAttributeName (i), PresetCodec::allIds[static_cast<std::size_t> (i - 1)]);
}

// A target other than the chosen file that already exists is left as it
// was: the chooser only warned about the chosen one. Choosing the existing
// file itself replaces it.
TEST_F (PresetFolderTest, RefusesAnExistingSiblingAndReplacesTheChosenFile)
{
    const auto existing = writeFile (work.getChildFile ("Kick.varncomp-toolbar-preset"), "keep these bytes");
    for (const auto* chosen : { "Kick", "Kick.varncompreset" })
    {
        const auto result = varncomp::writePresetFile (work.getChildFile (chosen), defaultFloats(), pluginRanges());
        ASSERT_TRUE (std::holds_alternative<const char*> (result));
        EXPECT_STREQ (std::get<const char*> (result), varncomp::preset_messages::existingSibling);
        EXPECT_EQ (contentOf (existing), "keep these bytes");
        EXPECT_EQ (namesBelow (work), juce::StringArray ("Kick.varncomp-toolbar-preset"));
    }

    ASSERT_TRUE (std::holds_alternative<juce::File> (varncomp::writePresetFile (existing, defaultFloats(), pluginRanges())));
    EXPECT_TRUE (std::holds_alternative<PresetCodec::Values> (varncomp::readPresetFile (existing, pluginRanges())));
}

// The two styles that can no longer be chosen are not saved.
TEST_F (PresetFolderTest, WritesNothingForAnUnavailableStyle)
{
    for (const float style : { 6.0f, 8.0f })
    {
        auto values = defaultFloats();
        values[50] = style;
        const auto result = varncomp::writePresetFile (work.getChildFile ("Legacy"), values, pluginRanges());
        ASSERT_TRUE (std::holds_alternative<const char*> (result));
        EXPECT_STREQ (std::get<const char*> (result), varncomp::preset_messages::unavailableStyleForSave);
    }
    EXPECT_TRUE (namesBelow (work).isEmpty());
}

// Values that would not load again are not written.
TEST_F (PresetFolderTest, WritesNothingThatWouldNotLoad)
{
    auto values = defaultFloats();
    values[1] = 0.5f; // ratio below its range
    const auto result = varncomp::writePresetFile (work.getChildFile ("Broken"), values, pluginRanges());
    ASSERT_TRUE (std::holds_alternative<const char*> (result));
    EXPECT_STREQ (std::get<const char*> (result), varncomp::preset_messages::notSaved);
    EXPECT_TRUE (namesBelow (work).isEmpty());
}

// A folder that cannot take files (a file stands where it must be), and a
// target that cannot be replaced (a folder that is not empty stands where
// it must be), fail the save without leaving a file or a temporary sibling
// behind.
TEST_F (PresetFolderTest, FailedWriteLeavesNothingBehind)
{
    writeFile (work.getChildFile ("NotAFolder"), "x");
    writeFile (work.getChildFile ("Taken.varncomp-toolbar-preset/inside"), "x");
    const auto before = namesBelow (work);

    for (const auto& chosen : { work.getChildFile ("NotAFolder").getChildFile ("P"), work.getChildFile ("Taken.varncomp-toolbar-preset") })
    {
        const auto result = varncomp::writePresetFile (chosen, defaultFloats(), pluginRanges());
        ASSERT_TRUE (std::holds_alternative<const char*> (result)) << chosen.getFullPathName();
        EXPECT_STREQ (std::get<const char*> (result), varncomp::preset_messages::notSaved);
        EXPECT_EQ (namesBelow (work), before);
    }
}

} // namespace

namespace
{
// A preset is about two kilobytes; a file may hold only the first 256 bytes.
constexpr rlim_t presetCutShort = 256;

bool refusedAsNotSaved (const varncomp::PresetWriteResult& result)
{
    return std::holds_alternative<const char*> (result) &&
           std::strcmp (std::get<const char*> (result), varncomp::preset_messages::notSaved) == 0;
}

// A write cut short by the file-size limit is a failed save: reported with
// the save message, the existing preset left byte for byte, no new file and
// no temporary file left behind.
TEST_F (PresetFolderTest, SaveCutShortIsReportedAndLeavesEveryFileAsItWas)
{
    const auto existing = work.getChildFile ("Kept.varncomp-toolbar-preset");
    ASSERT_TRUE (std::holds_alternative<juce::File> (varncomp::writePresetFile (existing, defaultFloats(), pluginRanges())));
    const auto before = contentOf (existing);
    ASSERT_GT (before.size(), presetCutShort);
    const auto& ranges = pluginRanges();

    auto changed = defaultFloats();
    changed[0] = -23.5f;
    for (const auto& chosen : { existing, work.getChildFile ("New") })
    {
        const auto outcome = runWithFileSizeLimit (presetCutShort,
                                                   [&]
                                                   {
                                                       const auto result = varncomp::writePresetFile (chosen, changed, ranges);
                                                       return refusedAsNotSaved (result) && contentOf (existing) == before &&
                                                              namesBelow (work) == juce::StringArray (existing.getFileName());
                                                   });
        EXPECT_TRUE (outcome.kept()) << chosen.getFileName() << ": " << outcome.describe();
    }
}

// The same for the remembered folder: a path that does not fit leaves the
// remembered one, or none, as it was.
TEST_F (PresetFolderTest, RememberingCutShortFailsAndLeavesTheFileAsItWas)
{
    const auto file = varncomp::rememberedPresetFolderFile();
    const auto longFolder = work.getChildFile ("a folder whose path is longer than the file may grow");
    constexpr rlim_t pathCutShort = 8;

    for (const bool existedBefore : { true, false })
    {
        file.getParentDirectory().deleteRecursively();
        if (existedBefore)
            writeFile (file, "/older");
        const auto outcome = runWithFileSizeLimit (pathCutShort,
                                                   [&]
                                                   {
                                                       const bool kept = existedBefore ? contentOf (file) == "/older" : ! file.exists();
                                                       return ! varncomp::writeRememberedPresetFolder (longFolder) && kept &&
                                                              namesBelow (file.getParentDirectory()).size() == (existedBefore ? 1 : 0);
                                                   });
        EXPECT_TRUE (outcome.kept()) << (existedBefore ? "replacing" : "creating") << ": " << outcome.describe();
    }
}
} // namespace

namespace
{
// Something in a host may give the C++ global locale a decimal comma: presets
// are still written with a point and load back bit for bit.
TEST_F (PresetFolderTest, SavesAndLoadsPointNumbersUnderACommaDecimalGlobalLocale)
{
    auto values = defaultFloats();
    values[0] = -23.5f;   // threshold
    values[14] = 123.25f; // first band's frequency
    values[16] = 0.70710677f;
    const auto& ranges = pluginRanges();

    varntest::GlobalDecimalComma comma;
    const auto result = varncomp::writePresetFile (work.getChildFile ("Comma"), values, ranges);
    ASSERT_TRUE (std::holds_alternative<juce::File> (result)) << std::get<const char*> (result);
    const auto text = contentOf (std::get<juce::File> (result));
    EXPECT_EQ (text.find (','), std::string::npos) << text;

    const auto readBack = varncomp::readPresetFile (std::get<juce::File> (result), ranges);
    ASSERT_TRUE (std::holds_alternative<PresetCodec::Values> (readBack));
    EXPECT_EQ (std::memcmp (std::get<PresetCodec::Values> (readBack).data(), values.data(), sizeof (values)), 0);
}
} // namespace

namespace
{
// The temporary file of a save lives beside the target; its name must never
// be what stops a name the folder can hold. The preset file adds 24 bytes
// (".varncomp-toolbar-preset") to the name, so on a folder that holds names
// of 255 bytes the longest preset name is 231 bytes.
using varntest::operator<<;

struct NameLengthRow
{
    std::string name;
    std::string presetName;
};

std::string repeated (const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

const std::string threeByteCharacter = "\xe9\x9f\xb3"; // U+97F3

class PresetNameLengths : public PresetFolderTest, public ::testing::WithParamInterface<NameLengthRow>
{
};

TEST_P (PresetNameLengths, SaveLoadsBackAndLeavesOnlyThePresetFile)
{
    const auto& row = GetParam();
    const auto name = juce::String::fromUTF8 (row.presetName.c_str());
    const auto target = work.getChildFile (name + ".varncomp-toolbar-preset");

    auto values = defaultFloats();
    values[0] = -31.5f;
    values[52] = 70.0f;
    // First a new file from the typed name, then the file itself replaced.
    for (const auto& chosen : { work.getChildFile (name), target })
    {
        const auto result = varncomp::writePresetFile (chosen, values, pluginRanges());
        ASSERT_TRUE (std::holds_alternative<juce::File> (result)) << std::get<const char*> (result);
        EXPECT_EQ (std::get<juce::File> (result), target);
        EXPECT_EQ (namesBelow (work), juce::StringArray (target.getFileName()));

        const auto readBack = varncomp::readPresetFile (target, pluginRanges());
        ASSERT_TRUE (std::holds_alternative<PresetCodec::Values> (readBack));
        EXPECT_EQ (std::memcmp (std::get<PresetCodec::Values> (readBack).data(), values.data(), sizeof (values)), 0);
        values[0] = -12.0f;
    }
}

INSTANTIATE_TEST_SUITE_P (Names, PresetNameLengths,
                          ::testing::Values (NameLengthRow { "short", "Kick" }, NameLengthRow { "ascii 218", std::string (218, 'a') },
                                             NameLengthRow { "ascii 219", std::string (219, 'b') },
                                             NameLengthRow { "ascii 231", std::string (231, 'c') },
                                             NameLengthRow { "three byte 6", repeated (threeByteCharacter, 2) },
                                             NameLengthRow { "three byte 218", "ab" + repeated (threeByteCharacter, 72) },
                                             NameLengthRow { "three byte 219", repeated (threeByteCharacter, 73) },
                                             NameLengthRow { "three byte 231", repeated (threeByteCharacter, 77) }),
                          RowName {});

// A name whose preset file the folder cannot hold is refused as too long,
// not as a folder fault, and nothing is written or replaced.
TEST_F (PresetFolderTest, ANameTooLongForTheFolderIsRefusedAsTooLong)
{
    const auto existing = writeFile (work.getChildFile ("Kept.varncomp-toolbar-preset"), "keep these bytes");
    const auto before = namesBelow (work);
    for (const auto& name : { std::string (232, 'd'), repeated (threeByteCharacter, 78), std::string (255, 'e') })
    {
        const auto chosen = work.getChildFile (juce::String::fromUTF8 (name.c_str()));
        for (const auto& file : { chosen, chosen.withFileExtension ("varncomp-toolbar-preset") })
        {
            const auto result = varncomp::writePresetFile (file, defaultFloats(), pluginRanges());
            ASSERT_TRUE (std::holds_alternative<const char*> (result)) << name.size();
            EXPECT_STREQ (std::get<const char*> (result), varncomp::preset_messages::nameTooLong);
            EXPECT_EQ (namesBelow (work), before);
            EXPECT_EQ (contentOf (existing), "keep these bytes");
        }
    }
}

// What the user reads when the name of an existing preset was typed.
TEST (PresetMessages, TheExistingPresetAlertSpeaksOfThePresetAndItsFile)
{
    EXPECT_STREQ (varncomp::preset_messages::existingSibling,
                  "A preset already exists with that name. Choose its file directly to confirm replacement, or use a different name.");
    EXPECT_STREQ (varncomp::preset_messages::nameTooLong, "The preset name is too long. Choose a shorter name.");
}
} // namespace
