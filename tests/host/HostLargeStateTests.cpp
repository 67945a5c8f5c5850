// The hostile large states, opened by the built bundle as a DAW reopens a
// session: through JUCE's VST3 hosting, so that the bundle's own
// IComponent::setState gets each blob. Each is taken whole or refused whole,
// and what a taken one saves reopens in a fresh instance as it was.
//
// The hosting shows only the parameters; the held groove a state carries
// cannot be read through it. The in-process large-state tests check the
// groove of the same rows.
//
// Each row is a test of its own, so each runs in a process of its own under
// the time limit CTest sets for these tests (see CMakeLists.txt). Rows are
// not forked into child processes here: once the bundle is loaded it runs a
// message thread of its own, and a fork keeps only the calling thread.

#include "HostedParameters.h"
#include "HostedState.h"
#include "PluginHost.h"
#include "processor/SessionRules.h"
#include "support/LargeStates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{
namespace large = varntest::large;
using varntest::componentStateIn;
using varntest::HostedParameter;
using varntest::hostStateAround;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// What the plug-in's VST3 wrapper appends to the plug-in's blob in getState:
// eight zero bytes, the length of its private data as eight bytes (zero: the
// plug-in has a bypass parameter of its own, so the wrapper stores no bypass
// of its own) and this marker.
constexpr std::string_view wrapperMarker = "JUCEPrivateData";
constexpr size_t wrapperTrailerBytes = 8 + 8 + wrapperMarker.size();

bool endsInWrapperTrailer (const juce::MemoryBlock& componentState)
{
    if (componentState.getSize() < wrapperTrailerBytes)
        return false;
    const auto* end = static_cast<const char*> (componentState.getData()) + componentState.getSize();
    const auto* trailer = end - wrapperTrailerBytes;
    return std::all_of (trailer, trailer + 16, [] (char byte) { return byte == 0; }) &&
           std::string_view (trailer + 16, wrapperMarker.size()) == wrapperMarker;
}

struct HostedRow
{
    const char* name;     // names the test
    const char* stateRow; // a row of large::stateRows(); null for the plain state they all change
};

// Names the case in test listings, which otherwise show its bytes.
void PrintTo (const HostedRow& row, std::ostream* out)
{
    *out << row.name;
}

// The plain state comes first: it is taken through the same document as the
// rest, so a refusal below is the row's, not the document's.
const HostedRow hostedRows[] {
    { "PlainState", nullptr },
    { "QuotesInAValue", "175,000 quotes in a value" },
    { "DistinctAttributesOnAnUnknownChild", "174,000 distinct attributes on an unknown child, names ascending" },
    { "UnknownChildren", "250,000 unknown children" },
    { "SubnormalBarLength", "held groove with a subnormal bar length" },
    { "SubnormalHitPosition", "held groove with a subnormal hit position" },
};

// The text of the row and whether the rules take it.
bool findRow (const HostedRow& hosted, large::StateRow& found)
{
    if (hosted.stateRow == nullptr)
    {
        found = { "the plain state", large::plainStateText(), true };
        return true;
    }
    for (auto& row : large::stateRows())
        if (row.name == hosted.stateRow)
        {
            found = std::move (row);
            return true;
        }
    return false;
}

std::unique_ptr<juce::AudioPluginInstance> activePlugin()
{
    auto plugin = varntest::loadBuiltPlugin (sampleRate, blockSize);
    if (plugin != nullptr)
        varntest::activate (*plugin, sampleRate, blockSize);
    return plugin;
}

// A block of silence and the messages it leaves, as a host's loop after
// reopening a session runs them.
void processABlock (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin.processBlock (buffer, midi);
    varntest::dispatchPendingMessages();
}

// Every hosted parameter's normalised value, with its row, in the host's order.
struct Reading
{
    std::vector<HostedParameter> parameters;
    std::vector<float> values;
};

Reading readParameters (juce::AudioPluginInstance& plugin)
{
    Reading reading { varntest::hostedParameters (plugin), {} };
    for (const auto& parameter : reading.parameters)
        reading.values.push_back (parameter.hosted->getValue());
    return reading;
}

bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof a) == 0;
}

