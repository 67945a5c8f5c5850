#pragma once

// The hosted bundle's parameters beside the plug-in's own table of them.

#include "support/ExpectedParameters.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <vector>

namespace varntest
{

// The 0..1 mapping the plug-in gives the parameter of `row`.
inline juce::NormalisableRange<float> rangeOf (const ExpectedParameter& row)
{
    if (row.kind == Kind::floating)
        return { row.start, row.end, row.interval, row.skew };
    if (row.kind == Kind::choice)
        return { 0.0f, static_cast<float> (row.choices.size() - 1), 1.0f };
    return { 0.0f, 1.0f, 1.0f };
}

// Each hosted parameter beside the plug-in's own row for it, found by name.
struct HostedParameter
{
    juce::AudioProcessorParameter* hosted;
    ExpectedParameter row;
};

// In the host's order; fails the calling test for a parameter the table lacks.
inline std::vector<HostedParameter> hostedParameters (juce::AudioPluginInstance& plugin)
{
    const auto rows = expectedParameters();
    std::vector<HostedParameter> found;
    for (auto* parameter : plugin.getParameters())
    {
        const auto name = parameter->getName (256);
        const auto row = std::find_if (rows.begin(), rows.end(), [&name] (const ExpectedParameter& r) { return r.name == name; });
        if (row == rows.end())
            ADD_FAILURE() << "the host shows a parameter the layout lacks: " << name;
        else
            found.push_back ({ parameter, *row });
    }
    return found;
}

} // namespace varntest
