#include "editor/visualisers/AccentMemoryVisualiser.h"

namespace varncomp
{
// Below this a view's scales and labels no longer fit; it is left out.
bool AccentMemoryVisualiser::showsView (juce::Rectangle<float> area)
{
    return area.getWidth() >= 180.0f && area.getHeight() >= 70.0f;
}

void AccentMemoryVisualiser::paint (juce::Graphics& g, juce::Rectangle<float> historyArea, juce::Rectangle<float> grooveArea,
                                    const AccentVisualData& data)
{
    if (showsView (historyArea))
        paintHistory (g, historyArea, data);
    if (showsView (grooveArea))
        paintGroove (g, grooveArea, data);
}

} // namespace varncomp