// Fails the calling test with the first few parameters `matches` rejects.
template <typename Matches>
void expectEveryParameter (const Reading& reading, const char* what, Matches&& matches)
{
    constexpr size_t listed = 6;
    std::vector<std::string> mismatches;
    for (size_t i = 0; i < reading.parameters.size(); ++i)
    {
        float expected = 0.0f;
        if (! matches (i, expected))
        {
            std::ostringstream line;
            line.precision (9);
            line << reading.parameters[i].row.name << " reads " << reading.values[i] << ", " << what << " " << expected;
            mismatches.push_back (line.str());
        }
    }
    if (mismatches.empty())
        return;

    std::ostringstream message;
    message << mismatches.size() << " of " << reading.parameters.size() << " parameters are not " << what;
    for (size_t m = 0; m < std::min (listed, mismatches.size()); ++m)
        message << "\n  " << mismatches[m];
    if (mismatches.size() > listed)
        message << "\n  and " << (mismatches.size() - listed) << " more";
    ADD_FAILURE() << message.str();
}

void expectSameValues (const Reading& reading, const Reading& reference, const char* what)
{
    ASSERT_EQ (reading.values.size(), reference.values.size());
    expectEveryParameter (reading, what,
                          [&] (size_t i, float& expected)
                          {
                              expected = reference.values[i];
                              return sameBits (reading.values[i], reference.values[i]);
                          });
}

class BuiltBundleLargeState : public ::testing::TestWithParam<HostedRow>
{
};

TEST_P (BuiltBundleLargeState, IsTakenWholeOrRefusedWholeAndWhatItSavesReopens)
{
    large::StateRow row;
    ASSERT_TRUE (findRow (GetParam(), row)) << "no large state named \"" << GetParam().stateRow << "\"";
    const auto blob = varntest::framedText (row.text);
    ASSERT_LE (blob.getSize(), static_cast<size_t> (varncomp::session::maximumStateBytes)) << row.name;

    const auto hostState = hostStateAround (blob);
    auto opened = activePlugin();
    ASSERT_NE (opened, nullptr);
    opened->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
    processABlock (*opened);
    const auto first = readParameters (*opened);
    ASSERT_EQ (first.parameters.size(), varntest::expectedParameters().size());

    if (! row.taken)
    {
        auto untouched = activePlugin();
        ASSERT_NE (untouched, nullptr);
        processABlock (*untouched);
        expectSameValues (first, readParameters (*untouched), "as in an untouched instance");
        opened->releaseResources();
        untouched->releaseResources();
        return;
    }

    // The plug-in keeps each value as a plain float and reports it through
    // its range in single precision, as rangeOf does here; the value in the
    // text round-trips to the same float, so the two differ at most by the
    // few units in the last place (6e-8 below 1) that a skew's power and the
    // snapping to a step leave. Far below one step of any stepped parameter
    // and any difference between these values and the defaults.
    constexpr float tolerance = 1.0e-6f;
    const auto rows = varntest::expectedParameters();
    const auto plainValues = large::heldValues();
    expectEveryParameter (first, "the state's",
                          [&] (size_t i, float& expected)
                          {
                              const auto& parameterRow = first.parameters[i].row;
                              const auto at = std::find_if (rows.begin(), rows.end(),
                                                            [&parameterRow] (const auto& r) { return r.id == parameterRow.id; });
                              const auto plain = plainValues[static_cast<size_t> (at - rows.begin())];
                              const float normalised = varntest::rangeOf (parameterRow).convertTo0to1 (plain);
                              expected = normalised;
                              return std::abs (first.values[i] - normalised) <= tolerance;
                          });

    juce::MemoryBlock saved;
    opened->getStateInformation (saved);
    const auto componentState = componentStateIn (saved);
    ASSERT_TRUE (endsInWrapperTrailer (componentState)) << "the saved component state is not the wrapper's";
    EXPECT_LE (componentState.getSize(), static_cast<size_t> (varncomp::session::maximumStateBytes) + wrapperTrailerBytes)
        << "the save is larger than a load takes";

    auto reopened = activePlugin();
    ASSERT_NE (reopened, nullptr);
    reopened->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    processABlock (*reopened);
    expectSameValues (readParameters (*reopened), first, "as saved");

    opened->releaseResources();
    reopened->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (FedByTheHost, BuiltBundleLargeState, ::testing::ValuesIn (hostedRows),
                          [] (const ::testing::TestParamInfo<HostedRow>& testCase) { return std::string (testCase.param.name); });

} // namespace
