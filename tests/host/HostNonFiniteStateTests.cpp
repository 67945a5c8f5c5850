// A host's automation can hand a float parameter a value that is no finite
// number. A session saved that way must still reopen with everything else as
// it was, and with the bad value as the plug-in ran it.

#include "HostedParameters.h"
#include "PluginHost.h"
#include "support/ExpectedParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using varntest::ExpectedParameter;
using varntest::hostedParameters;
using varntest::Kind;
using varntest::rangeOf;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Where a parameter holding a non-finite value reopens.
enum class Reopens
{
    asTheAudioRunsIt, // the value the engines run in its place, else the default
    atTheRangeEnd,
    atTheRangeStart
};

struct NonFiniteCase
{
    const char* name;
    float normalised;
    Reopens reopens;
};

// Names the case in test listings, which otherwise show its bytes.
void PrintTo (const NonFiniteCase& c, std::ostream* out)
{
    *out << c.name;
}

// The plug-in's VST3 wrapper limits every normalised value it hears to 0..1
// before its parameters see it, so infinities arrive as the ends of the range
// and are saved as such; only a NaN, which no comparison catches, gets
// through as it is.
const NonFiniteCase nonFiniteCases[] {
    { "NotANumber", std::numeric_limits<float>::quiet_NaN(), Reopens::asTheAudioRunsIt },
    { "PlusInfinity", std::numeric_limits<float>::infinity(), Reopens::atTheRangeEnd },
    { "MinusInfinity", -std::numeric_limits<float>::infinity(), Reopens::atTheRangeStart },
};

// The engines run a non-finite threshold as -18 dB; no other parameter has a
// value of its own for that, so it falls back to its default.
float plainRunInPlaceOfNonFinite (const ExpectedParameter& row)
{
    return row.id == "threshold_db" ? -18.0f : row.defaultValue;
}

float reopenedNormalised (const ExpectedParameter& row, Reopens reopens)
{
    switch (reopens)
    {
        case Reopens::atTheRangeEnd:
            return 1.0f;
        case Reopens::atTheRangeStart:
            return 0.0f;
        case Reopens::asTheAudioRunsIt:
            break;
    }
    return rangeOf (row).convertTo0to1 (plainRunInPlaceOfNonFinite (row));
}

// A value for the parameter at `index` of `count` that is easy to tell from
// every other parameter's and from its own default: floats spread through the
// middle of their ranges (on a legal step, so the plug-in keeps it as it is),
// choices at a neighbouring index, switches on.
float recognisableValue (const ExpectedParameter& row, size_t index, size_t count)
{
    const auto range = rangeOf (row);
    const float defaultNormalised = range.convertTo0to1 (row.defaultValue);
    if (row.kind == Kind::boolean)
        return 1.0f - defaultNormalised;

    const float spacing = 0.76f / static_cast<float> (count - 1);
    float fraction = 0.12f + spacing * static_cast<float> (index);
    const auto onAStep = [&range] (float f) { return range.convertTo0to1 (range.snapToLegalValue (range.convertFrom0to1 (f))); };
    // Moved away from the default by a distance that is no multiple of the
    // spacing, so it lands on no other parameter's value.
    if (std::abs (onAStep (fraction) - defaultNormalised) < 0.05f)
        fraction += (fraction < 0.5f ? 0.3f : -0.3f) + 0.5f * spacing;
    return onAStep (fraction);
}

void processSilence (juce::AudioPluginInstance& plugin, int blocks)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        buffer.clear();
        plugin.processBlock (buffer, midi);
    }
    varntest::dispatchPendingMessages();
}

std::unique_ptr<juce::AudioPluginInstance> activePlugin()
{
    auto plugin = varntest::loadBuiltPlugin (sampleRate, blockSize);
    if (plugin != nullptr)
        varntest::activate (*plugin, sampleRate, blockSize);
    return plugin;
}

std::string describe (const ExpectedParameter& row, float normalised)
{
    std::ostringstream text;
    text << rangeOf (row).convertFrom0to1 (normalised) << " (" << normalised << ")";
    return text.str();
}

