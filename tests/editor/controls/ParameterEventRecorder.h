/*
 * Each callback becomes a ParameterEvent keyed by parameter ID, with values converted back to the
 * parameter's own units. Tests can therefore compare the recorded vector with == and gtest can
 * print any mismatch through operator<<.
 */
#pragma once

// Records what a processor tells its listeners about parameter changes, in
// order: gesture begins, values and gesture ends, as a host would hear them.

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

namespace varntest
{

struct ParameterEvent
{
    enum Kind
    {
        begin,
        value,
        end
    };

    Kind kind;
    std::string id;
    float plainValue = 0.0f; // in the parameter's own units, for value events

    bool operator== (const ParameterEvent&) const = default;
};

inline std::ostream& operator<< (std::ostream& out, const ParameterEvent& event)
{
    // Indexed by Kind, so this array must keep the same order as the enum.
    constexpr const char* kinds[] { "begin", "value", "end" };
    out << kinds[event.kind] << " " << event.id;
    if (event.kind == ParameterEvent::value)
        out << " = " << event.plainValue;
    return out;
}

class ParameterEventRecorder : private juce::AudioProcessorListener
{
public:
    // Listens from construction until destruction, so the processor must outlive the recorder.
    explicit ParameterEventRecorder (juce::AudioProcessor& processorToWatch) : processor (processorToWatch)
    {
        processor.addListener (this);
    }
    ~ParameterEventRecorder() override { processor.removeListener (this); }

    const std::vector<ParameterEvent>& events() const noexcept { return recorded; }
    void clear() { recorded.clear(); }

private:
    std::string idOf (int index) const
    {
        // A parameter without an ID is recorded under its index as text, for example "3".
        if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            return withId->paramID.toStdString();
        return std::to_string (index);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
        // newValue arrives normalised to 0..1. A ranged parameter converts it to its own units,
        // and any other parameter keeps the normalised value.
        recorded.push_back ({ ParameterEvent::value, idOf (index), ranged != nullptr ? ranged->convertFrom0to1 (newValue) : newValue });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        recorded.push_back ({ ParameterEvent::begin, idOf (index) });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        recorded.push_back ({ ParameterEvent::end, idOf (index) });
    }

    juce::AudioProcessor& processor;
    std::vector<ParameterEvent> recorded;
};

} // namespace varntest
