#include "editor/presets/PresetFileReader.h"
#include "editor/presets/PresetTestSupport.h"
#include "support/ChildProcess.h"
#include "support/HostileXmlTexts.h"
#include "support/StateLoadFixture.h"

#include <gtest/gtest.h>

#include <chrono>

// Stored states and preset files may come from anywhere. Each hostile text
// is loaded in a child process, so that a crash or a hang fails its own case
// and the rest still run.

namespace
{
namespace hostile = varntest::hostile;
using varncomp::PresetReadProblem;

// Far beyond what a refusal takes, even on a loaded machine; the hangs this
// guards against never end.
constexpr std::chrono::milliseconds childTimeLimit { 20000 };

hostile::Template presetTemplate()
{
    return hostile::templateOf (varntest::presetText (varntest::defaultsAsWritten()), "<VarnCompPreset");
}

class HostileState : public varntest::StateLoadTest
{
protected:
    // The earlier state in force, as the fixture loaded it.
    bool earlierStateKept (const std::vector<float>& valuesBefore)
    {
        const auto queued = processor.queuedAccentRestore();
        return values() == valuesBefore && queued.has_value() && queued->hold && queued->ready;
    }
};

TEST_F (HostileState, EveryMalformedTextIsRefusedWithNothingChanged)
{
    const auto before = values();
    for (const auto& hostileCase : hostile::stateCases())
    {
        const auto blob = varntest::framedText (hostileCase.document);
        const auto outcome = varntest::runInChildProcess (
            [&]
            {
                load (blob);
                return earlierStateKept (before);
            },
            childTimeLimit);
        EXPECT_TRUE (outcome.kept()) << hostileCase.name << ": " << outcome.describe();
    }
}

// The same places take well-formed characters of every length, so the
// refusals above come from the malformed bytes alone.
TEST_F (HostileState, WellFormedCharactersInTheSamePlacesLoad)
{
    const auto document = hostile::stateTemplate();
    for (const auto& sequence : hostile::wellFormedSequences())
        for (const auto place : { hostile::Place::attributeValue, hostile::Place::rootText })
        {
            loadEarlierState();
            load (varntest::framedText (document.with (place, sequence.bytes)));
            SCOPED_TRACE (sequence.name + " " + hostile::nameOf (place));
            expectValues (varntest::documentValues());
        }
}

class HostilePreset : public varntest::PresetFolderTest
{
};

TEST_F (HostilePreset, EveryMalformedPresetIsRefused)
{
    const auto& ranges = varntest::pluginRanges();
    int index = 0;
    for (const auto& hostileCase : hostile::casesFor (presetTemplate(), "VarnCompPreset", "threshold_db="))
    {
        const auto file =
            writeFile (work.getChildFile ("hostile-" + juce::String (index++) + ".varncomp-toolbar-preset"), hostileCase.document);
        const auto outcome = varntest::runInChildProcess (
            [&]
            {
                const auto result = varncomp::readPresetFile (file, ranges);
                return std::holds_alternative<PresetReadProblem> (result) &&
                       std::get<PresetReadProblem> (result) == PresetReadProblem::unsupported;
            },
            childTimeLimit);
        EXPECT_TRUE (outcome.kept()) << hostileCase.name << ": " << outcome.describe();
    }
}

TEST_F (HostilePreset, WellFormedCharactersInAPresetAttributeLoad)
{
    const auto document = presetTemplate();
    for (const auto& sequence : hostile::wellFormedSequences())
    {
        const auto file =
            writeFile (work.getChildFile ("fine.varncomp-toolbar-preset"), document.with (hostile::Place::attributeValue, sequence.bytes));
        const auto result = varncomp::readPresetFile (file, varntest::pluginRanges());
        ASSERT_TRUE (std::holds_alternative<varncomp::PresetCodec::Values> (result)) << sequence.name;
        EXPECT_EQ (std::get<varncomp::PresetCodec::Values> (result), varntest::defaultFloats()) << sequence.name;
    }
}

} // namespace
