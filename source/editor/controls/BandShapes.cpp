/*
 * Maps between the shape menu's single id range and each band's two shape parameters, sc_N_shape
 * and sc_N_shape_ext. Reading prefers a non-zero extended choice. Writing sends each parameter
 * change as its own gesture, and resets the extended choice to 0 when a legacy item is picked so
 * the legacy shape applies again.
 */
#include "editor/controls/BandShapes.h"

#include "editor/controls/ParameterGesture.h"

namespace varncomp
{

namespace
{
constexpr int legacyShapeIdOffset = 1;   // legacy choice 0 (Off) is id 1
constexpr int extendedShapeIdOffset = 3; // extended choice 1 (High Cut) is id 4
} // namespace

juce::String bandParameterId (std::size_t band, const juce::String& suffix)
{
    return "sc_" + juce::String (static_cast<int> (band) + 1) + "_" + suffix;
}

int currentBandShape (juce::AudioProcessorValueTreeState& tree, std::size_t band)
{
    const auto* legacy = tree.getRawParameterValue (bandParameterId (band, "shape"));
    const auto* extended = tree.getRawParameterValue (bandParameterId (band, "shape_ext"));
    if (legacy == nullptr || extended == nullptr)
        return 1;

    // Example: an extended value of 2 gives id 5; with extended at 0 and legacy at 1, the id is 2.
    if (const auto ext = juce::roundToInt (extended->load()); ext > 0)
        return ext + extendedShapeIdOffset;
    return juce::roundToInt (legacy->load()) + legacyShapeIdOffset;
}

void writeBandShapeChoice (juce::AudioProcessorValueTreeState& tree, std::size_t band, int id)
{
    if (id >= 1 && id < firstExtendedShapeId)
    {
        writeParameterAsGesture (tree, bandParameterId (band, "shape"), static_cast<float> (id - legacyShapeIdOffset));
        writeParameterAsGesture (tree, bandParameterId (band, "shape_ext"), 0.0f);
    }
    else if (id >= firstExtendedShapeId && id <= lastShapeId)
    {
        writeParameterAsGesture (tree, bandParameterId (band, "shape_ext"), static_cast<float> (id - extendedShapeIdOffset));
    }
}

} // namespace varncomp
