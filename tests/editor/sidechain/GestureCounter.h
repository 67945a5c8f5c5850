#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace varncomp::test
{

// Counts what JUCE's VST3 wrapper turns into the host's begin and end edits
// and value changes, for one parameter.
class GestureCounter : private juce::AudioProcessorParameter::Listener
{
public:
    explicit GestureCounter (juce::AudioProcessorParameter& watched) : parameter (watched) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }

    GestureCounter (const GestureCounter&) = delete;
    GestureCounter& operator= (const GestureCounter&) = delete;

    int begins = 0;
    int ends = 0;
    int changes = 0;

private:
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
};

} // namespace varncomp::test
