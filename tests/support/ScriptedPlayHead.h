#pragma once

// A host transport for tests: plays steadily at a scripted tempo and metre
// from a scripted position, moved on by the test after every block.

#include <juce_audio_basics/juce_audio_basics.h>

namespace varntest
{

class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setPpqPosition (ppq);
        info.setTimeSignature (TimeSignature { numerator, denominator });
        return info;
    }

    // The position `samples` later at the scripted tempo.
    void advance (int samples, double sampleRate) { ppq += static_cast<double> (samples) * bpm / (sampleRate * 60.0); }

    bool playing = true;
    double bpm = 120.0;
    double ppq = 0.0;
    int numerator = 4;
    int denominator = 4;
};

} // namespace varntest
