#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstddef>

namespace varncomp
{

// The state of one drag of a sidechain graph node; a default-constructed
// value is the cleared state (no drag).
struct GraphDrag
{
    bool armed = false;
    bool gesturesActive = false;
    bool hasGain = false;
    std::size_t band = 0;
    int shapeId = 0;
    juce::Point<float> downPosition;
    juce::Rectangle<float> graphBounds;
    float startFrequency = 0.0f;
    float startGain = 0.0f;
    juce::RangedAudioParameter* frequencyParameter = nullptr;
    juce::RangedAudioParameter* gainParameter = nullptr;
};

} // namespace varncomp
