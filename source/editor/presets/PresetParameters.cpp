/*
 * Moves preset values between the parameter tree and the codec's fixed-order arrays, indexed by
 * PresetCodec::allIds. Reads take the raw atomic values, and writes go through each parameter's
 * normalised setter. After writing, applyPresetValues reads the values back to build the baseline
 * that later ticks compare against. Any id the tree lacks is skipped.
 */
#include "editor/presets/PresetParameters.h"

#include "processor/StoredParameterValue.h"

#include <cmath>
#include <optional>

namespace varncomp
{
namespace
{
void setInGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}

bool holdsWholeChoices (const juce::RangedAudioParameter& parameter)
{
    return dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr ||
           dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr;
}

// A float parameter may read back a hair away from the value it was set to
// (normalising and back): 2^-21 of its range, at least of a range of 1.
float readBackTolerance (const juce::RangedAudioParameter& parameter)
{
    // Bool and choice parameters read back whole values, so their values must match exactly.
    if (holdsWholeChoices (parameter))
        return 0.0f;
    const auto& range = parameter.getNormalisableRange();
    // A range from 0 to 100 gives 100 * 2^-21, about 4.8e-5. A range of 0.5 is raised to 1, which
    // gives about 4.8e-7.
    return std::max (range.end - range.start, 1.0f) * std::ldexp (1.0f, -21);
}

std::optional<float> neutralOverride (const char* id)
{
    // The ids are compared as strings because the pointers from allIds need not be these same
    // literals.
    constexpr std::pair<const char*, float> overrides[] { { "threshold_db", -60.0f }, { "ratio", 1.0f },       { "knee_db", 0.0f },
                                                          { "range_db", 0.0f },       { "attack_ms", 0.005f }, { "release_ms", 10.0f } };
    for (const auto& [overriddenId, value] : overrides)
        if (juce::String (overriddenId) == id)
            return value;
    return std::nullopt;
}
} // namespace

PresetCodec::Ranges presetParameterRanges (juce::AudioProcessorValueTreeState& state)
{
    PresetCodec::Ranges ranges {};
    for (std::size_t i = 0; i < ranges.size(); ++i)
    {
        const auto range = state.getParameterRange (PresetCodec::allIds[i]);
        ranges[i] = { range.start, range.end };
    }
    return ranges;
}

PresetCodec::Values currentPresetValues (juce::AudioProcessorValueTreeState& state)
{
    PresetCodec::Values values {};
    for (std::size_t i = 0; i < values.size(); ++i)
        if (const auto* raw = state.getRawParameterValue (PresetCodec::allIds[i]))
            values[i] = raw->load();
    return values;
}

PresetCodec::Values storedPresetValues (juce::AudioProcessorValueTreeState& state)
{
    auto values = currentPresetValues (state);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (const auto* parameter = state.getParameter (PresetCodec::allIds[i]))
            values[i] = storedParameterValue (*parameter, values[i]);
    return values;
}

PresetCodec::Values applyPresetValues (juce::AudioProcessorValueTreeState& state, const PresetCodec::Values& values)
{
    PresetCodec::Values normalised {};
    // Starting from the given values keeps the requested value in the slot of any parameter that
    // is missing.
    PresetCodec::Values baseline = values;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (auto* parameter = state.getParameter (PresetCodec::allIds[i]))
        {
            normalised[i] = parameter->convertTo0to1 (values[i]);
            // Converting to 0..1 and back gives the value snapped to the parameter's range and
            // steps, which is what the parameter is expected to hold after the set.
            baseline[i] = parameter->convertFrom0to1 (normalised[i]);
        }

    for (std::size_t i = 0; i < values.size(); ++i)
        if (auto* parameter = state.getParameter (PresetCodec::allIds[i]))
            setInGesture (*parameter, normalised[i]);

    // A held value replaces the computed one only within tolerance, so float rounding alone does
    // not mark the preset as changed on the next tick. A larger difference stays in the baseline
    // and shows as a change.
    const auto held = currentPresetValues (state);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (auto* parameter = state.getParameter (PresetCodec::allIds[i]))
            if (std::abs (held[i] - baseline[i]) <= readBackTolerance (*parameter))
                baseline[i] = held[i];
    return baseline;
}

void applyNeutralPresetValues (juce::AudioProcessorValueTreeState& state)
{
    for (const auto* id : PresetCodec::allIds)
        if (auto* parameter = state.getParameter (id))
        {
            const auto neutral = neutralOverride (id);
            // An override is in the parameter's own units and is normalised first, while
            // getDefaultValue is already normalised.
            setInGesture (*parameter, neutral ? parameter->convertTo0to1 (*neutral) : parameter->getDefaultValue());
        }
}

} // namespace varncomp
