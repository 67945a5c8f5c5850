#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <utility>

namespace varncomp::test
{

// A listener that reacts to the start of a parameter's change gesture, as a
// host may: hiding or resizing the editor's window while it hears the begin.
class GestureBeginReaction : private juce::AudioProcessorParameter::Listener
{
public:
    GestureBeginReaction (juce::AudioProcessorParameter& watched, std::function<void()> onBegin)
        : parameter (watched), reaction (std::move (onBegin))
    {
        parameter.addListener (this);
    }
    ~GestureBeginReaction() override { parameter.removeListener (this); }

    GestureBeginReaction (const GestureBeginReaction&) = delete;
    GestureBeginReaction& operator= (const GestureBeginReaction&) = delete;

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override
    {
        if (starting && reaction != nullptr)
            reaction();
    }

    juce::AudioProcessorParameter& parameter;
    std::function<void()> reaction;
};

} // namespace varncomp::test
