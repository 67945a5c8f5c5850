#include "editor/visualisers/AccentMemoryVisualiser.h"

namespace varncomp
{
namespace
{
// Below this a view's scales and labels no longer fit; it is left out.
bool isLargeEnough (juce::Rectangle<float> area)
{
    return area.getWidth() >= 180.0f && area.getHeight() >= 70.0f;
}
} // namespace

void AccentMemoryVisualiser::paint (juce::Graphics& g, juce::Rectangle<float> historyArea, juce::Rectangle<float> grooveArea,
                                    const AccentVisualData& data)
{
    if (isLargeEnough (historyArea))
        paintHistory (g, historyArea, data);
    if (isLargeEnough (grooveArea))
        paintGroove (g, grooveArea, data);
}

} // namespace varncomp
