#pragma once

#include "engines/DetectorBank.h"
#include "engines/DetectorSteps.h"
#include "engines/EngineTiming.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{

// How a detector mixes its decaying peak and its mean square into one level.
struct DetectorShape
{
    double meanSquareSeconds;
    double peakDecaySeconds;
    double peakWeight;
    double rmsWeight;
    // Scales the mix so that a steady sine reads like the Clean detector.
    double levelFactor = 1.0;
};

// Running state of a peak / mean-square detector, per detector channel.
struct PeakMeanSquareState
{
    double meanSquare[2] {}; // linear amplitude squared
    double peak[2] {};       // linear amplitude

    void clear() noexcept
    {
        clearChannel (0);
        clearChannel (1);
    }

    void clearChannel (int channel) noexcept
    {
        meanSquare[channel] = 0.0;
        peak[channel] = 0.0;
    }

    void updateMeanSquare (int channel, double magnitude, double coefficient) noexcept
    {
        meanSquare[channel] = meanSquareStep (meanSquare[channel], magnitude, coefficient);
    }

    // Takes this sample's mean square from the feed where there is one.
    void updateMeanSquare (int channel, double magnitude, double coefficient, const DetectorFeed& feed, int sample) noexcept
    {
        if (feed.meanSquare != nullptr)
            meanSquare[channel] = feed.meanSquareAt (sample);
        else
            updateMeanSquare (channel, magnitude, coefficient);
    }

    // The levels of count samples of each channel, and the peak after each;
    // Detector is the concrete detector, whose level steps the chains. The
    // channels go side by side, so that their serial chains overlap.
    template <typename Detector>
    static void steppedLevels (Detector& detector, int channels, const double* const* magnitudes, double* const* levels,
                               double* const* peaks, int count, const DetectorFeed* feeds) noexcept
    {
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c)
            {
                levels[c][i] = detector.level (c, magnitudes[c][i], feeds[c], i);
                peaks[c][i] = detector.peak[c];
            }
    }

    void enlistMeanSquare (DetectorBank& bank, int channels, double coefficient) const noexcept
    {
        for (int c = 0; c < channels; ++c)
            bank.enlist (DetectorBank::Chain::meanSquare, c, coefficient, meanSquare[c]);
    }

    const double* sharedMeanSquare (const DetectorBank& bank, int channel, double coefficient, int start) const noexcept
    {
        return bank.find (DetectorBank::Chain::meanSquare, channel, coefficient, meanSquare[channel], start);
    }
};

// Level detector of the compressor core: a peak that falls with a one-pole
// decay and a one-pole mean square, per detector channel, mixed linearly.
// Levels are linear amplitudes. Audio thread only.
template <DetectorShape shape>
class PeakMeanSquareDetector : public PeakMeanSquareState
{
public:
    // Until the first preparation every engine detects with 3 ms and 30 ms
    // at the default rate, whatever its own shape.
    double meanSquareCoeff = onePoleCoefficient (0.003, defaultEngineSampleRate);
    double peakDecayCoeff = onePoleCoefficient (0.030, defaultEngineSampleRate);

    void prepare (double sampleRate) noexcept
    {
        meanSquareCoeff = onePoleCoefficient (shape.meanSquareSeconds, sampleRate);
        peakDecayCoeff = onePoleCoefficient (shape.peakDecaySeconds, sampleRate);
    }

    // Takes one rectified detector sample and returns the channel's level.
    double level (int channel, double magnitude) noexcept { return level (channel, magnitude, DetectorFeed {}, 0); }

    // The same, with the running values the feed already holds for this
    // sample of the chunk (see DetectorBank).
    double level (int channel, double magnitude, const DetectorFeed& feed, int sample) noexcept
    {
        updateMeanSquare (channel, magnitude, meanSquareCoeff, feed, sample);
        peak[channel] = feed.peak != nullptr ? feed.peakAt (sample) : std::max (peakDecayCoeff * peak[channel], magnitude);
        return mixedLevel (peak[channel], meanSquare[channel]);
    }

    // The levels of count samples of each channel, and the peak after each.
    // With both chains in the feed no sample waits for the one before.
    void levels (int channels, const double* const* magnitudes, double* const* levels, double* const* peaks, int count,
                 const DetectorFeed* feeds) noexcept
    {
        const bool fed = std::all_of (feeds, feeds + channels,
                                      [] (const DetectorFeed& feed) { return feed.meanSquare != nullptr && feed.peak != nullptr; });
        if (! fed || count <= 0)
        {
            steppedLevels (*this, channels, magnitudes, levels, peaks, count, feeds);
            return;
        }
        for (int c = 0; c < channels; ++c)
        {
            const DetectorFeed& feed = feeds[c];
            for (int i = 0; i < count; ++i)
            {
                peaks[c][i] = feed.peakAt (i);
                levels[c][i] = mixedLevel (peaks[c][i], feed.meanSquareAt (i));
            }
            meanSquare[c] = feed.meanSquareAt (count - 1);
            peak[c] = feed.peakAt (count - 1);
        }
    }

    void enlist (DetectorBank& bank, int channels) const noexcept
    {
        enlistMeanSquare (bank, channels, meanSquareCoeff);
        for (int c = 0; c < channels; ++c)
            bank.enlist (DetectorBank::Chain::peak, c, peakDecayCoeff, peak[c]);
    }

    // What the bank holds of this channel's chains from sample start on.
    DetectorFeed feed (const DetectorBank& bank, int channel, int start) const noexcept
    {
        return { sharedMeanSquare (bank, channel, meanSquareCoeff, start),
                 bank.find (DetectorBank::Chain::peak, channel, peakDecayCoeff, peak[channel], start), bank.stride() };
    }

private:
    static double mixedLevel (double peakValue, double meanSquareValue) noexcept
    {
        return (shape.peakWeight * peakValue + shape.rmsWeight * std::sqrt (meanSquareValue)) * shape.levelFactor;
    }
};

} // namespace varncomp
