#pragma once

// What a host hears from a hosted plug-in's parameters, in order: gesture
// begins, values (normalised, as the host sees them) and gesture ends,
// through listeners on the hosted instance's parameters.

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace varntest
{

struct HostedParameterEvent
{
    enum Kind
    {
        begin,
        value,
        end
    };

    Kind kind;
    std::string parameter;   // the parameter's name
    float normalised = 0.0f; // for value events
};

inline std::ostream& operator<< (std::ostream& out, const HostedParameterEvent& event)
{
    constexpr const char* kinds[] { "begin", "value", "end" };
    out << kinds[event.kind] << " " << event.parameter;
    if (event.kind == HostedParameterEvent::value)
        out << " = " << event.normalised;
    return out;
}

class HostedParameterRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    explicit HostedParameterRecorder (juce::AudioPluginInstance& plugin) : parameters (plugin.getParameters())
    {
        for (auto* parameter : parameters)
            parameter->addListener (this);
    }
    ~HostedParameterRecorder() override
    {
        for (auto* parameter : parameters)
            parameter->removeListener (this);
    }
    HostedParameterRecorder (const HostedParameterRecorder&) = delete;
    HostedParameterRecorder& operator= (const HostedParameterRecorder&) = delete;

    const std::vector<HostedParameterEvent>& events() const noexcept { return recorded; }
    void clear() { recorded.clear(); }
    // Forgets what was heard after the first `count` events.
    void keepFirst (std::size_t count) { recorded.resize (std::min (count, recorded.size())); }

    // The number of gesture ends heard so far.
    int endsHeard() const
    {
        int ends = 0;
        for (const auto& event : recorded)
            ends += event.kind == HostedParameterEvent::end ? 1 : 0;
        return ends;
    }

private:
    std::string nameOf (int index) const { return parameters[index]->getName (256).toStdString(); }

    void parameterValueChanged (int index, float newValue) override
    {
        recorded.push_back ({ HostedParameterEvent::value, nameOf (index), newValue });
    }
    void parameterGestureChanged (int index, bool starting) override
    {
        recorded.push_back ({ starting ? HostedParameterEvent::begin : HostedParameterEvent::end, nameOf (index) });
    }

    juce::Array<juce::AudioProcessorParameter*> parameters;
    std::vector<HostedParameterEvent> recorded;
};

} // namespace varntest
