#include "editor/presets/PresetFileReader.h"
#include "editor/presets/PresetTestSupport.h"
#include "processor/SessionRules.h"
#include "support/ChildProcess.h"
#include "support/GrooveRecords.h"
#include "support/LargeStates.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

// Well-formed states and presets that hold far more of one thing than the
// plug-in writes. Each is taken whole or refused whole, in a moment; what a
// taken one saves afterwards loads again, whole. Each runs in a child process
// with a time limit, so that a load or a save that takes minutes fails its
// own row.

namespace
{
namespace large = varntest::large;
using varncomp::accent::GrooveMemory;

// Far beyond what a load and a save take, even on a loaded machine; the
// costs this guards against run to minutes.
constexpr std::chrono::milliseconds childTimeLimit { 20000 };

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

struct Loaded
{
    std::vector<float> values;
    GrooveMemory::Snapshot groove;
};

// As a host opens a session: a prepared instance gets the state, and its
// next block (with denormals flushed) restores the held groove.
Loaded loadIntoFreshInstance (const juce::MemoryBlock& blob, juce::MemoryBlock* savedAfterwards = nullptr)
{
    VarnProcessor processor;
    processor.prepareToPlay (rate, blockSize);
    processor.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    varntest::processSilence (processor, blockSize);
    if (savedAfterwards != nullptr)
        processor.getStateInformation (*savedAfterwards);
    return { varntest::rawValuesOf (processor.getParameterTree()), processor.readAccentSnapshot().groove };
}

bool near (const std::vector<float>& loaded, const std::vector<float>& expected)
{
    const auto rows = varntest::expectedParameters();
    for (size_t i = 0; i < rows.size(); ++i)
        if (std::abs (loaded[i] - expected[i]) > varntest::loadTolerance (rows[i]))
            return false;
    return true;
}

bool failed (const char* rowName, const char* why)
{
    std::fprintf (stderr, "%s: %s\n", rowName, why);
    return false;
}

bool takenWholeOrRefusedWhole (const large::StateRow& row, const juce::MemoryBlock& blob)
{
    juce::MemoryBlock saved;
    const auto first = loadIntoFreshInstance (blob, &saved);
    if (! row.taken)
    {
        VarnProcessor untouched;
        if (first.values != varntest::rawValuesOf (untouched.getParameterTree()) || first.groove.count != 0)
            return failed (row.name.c_str(), "a refused state changed something");
        return true;
    }

    if (! near (first.values, large::heldValues()))
        return failed (row.name.c_str(), "the parameters are not the state's");
    if (! varntest::sameGroove (first.groove, row.groove))
        return failed (row.name.c_str(), "the groove is not the state's");
    if (saved.getSize() > static_cast<size_t> (varncomp::session::maximumStateBytes))
        return failed (row.name.c_str(), "the save is larger than a load takes");

    const auto second = loadIntoFreshInstance (saved);
    if (second.values != first.values)
        return failed (row.name.c_str(), "the saved parameters did not come back bit for bit");
    if (! varntest::sameGroove (second.groove, first.groove))
        return failed (row.name.c_str(), "the saved groove did not come back bit for bit");
    return true;
}

TEST (LargeState, EachIsTakenWholeOrRefusedWholeAndWhatItSavesLoadsBack)
{
    for (const auto& row : large::stateRows())
    {
        const auto blob = varntest::framedText (row.text);
        ASSERT_LE (blob.getSize(), static_cast<size_t> (varncomp::session::maximumStateBytes)) << row.name;
        const auto outcome = varntest::runInChildProcess ([&] { return takenWholeOrRefusedWhole (row, blob); }, childTimeLimit);
        EXPECT_TRUE (outcome.kept()) << row.name << (row.taken ? " (taken)" : " (refused)") << ": " << outcome.describe();
    }
}

// The plain state the rows change loads as they expect, so a refusal above
// comes from what each row adds.
TEST (LargeState, ThePlainStateTheRowsChangeLoads)
{
    const auto loaded = loadIntoFreshInstance (varntest::framedText (large::plainStateText()));
    EXPECT_TRUE (near (loaded.values, large::heldValues()));
    EXPECT_TRUE (varntest::sameGroove (loaded.groove, large::plainGroove()));
}

class LargePreset : public varntest::PresetFolderTest
{
protected:
    static std::string presetWith (const std::string& extraAttributes)
    {
        const auto plain = varntest::presetText (varntest::defaultsAsWritten());
        return large::replacedOnce (plain, "<VarnCompPreset", "<VarnCompPreset " + extraAttributes);
    }
};

TEST_F (LargePreset, EachIsReadOrRefusedInAMoment)
{
    // A preset file holds at most 64 KiB, so the rows are smaller than the
    // states' but hold far more than a preset's 54 attributes.
    constexpr int attributes = 10000;
    constexpr int characters = 15000;
    struct Row
    {
        std::string name;
        std::string text;
        bool read;
    };
    const Row rows[] {
        { "10,000 distinct attributes, names ascending", presetWith (large::distinctAttributes (attributes, true)), false },
        { "10,000 distinct attributes, names descending", presetWith (large::distinctAttributes (attributes, false)), false },
        { "60,000 quotes in a value", presetWith ("extra='" + std::string (4 * characters, '"') + "'"), true },
        { "60,000 tabs in a value", presetWith ("extra='" + std::string (4 * characters, '\t') + "'"), true },
        { "15,000 4-byte characters in a value", presetWith ("extra='" + large::repeated ("\xF0\x9F\x98\x80", characters) + "'"), true },
    };

    int index = 0;
    for (const auto& row : rows)
    {
        ASSERT_LE (row.text.size(), static_cast<size_t> (varncomp::PresetCodec::maximumFileBytes)) << row.name;
        const auto file = writeFile (work.getChildFile ("large-" + juce::String (index++) + ".varncomp-toolbar-preset"), row.text);
        const auto outcome = varntest::runInChildProcess (
            [&]
            {
                const auto result = varncomp::readPresetFile (file, varntest::pluginRanges());
                if (! row.read)
                    return std::holds_alternative<varncomp::PresetReadProblem> (result) &&
                           std::get<varncomp::PresetReadProblem> (result) == varncomp::PresetReadProblem::unsupported;
                return std::holds_alternative<varncomp::PresetCodec::Values> (result) &&
                       std::get<varncomp::PresetCodec::Values> (result) == varntest::defaultFloats();
            },
            childTimeLimit);
        EXPECT_TRUE (outcome.kept()) << row.name << (row.read ? " (read)" : " (refused)") << ": " << outcome.describe();
    }
}

} // namespace
