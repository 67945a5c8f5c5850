#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>

namespace varncomp
{

// The state of one node drag on the sidechain graph. Cleared (the default)
// means idle: flags false, pointers null, numbers zero.
struct GraphDrag
{
    bool armed = false;          // a node was grabbed by the last mouse-down
    bool gesturesActive = false; // the parameters' change gestures have begun
    bool hasGain = false;        // the shape has gain: vertical moves set the gain
    std::size_t band = 0;
    int shapeId = 0; // the band's shape menu id at mouse-down
    juce::Point<float> downPosition;
    juce::Rectangle<float> graphBounds;
    float startFrequency = 0.0f; // Hz
    float startGain = 0.0f;      // dB
    juce::RangedAudioParameter* frequencyParameter = nullptr;
    juce::RangedAudioParameter* gainParameter = nullptr;
};

namespace sidechain_graph
{

// Whether a mouse-down may grab a node: the left button, the sidechain
// controls shown (panel open and tall enough), a graph of at least 50 x 50
// and the point inside it (left and top edges in, right and bottom out).
bool acceptsClick (bool leftButton, bool sidechainControlsFit, juce::Rectangle<float> graph, juce::Point<float> position) noexcept;

// A drag armed on a band at mouse-down, or a cleared one when the band's
// frequency or gain parameter is missing. Begins no gesture.
GraphDrag armDrag (juce::AudioProcessorValueTreeState& state, std::size_t band, int shapeId, juce::Point<float> downPosition,
                   juce::Rectangle<float> graph);

// An armed drag can no longer continue: the sidechain controls are gone,
// the graph moved or changed size, or the band's shape changed.
bool dragIsStale (const GraphDrag& drag, bool sidechainControlsFit, juce::Rectangle<float> graph, int currentShapeId) noexcept;

// Follows the mouse: after 2 px of movement the gestures begin (frequency,
// and gain for shapes with gain), then the values follow the distance from
// the mouse-down point. Does nothing unless armed. A listener that ends the
// drag while it hears a begin stops it there, the begun gestures ended.
void dragTo (GraphDrag& drag, juce::Point<float> position);

// Ends the begun gestures, each exactly once, and clears the drag.
void finishDrag (GraphDrag& drag);

// The drag's mapping: a whole graph width multiplies the start frequency by
// 1000 (within 10..20000 Hz); a whole height moves the gain by 48 dB
// (within +-24 dB). A non-finite offset or an empty extent keeps the start.
float draggedFrequency (float startFrequency, float dx, float graphWidth) noexcept;
float draggedGain (float startGain, float dy, float graphHeight) noexcept;

} // namespace sidechain_graph
} // namespace varncomp
