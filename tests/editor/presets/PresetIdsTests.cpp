#include "editor/presets/PresetCodec.h"

#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// A preset carries every parameter but bypass and the five accent settings,
// each once, and its first twelve are the main knobs in column order.
TEST (PresetIds, CoverEveryParameterButBypassAndAccentOnce)
{
    VarnProcessor processor;
    std::set<std::string> expected;
    for (const auto* parameter : processor.getParameters())
        if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (parameter))
            expected.insert (withId->paramID.toStdString());
    for (const auto* left : { "bypass", "accent_memory_bars", "accent_surprise", "accent_tolerance", "accent_hold", "accent_depth" })
        EXPECT_EQ (expected.erase (left), 1u) << left;

    const std::set<std::string> carried (varncomp::PresetCodec::allIds.begin(), varncomp::PresetCodec::allIds.end());
    EXPECT_EQ (carried.size(), varncomp::PresetCodec::allIds.size());
    EXPECT_EQ (carried, expected);

    for (std::size_t j = 0; j < varncomp::PresetCodec::ids.size(); ++j)
        EXPECT_STREQ (varncomp::PresetCodec::allIds[j], varncomp::PresetCodec::ids[j]);
}
