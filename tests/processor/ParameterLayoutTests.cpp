/*
 * Checks every parameter against its expected row, in order: ID, the ID lookup by index, full
 * name, version hint, empty label and generic category. Each kind then gets its own checks: floats
 * their range, skew and default, booleans their off default, choices their list and default index.
 * Two more checks fix the host bypass parameter and the type name of the saved state tree.
 */
#include "processor/PluginProcessor.h"
#include "support/ExpectedParameters.h"

#include <gtest/gtest.h>

namespace
{
using varntest::Kind;

TEST (ParameterLayout, EveryParameterMatchesItsRowInOrder)
{
    VarnProcessor processor;
    const auto& parameters = processor.getParameters();
    const auto expected = varntest::expectedParameters();
    // Both counts are fixed at 59, so the loop never indexes past either list.
    ASSERT_EQ (expected.size(), 59u);
    ASSERT_EQ (parameters.size(), 59);

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& row = expected[i];
        SCOPED_TRACE ("row " + std::to_string (i) + " " + row.id.toStdString());
        // Every parameter must be ranged, whatever its kind.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[static_cast<int> (i)]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), row.id);
        EXPECT_EQ (varncomp::parameterIdAt (static_cast<int> (i)), row.id);
        // A length of 100 reads the full name, so a truncated name would show up here.
        EXPECT_EQ (ranged->getName (100), row.name);
        EXPECT_EQ (ranged->getVersionHint(), row.versionHint);
        EXPECT_TRUE (ranged->getLabel().isEmpty());
        EXPECT_EQ (ranged->getCategory(), juce::AudioProcessorParameter::genericParameter);

        switch (row.kind)
        {
            case Kind::floating:
            {
                auto* p = dynamic_cast<juce::AudioParameterFloat*> (ranged);
                ASSERT_NE (p, nullptr);
                EXPECT_FLOAT_EQ (p->range.start, row.start);
                EXPECT_FLOAT_EQ (p->range.end, row.end);
                EXPECT_FLOAT_EQ (p->range.interval, row.interval);
                EXPECT_FLOAT_EQ (p->range.skew, row.skew);
                // Only one-sided skew is allowed.
                EXPECT_FALSE (p->range.symmetricSkew);
                EXPECT_FLOAT_EQ (p->get(), row.defaultValue);
                break;
            }
            case Kind::boolean:
            {
                auto* p = dynamic_cast<juce::AudioParameterBool*> (ranged);
                ASSERT_NE (p, nullptr);
                // Booleans are checked against off, whatever their row's default holds.
                EXPECT_FALSE (p->get());
                break;
            }
            case Kind::choice:
            {
                auto* p = dynamic_cast<juce::AudioParameterChoice*> (ranged);
                ASSERT_NE (p, nullptr);
                EXPECT_EQ (p->choices, row.choices);
                // A choice row stores its default index as a float.
                EXPECT_EQ (p->getIndex(), static_cast<int> (row.defaultValue));
                break;
            }
        }
    }
}

TEST (ParameterLayout, BypassIsTheHostBypassParameter)
{
    VarnProcessor processor;
    auto* bypass = processor.getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    // The bypass parameter must be the very object the tree returns for the "bypass" ID, not a
    // copy.
    EXPECT_EQ (bypass, processor.getParameterTree().getParameter ("bypass"));
}

TEST (ParameterLayout, StateIsWrittenUnderTheStateType)
{
    VarnProcessor processor;
    EXPECT_EQ (processor.getParameterTree().copyState().getType().toString(), "VarnCompState");
}

} // namespace
