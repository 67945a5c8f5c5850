#pragma once

// Teaches a processor (the plug-in itself or a hosted instance of the bundle)
// a groove: a click on every quarter at 960 bpm and 48 kHz, played through a
// scripted transport from position 0 in a chosen metre.

#include "support/AccentRig.h"
#include "support/ScriptedPlayHead.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace varntest
{

inline constexpr double grooveRate = 48000.0;
inline constexpr double grooveBpm = 960.0;
inline constexpr std::int64_t grooveQuarter = 3000; // 48000 x 60 / 960 samples

struct Metre
{
    int numerator;
    int denominator;

    double barQuarters() const { return numerator * 4.0 / denominator; }
};

// Plays `bars` whole bars and one quarter more, with a click on every quarter
// that starts inside those bars: each bar is committed once the next line has
// passed, so a processor prepared at 48 kHz with Accent Hold off remembers
// `bars` bars of length barQuarters(). The play head is detached afterwards.
inline void playGroove (juce::AudioProcessor& processor, Metre metre, int bars, int blockSize = 512)
{
    const double grooveQuarters = bars * metre.barQuarters();
    const auto length = static_cast<std::int64_t> (std::ceil ((grooveQuarters + 1.0) * grooveQuarter));
    std::vector<float> clicks (static_cast<size_t> (length));
    for (std::int64_t q = 0; q < grooveQuarters; ++q)
        addClick (clicks, q * grooveQuarter, 0.9f);

    ScriptedPlayHead playHead;
    playHead.bpm = grooveBpm;
    playHead.numerator = metre.numerator;
    playHead.denominator = metre.denominator;
    processor.setPlayHead (&playHead);

    const int channels = std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    for (std::int64_t start = 0; start < length; start += blockSize)
    {
        const auto count = static_cast<int> (std::min<std::int64_t> (blockSize, length - start));
        buffer.setSize (channels, count, false, false, true);
        buffer.clear();
        for (int c = 0; c < std::min (channels, 2); ++c)
            buffer.copyFrom (c, 0, clicks.data() + start, count);
        processor.processBlock (buffer, midi);
        playHead.advance (count, grooveRate);
    }
    processor.setPlayHead (nullptr);
}

} // namespace varntest
