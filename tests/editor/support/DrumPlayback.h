#pragma once

// Drum-like audio for the tools that show the editor with live displays:
// enough for the meters, the history and the accent lanes.

#include "editor/window/CompressorPanel.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <functional>

namespace varncomp::test
{

// A kick on every beat, a snare on beats 2 and 4 and closed hats on the
// eighths, at 120 beats per minute; the same samples on every run.
class DrumLoop
{
public:
    explicit DrumLoop (double sampleRateToUse) : sampleRate (sampleRateToUse) {}

    float next()
    {
        const double beat = static_cast<double> (position) * beatsPerMinute / (60.0 * sampleRate);
        const double inBeat = beat - std::floor (beat);
        const double inEighth = beat * 2.0 - std::floor (beat * 2.0);
        const auto beatNumber = static_cast<long> (std::floor (beat)) % 4;
        const double secondsInBeat = inBeat * 60.0 / beatsPerMinute;
        const double secondsInEighth = inEighth * 30.0 / beatsPerMinute;

        const double kick =
            0.9 * std::exp (-secondsInBeat / 0.15) * std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * secondsInBeat);
        const double snare = beatNumber % 2 == 1 ? 0.5 * std::exp (-secondsInBeat / 0.08) * noise() : 0.0;
        const double hat = 0.15 * std::exp (-secondsInEighth / 0.02) * noise();
        ++position;
        return static_cast<float> (kick + snare + hat);
    }

private:
    static constexpr double beatsPerMinute = 120.0;

    double noise() { return random.nextDouble() * 2.0 - 1.0; }

    double sampleRate;
    juce::Random random { 20240611 };
    long position = 0;
};

// Plays `seconds` of the loop through the processor in blocks of
// `blockSize`, both channels alike, and runs the panel's tick every
// thirtieth of a second of audio, as the editor's timer would, calling
// `afterEachTick` (when given) after each tick, as a window would paint.
inline void playDrums (VarnProcessor& processor, CompressorPanel& panel, DrumLoop& drums, double seconds, double sampleRate, int blockSize,
                       const std::function<void()>& afterEachTick = {})
{
    const auto samplesPerTick = static_cast<int> (sampleRate / 30.0);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int sinceTick = 0;
    for (int done = 0; done < static_cast<int> (seconds * sampleRate); done += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const float sample = drums.next();
            buffer.setSample (0, i, sample);
            buffer.setSample (1, i, sample);
        }
        processor.processBlock (buffer, midi);
        sinceTick += blockSize;
        if (sinceTick >= samplesPerTick)
        {
            sinceTick -= samplesPerTick;
            panel.timerCallback();
            if (afterEachTick)
                afterEachTick();
        }
    }
}

} // namespace varncomp::test
