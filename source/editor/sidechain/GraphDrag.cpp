/*
 * Turns a grab on a sidechain node into parameter changes wrapped in host change gestures. A
 * mouse-down arms a GraphDrag through armDrag, recording the band's parameters and their plain
 * start values. dragTo begins the gestures once the pointer has moved 2 px, then sets frequency
 * from the horizontal offset and, for shapes with gain, gain from the vertical one. finishDrag
 * ends whatever was begun and clears the state. Because a host may call back into the editor
 * during a begin or end, each step re-checks or clears the shared GraphDrag before calling out.
 */
#include "editor/sidechain/GraphDrag.h"

#include "editor/sidechain/BandMenus.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace varncomp::sidechain_graph
{
namespace
{
// This matches the 50 px the painter requires before it shows the graph.
constexpr float minimumGraphSize = 50.0f;
constexpr float dragThreshold = 2.0f;

juce::String bandParameterId (std::size_t band, const char* suffix)
{
    // For example, band 2 with suffix "gain" gives "sc_3_gain".
    return "sc_" + juce::String (static_cast<int> (band) + 1) + "_" + suffix;
}

void setFromHost (juce::RangedAudioParameter& parameter, float value)
{
    // setValueNotifyingHost takes a normalised value, so the plain value is converted first.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
}

void endGestures (juce::RangedAudioParameter* frequency, juce::RangedAudioParameter* gain)
{
    // Null entries are skipped, which lets callers pass null for a gain gesture that was never
    // begun.
    for (auto* parameter : { frequency, gain })
        if (parameter != nullptr)
            parameter->endChangeGesture();
}

bool isSameGrab (const GraphDrag& drag, const GraphDrag& grabbed) noexcept
{
    // A cleared drag, or one re-armed on other parameters, no longer matches.
    return drag.armed && drag.hasGain == grabbed.hasGain && drag.frequencyParameter == grabbed.frequencyParameter &&
           drag.gainParameter == grabbed.gainParameter;
}

// A host may end the drag while it hears a begin (hiding or resizing the
// window calls finishDrag, which then finds no gesture to end). The drag is
// checked after each begin; once it is gone, the gestures begun so far end
// here, after their begins have reached every listener.
bool beginGestures (GraphDrag& drag)
{
    // The copy keeps the parameter pointers needed to end gestures even after a listener has
    // cleared the drag.
    const auto grabbed = drag;
    grabbed.frequencyParameter->beginChangeGesture();
    if (! isSameGrab (drag, grabbed))
    {
        endGestures (grabbed.frequencyParameter, nullptr);
        return false;
    }
    if (grabbed.hasGain)
    {
        grabbed.gainParameter->beginChangeGesture();
        if (! isSameGrab (drag, grabbed))
        {
            endGestures (grabbed.frequencyParameter, grabbed.gainParameter);
            return false;
        }
    }
    // This is set only once every begin has survived, so finishDrag ends only gestures that fully
    // began.
    drag.gesturesActive = true;
    return true;
}
} // namespace

bool acceptsClick (bool leftButton, bool sidechainControlsFit, juce::Rectangle<float> graph, juce::Point<float> position) noexcept
{
    return leftButton && sidechainControlsFit && graph.getWidth() >= minimumGraphSize && graph.getHeight() >= minimumGraphSize &&
           graph.contains (position);
}

GraphDrag armDrag (juce::AudioProcessorValueTreeState& state, std::size_t band, int shapeId, juce::Point<float> downPosition,
                   juce::Rectangle<float> graph)
{
    auto* frequency = state.getParameter (bandParameterId (band, "freq"));
    auto* gain = state.getParameter (bandParameterId (band, "gain"));
    if (frequency == nullptr || gain == nullptr)
        return {};

    // Fields follow GraphDrag's order: armed, gestures not yet begun, hasGain, band, shape, down
    // point, graph, then start frequency and gain in plain units.
    return { true,
             false,
             shapeHasGain (shapeId),
             band,
             shapeId,
             downPosition,
             graph,
             frequency->convertFrom0to1 (frequency->getValue()),
             gain->convertFrom0to1 (gain->getValue()),
             frequency,
             gain };
}

bool dragIsStale (const GraphDrag& drag, bool sidechainControlsFit, juce::Rectangle<float> graph, int currentShapeId) noexcept
{
    // Rectangle inequality compares position and size exactly, so any move or resize counts as
    // stale.
    return ! sidechainControlsFit || graph != drag.graphBounds || currentShapeId != drag.shapeId;
}

float draggedFrequency (float startFrequency, float dx, float graphWidth) noexcept
{
    float frequency = startFrequency;
    if (std::isfinite (dx) && graphWidth > 0.0f)
        frequency = startFrequency * std::pow (1000.0f, std::clamp (dx / graphWidth, -10.0f, 10.0f));
    return std::clamp (frequency, 10.0f, 20000.0f);
}

float draggedGain (float startGain, float dy, float graphHeight) noexcept
{
    float gain = startGain;
    if (std::isfinite (dy) && graphHeight > 0.0f)
        gain = startGain - dy * 48.0f / graphHeight;
    return std::clamp (gain, -24.0f, 24.0f);
}

void dragTo (GraphDrag& drag, juce::Point<float> position)
{
    if (! drag.armed)
        return;

    const auto offset = position - drag.downPosition;
    if (! drag.gesturesActive)
    {
        // A click that moves less than 2 px never begins gestures or sets values. A failed begin
        // means the drag was cleared.
        if (std::hypot (offset.x, offset.y) < dragThreshold || ! beginGestures (drag))
            return;
    }

    // Values come from the start value and the total offset, not per-move steps, so no error
    // accumulates.
    setFromHost (*drag.frequencyParameter, draggedFrequency (drag.startFrequency, offset.x, drag.graphBounds.getWidth()));
    if (drag.hasGain)
        setFromHost (*drag.gainParameter, draggedGain (drag.startGain, offset.y, drag.graphBounds.getHeight()));
}

void finishDrag (GraphDrag& drag)
{
    // Cleared first, so a host that calls back into the editor while a
    // gesture ends finds nothing left to end.
    const auto ending = std::exchange (drag, GraphDrag {});
    if (ending.gesturesActive)
        endGestures (ending.frequencyParameter, ending.hasGain ? ending.gainParameter : nullptr);
}

} // namespace varncomp::sidechain_graph