class BuiltBundleNonFiniteValue : public ::testing::TestWithParam<NonFiniteCase>
{
};

// For each float parameter in turn: every other parameter at a value of its
// own, this one set to the non-finite value by the host, saved and loaded
// into a fresh instance.
TEST_P (BuiltBundleNonFiniteValue, SessionReopensWithEveryOtherValueAsSaved)
{
    const auto& nonFinite = GetParam();

    // The fresh instance reports the value it computes from the saved plain
    // value; going through the range's skew in single precision may land a
    // few units in the last place (6e-8 below 1) away from our own
    // computation of the same value. Far less than one step of any stepped
    // range at the values used here, and than the distance between any two
    // of them.
    constexpr float tolerance = 1.0e-6f;

    auto layoutPlugin = varntest::loadBuiltPlugin (sampleRate, blockSize);
    ASSERT_NE (layoutPlugin, nullptr);
    const auto layout = hostedParameters (*layoutPlugin);
    ASSERT_EQ (layout.size(), varntest::expectedParameters().size());

    int floatsTried = 0;
    for (size_t target = 0; target < layout.size(); ++target)
    {
        const auto& targetRow = layout[target].row;
        // The host sees the plug-in's continuous floats as parameters without
        // steps, and its switches and choices as stepped ones.
        ASSERT_EQ (layout[target].hosted->isDiscrete(), targetRow.kind != Kind::floating) << targetRow.name;
        if (targetRow.kind != Kind::floating)
            continue;
        ++floatsTried;

        auto saver = activePlugin();
        ASSERT_NE (saver, nullptr);
        const auto saverParameters = hostedParameters (*saver);
        ASSERT_EQ (saverParameters.size(), layout.size());

        std::vector<float> expected (layout.size());
        for (size_t i = 0; i < layout.size(); ++i)
        {
            if (i == target)
                continue;
            expected[i] = recognisableValue (saverParameters[i].row, i, layout.size());
            saverParameters[i].hosted->setValue (expected[i]);
        }
        saverParameters[target].hosted->setValue (nonFinite.normalised);
        expected[target] = reopenedNormalised (targetRow, nonFinite.reopens);
        processSilence (*saver, 2);

        juce::MemoryBlock state;
        saver->getStateInformation (state);

        auto fresh = activePlugin();
        ASSERT_NE (fresh, nullptr);
        fresh->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        processSilence (*fresh, 1);
        const auto freshParameters = hostedParameters (*fresh);
        ASSERT_EQ (freshParameters.size(), layout.size());

        std::vector<std::string> mismatches;
        for (size_t i = 0; i < layout.size(); ++i)
        {
            const float reopened = freshParameters[i].hosted->getValue();
            if (std::abs (reopened - expected[i]) <= tolerance)
                continue;
            const auto& row = freshParameters[i].row;
            mismatches.push_back (row.name.toStdString() + (i == target ? " (the non-finite one)" : "") + " reopened at " +
                                  describe (row, reopened) + ", expected " + describe (row, expected[i]));
        }

        if (! mismatches.empty())
        {
            constexpr size_t listed = 6;
            std::ostringstream message;
            message << targetRow.name << " set to " << nonFinite.name << ": " << mismatches.size() << " of " << layout.size()
                    << " parameters reopened otherwise than saved";
            for (size_t m = 0; m < std::min (listed, mismatches.size()); ++m)
                message << "\n  " << mismatches[m];
            if (mismatches.size() > listed)
                message << "\n  and " << (mismatches.size() - listed) << " more";
            ADD_FAILURE() << message.str();
        }

        saver->releaseResources();
        fresh->releaseResources();
    }

    EXPECT_EQ (floatsTried, 35);
}

INSTANTIATE_TEST_SUITE_P (SetByTheHost, BuiltBundleNonFiniteValue, ::testing::ValuesIn (nonFiniteCases),
                          [] (const ::testing::TestParamInfo<NonFiniteCase>& testCase) { return std::string (testCase.param.name); });

} // namespace
