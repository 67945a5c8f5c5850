/*
 * Checks readPresetFile against a table of preset files, each made by a FileMaker in the fixture's
 * `work` folder, and compares the result with the row's Outcome: the decoded values, or one of
 * three PresetReadProblem kinds. Rows are built with bytes, document, refused and refusedV1, so
 * most rows differ from a known-good file in one attribute. The parameterised test makes the file,
 * records its bytes when they can be read safely, reads it, checks the outcome, and then checks
 * that the bytes are unchanged. Two more tests check the alert texts and reading while a
 * decimal-comma locale is active.
 */
#include "editor/presets/PresetFileReader.h"
#include "editor/presets/PresetMessages.h"
#include "editor/presets/PresetTestSupport.h"
#include "support/DecimalCommaLocale.h"
#include "support/RowName.h"

#include <cstring>
#include <filesystem>
#include <functional>

namespace
{
using varncomp::PresetCodec;
using varncomp::PresetReadProblem;
using namespace varntest;

// What a version 1 file with only its nine values decodes to: the nine
// defaults it carries, then every later value at the codec's own default
// (link 100, band frequency 1000, Q 0.70710677, slope index 1, saturation
// amount 25, the rest 0; style 0 is Clean).
PresetCodec::Values versionOneDecoded()
{
    // Only indices 0 to 12 are listed; every element after them starts at zero, so only the
    // non-zero later values need setting below.
    PresetCodec::Values values { -18.0f, 4.0f, 6.0f, 60.0f, 10.0f, 100.0f, 0.0f, 0.0f, -60.0f, 0.0f, 0.0f, 100.0f, 0.0f };
    // Band values sit four apart from index 13 and band slopes one apart from 44. For the second
    // band (band 1) the frequency is at 18, Q at 20 and slope at 45, which matches the index
    // reminders in the table.
    for (std::size_t band = 0; band < 6; ++band)
    {
        values[14 + 4 * band] = 1000.0f;
        values[16 + 4 * band] = 0.70710677f;
        values[44 + band] = 1.0f;
    }
    // Index 52 is the last value. It is set after the loop because it does not belong to any band.
    values[52] = 25.0f;
    return values;
}

// Takes the values by copy, so the defaults passed in stay untouched. If two pairs name the same
// index, the later pair wins.
PresetCodec::Values changed (PresetCodec::Values values, std::initializer_list<std::pair<std::size_t, float>> changes)
{
    for (const auto& [index, value] : changes)
        values[index] = value;
    return values;
}

// Each outcome maps to one case of the switch in the table test: loads expects Values, and the
// others expect a particular PresetReadProblem.
enum class Outcome
{
    loads,
    missing,     // "missing, empty or too large"
    unsupported, // not XML, or refused by the codec
    style        // an unavailable style
};

using FileMaker = std::function<juce::File (const juce::File& folder)>;

struct FileRow
{
    std::string name;
    FileMaker make;
    Outcome outcome;
    // Compared only for rows that load. Refused rows leave it all zeros.
    PresetCodec::Values expected {};
};

// The content is captured by value, so the file is written later, when the test runs with its own
// folder. Every file made this way gets the same name.
FileMaker bytes (std::string content)
{
    return [content] (const juce::File& folder)
    { return PresetFolderTest::writeFile (folder.getChildFile ("Preset.varncomp-toolbar-preset"), content); };
}

FileMaker document (const Attributes& attributes)
{
    return bytes (presetText (attributes));
}

// Pads with spaces up to size, or cuts the text when it is longer. The trailing blanks let the
// 65536 and 65537 byte rows carry the same document and differ only in size.
std::string padded (std::string text, std::size_t size)
{
    text.resize (size, ' ');
    return text;
}

// A refused row's expected values are never read, so they are left at zero.
FileRow refused (std::string name, const Attributes& attributes)
{
    return { std::move (name), document (attributes), Outcome::unsupported };
}

// Starts from the same attributes the "defaults as written" row loads, so a refusal can only come
// from the one changed value.
FileRow refusedV1 (std::string name, const std::string& attribute, const std::string& value)
{
    return refused (std::move (name), withValue (defaultsAsWritten(), attribute, value));
}

std::vector<FileRow> fileTable()
{
    const auto v1 = defaultsAsWritten();
    const auto v2 = versionOneMinimal();
    const auto defaults = defaultFloats();
    // Reused for both size-limit rows, so one byte decides between loading versionOneDecoded and
    // being refused as too large.
    const auto v2Text = presetText (v2);

    return {
        // Loads. Index reminders: 0 threshold, 1 ratio, 2 knee, 3 range, 4 attack, 6 hold, 7 wet, 9 input gain,
        // 17/18 band 2 shape/frequency, 37 auto gain, 45 band 2 slope, 50 style, 51 and 52 saturation.
        { "defaults as written", document (v1), Outcome::loads, defaults },
        { "version 1 with nine values", document (v2), Outcome::loads, versionOneDecoded() },
        { "version 1 ignores later invalid values",
          document (withValue (withValue (withValue (v2, "input_gain_db", "banana"), "auto_gain", "0.5"), "style", "6")), Outcome::loads,
          versionOneDecoded() },
        { "every form strtod reads, trimmed",
          document (
              withValue (withValue (withValue (withValue (withValue (v1, "threshold_db", "  -0x12 "), "ratio", "+4"), "knee_db", "6e0"),
                                    "range_db", ".6e2"),
                         "wet_db", "&#9;0&#10;")),
          Outcome::loads, defaults },
        { "RXL style", document (withValue (v1, "style", "5")), Outcome::loads, changed (defaults, { { 50, 5.0f } }) },
        { "version 8 without saturation values",
          document (
              without (without (withValue (withValue (v1, "version", "8"), "style", "13"), "saturation_enabled"), "saturation_amount")),
          Outcome::loads, changed (defaults, { { 50, 13.0f }, { 51, 0.0f }, { 52, 25.0f } }) },
        { "exactly 65536 bytes", bytes (padded (v2Text, 65536)), Outcome::loads, versionOneDecoded() },
        { "values between the knob steps",
          document (withValue (withValue (withValue (v1, "ratio", "4.567"), "attack_ms", "0.0123"), "hold_ms", "5.005")), Outcome::loads,
          changed (defaults, { { 1, 4.567f }, { 4, 0.0123f }, { 6, 5.005f } }) },
        { "negative zero knee", document (withValue (v1, "knee_db", "-0")), Outcome::loads, changed (defaults, { { 2, 0.0f } }) },
        { "byte order mark", bytes ("\xEF\xBB\xBF" + presetText (v1)), Outcome::loads, defaults },
        { "band 2 low cut 96 dB per octave at 20 kHz",
          document (withValue (withValue (withValue (v1, "sc_2_shape", "2"), "sc_2_slope", "7"), "sc_2_freq", "20000")), Outcome::loads,
          changed (defaults, { { 17, 2.0f }, { 18, 20000.0f }, { 45, 7.0f } }) },

        // Refused by the version rule.
        refusedV1 ("version 10", "version", "10"),
        refusedV1 ("version 09", "version", "09"),
        refusedV1 ("version with a blank", "version", " 9"),
        refusedV1 ("version 9.0", "version", "9.0"),
        refusedV1 ("version 0", "version", "0"),
        refused ("no version", without (v1, "version")),

        // Refused by the shape of the document.
        { "child element",
          bytes ("<VarnCompPreset version=\"1\" threshold_db=\"-18\" ratio=\"4\" knee_db=\"6\" range_db=\"60\" attack_ms=\"10\" "
                 "release_ms=\"100\" hold_ms=\"0\" wet_db=\"0\" dry_db=\"-60\"><Band/></VarnCompPreset>"),
          Outcome::unsupported },
        { "text content",
          bytes ("<VarnCompPreset version=\"1\" threshold_db=\"-18\" ratio=\"4\" knee_db=\"6\" range_db=\"60\" attack_ms=\"10\" "
                 "release_ms=\"100\" hold_ms=\"0\" wet_db=\"0\" dry_db=\"-60\">x</VarnCompPreset>"),
          Outcome::unsupported },
        refused ("required value missing", without (v2, "dry_db")),
        { "root Preset", bytes (presetText (v1, "Preset")), Outcome::unsupported },
        { "root VarnCompPresetX", bytes (presetText (v1, "VarnCompPresetX")), Outcome::unsupported },
        { "root in lower case", bytes (presetText (v1, "varncomppreset")), Outcome::unsupported },
        { "recursive DOCTYPE",
          bytes ("<?xml version=\"1.0\"?>\n<!DOCTYPE VarnCompPreset [<!ENTITY a \"&a;&a;\">]>\n" +
                 presetElement (withValue (v1, "knee_db", "&a;"))),
          Outcome::unsupported },
        { "DOCTYPE naming a sibling DTD",
          [v1] (const juce::File& folder)
          {
              // Were the DTD read, its entity would make this a valid preset.
              PresetFolderTest::writeFile (folder.getChildFile ("values.dtd"), "<!ENTITY knee \"6\">\n");
              // The DTD sibling is written first, and only the preset is returned. The row still
              // expects unsupported, so the reader must not resolve the external entity.
              return PresetFolderTest::writeFile (folder.getChildFile ("Preset.varncomp-toolbar-preset"),
                                                  "<?xml version=\"1.0\"?>\n<!DOCTYPE VarnCompPreset SYSTEM \"values.dtd\">\n" +
                                                      presetElement (withValue (v1, "knee_db", "&knee;")));
          },
          Outcome::unsupported },
        { "not xml", bytes ("not xml at all"), Outcome::unsupported },
        { "only blanks", bytes ("   \n"), Outcome::unsupported },

        // Refused number texts.
        refusedV1 ("unit after the number", "threshold_db", "-18dB"),
        refusedV1 ("empty value", "threshold_db", ""),
        refusedV1 ("nan", "threshold_db", "nan"),
        refusedV1 ("inf", "threshold_db", "inf"),
        refusedV1 ("overflow", "threshold_db", "1e999"),
        refusedV1 ("underflow", "threshold_db", "1e-999"),
        refusedV1 ("decimal comma", "threshold_db", "-18,0"),

        // Refused by range and kind.
        refusedV1 ("ratio below its range", "ratio", "0.5"),
        refusedV1 ("positive threshold", "threshold_db", "0.5"),
        refusedV1 ("tiny negative knee", "knee_db", "-1e-50"),
        refusedV1 ("beyond the largest float", "wet_db", "3.5e38"),
        refusedV1 ("auto gain between states", "auto_gain", "0.5"),
        refusedV1 ("external sidechain 2", "sidechain_external", "2"),
        refusedV1 ("band shape 3", "sc_1_shape", "3"),
        refusedV1 ("band shape 1.5", "sc_1_shape", "1.5"),
        refusedV1 ("style 2.5", "style", "2.5"),
        refusedV1 ("style 14", "style", "14"),
        refusedV1 ("slope 8", "sc_1_slope", "8"),
        refusedV1 ("extended shape 1.5", "sc_4_shape_ext", "1.5"),

        // Styles that can no longer be chosen.
        { "style 6", document (withValue (v1, "style", "6")), Outcome::style },
        { "style 8", document (withValue (v1, "style", "8")), Outcome::style },

        // Missing, empty or too large.
        { "empty file", bytes (""), Outcome::missing },
        { "65537 bytes", bytes (padded (v2Text, 65537)), Outcome::missing },
        { "no file", [] (const juce::File& folder) { return folder.getChildFile ("Absent.varncomp-toolbar-preset"); }, Outcome::missing },
        { "a folder",
          [] (const juce::File& folder)
          {
              // A directory named with the preset extension must be reported as missing, not as
              // unsupported.
              const auto inner = folder.getChildFile ("Folder.varncomp-toolbar-preset");
              inner.createDirectory();
              return inner;
          },
          Outcome::missing },
        { "a FIFO",
          [] (const juce::File& folder) { return PresetFolderTest::makeFifo (folder.getChildFile ("Pipe.varncomp-toolbar-preset")); },
          Outcome::missing },
        { "a link to a large file",
          [] (const juce::File& folder)
          {
              const auto large = folder.getChildFile ("large.bin");
              large.create();
              // 1 << 30 is 1073741824 bytes. resize_file extends the empty file to that length
              // without writing its content.
              std::filesystem::resize_file (large.getFullPathName().toStdString(), std::uintmax_t { 1 } << 30);
              const auto link = folder.getChildFile ("Large.varncomp-toolbar-preset");
              // The preset name is a link, so the size limit must apply to the linked file. At 1
              // GiB it also fails the test's 100000-byte comparable check, so its bytes are never
              // loaded for comparison.
              large.createSymbolicLink (link, true);
              return link;
          },
          Outcome::missing },
    };
}

// The folder fixture supplies `work`, and WithParamInterface supplies one FileRow per instance.
class PresetFileTable : public PresetFolderTest, public ::testing::WithParamInterface<FileRow>
{
};

// Compares raw bytes, so -0.0f and 0.0f differ here. The loads case below uses ==, under which
// they are equal.
bool sameBits (const PresetCodec::Values& a, const PresetCodec::Values& b)
{
    return std::memcmp (a.data(), b.data(), sizeof (a)) == 0;
}

// Each file either loads with exactly the values it carries (and the
// defaults for what its version leaves out), or is refused with the message
// for its fault; reading never changes the file.
TEST_P (PresetFileTable, ReadsOrRefusesWithItsMessage)
{
    const auto& row = GetParam();
    // The file is made only now, inside this test's own folder.
    const auto file = row.make (work);
    // Only small regular files are compared: opening a FIFO would block.
    const auto comparable = std::filesystem::is_regular_file (file.getFullPathName().toStdString()) && file.getSize() < 100000;
    // Read before readPresetFile runs, so the later comparison shows whether reading changed the
    // file.
    const auto before = comparable ? contentOf (file) : std::string();

    const auto result = varncomp::readPresetFile (file, pluginRanges());

    switch (row.outcome)
    {
        case Outcome::loads:
        {
            // get_if gives null when a problem came back. The message for that problem then
            // explains the failure.
            const auto* values = std::get_if<PresetCodec::Values> (&result);
            ASSERT_NE (values, nullptr) << varncomp::messageFor (std::get<PresetReadProblem> (result));
            for (std::size_t i = 0; i < values->size(); ++i)
                EXPECT_EQ ((*values)[i], row.expected[i]) << PresetCodec::allIds[i];
            break;
        }
        case Outcome::missing:
            // If values came back instead, std::get throws bad_variant_access, and the test
            // framework reports that as a failure.
            EXPECT_EQ (std::get<PresetReadProblem> (result), PresetReadProblem::missingEmptyOrTooLarge);
            break;
        case Outcome::unsupported:
            EXPECT_EQ (std::get<PresetReadProblem> (result), PresetReadProblem::unsupported);
            break;
        case Outcome::style:
            EXPECT_EQ (std::get<PresetReadProblem> (result), PresetReadProblem::unavailableStyle);
            break;
    }
    if (comparable)
    {
        EXPECT_EQ (contentOf (file), before);
    }
}

INSTANTIATE_TEST_SUITE_P (Files, PresetFileTable, ::testing::ValuesIn (fileTable()), RowName {});

// The three read problems carry the alert texts users see.
TEST (PresetReadMessages, NameEachProblem)
{
    // messageFor returns C strings, hence STREQ rather than EQ.
    EXPECT_STREQ (varncomp::messageFor (PresetReadProblem::missingEmptyOrTooLarge), "The preset file is missing, empty or too large.");
    EXPECT_STREQ (varncomp::messageFor (PresetReadProblem::unsupported),
                  "The preset is unsupported or contains invalid settings. No settings were changed.");
    EXPECT_STREQ (varncomp::messageFor (PresetReadProblem::unavailableStyle),
                  "This preset uses an unavailable style. No settings were changed.");
}

// A host may switch the numeric locale to a decimal comma; preset numbers
// are still read with a point, and a comma is still refused.
TEST_F (PresetFolderTest, ReadsPointNumbersUnderADecimalCommaLocale)
{
    // Both files are written before the locale changes, so only reading runs under the comma.
    const auto file = writeFile (work.getChildFile ("A.varncomp-toolbar-preset"), presetText (defaultsAsWritten()));
    const auto comma =
        writeFile (work.getChildFile ("B.varncomp-toolbar-preset"), presetText (withValue (defaultsAsWritten(), "threshold_db", "-18,5")));
    varntest::DecimalCommaLocale locale;
    // Machines without such a locale skip the test instead of failing it.
    if (! locale.active())
        GTEST_SKIP() << "no decimal-comma locale could be set up";

    const auto result = varncomp::readPresetFile (file, pluginRanges());
    ASSERT_TRUE (std::holds_alternative<PresetCodec::Values> (result));
    EXPECT_TRUE (sameBits (std::get<PresetCodec::Values> (result), defaultFloats()));
    // "-18,5" is refused even though the active locale would read the comma as a decimal point.
    EXPECT_EQ (std::get<PresetReadProblem> (varncomp::readPresetFile (comma, pluginRanges())), PresetReadProblem::unsupported);
}

} // namespace
