#include "engines/SaturationProcessor.h"

#include "engines/RingRuns.h"
#include "engines/Waveshaper.h"
#include "engines/WaveshaperLimits.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace varncomp
{
namespace
{
constexpr int oversamplingStages = 2;
constexpr int oversamplingFactor = 1 << oversamplingStages;
constexpr int maxLatency = 2047;
constexpr double maxDrive = 6.0;
constexpr double rampSeconds = 0.01;
constexpr bool maximumQuality = true;
constexpr bool integerLatency = true; // the dry path can only be delayed by whole samples

// Keeps NaN and infinities out of the filters and the waveshaper. Every
// finite float already lies within the limit.
static_assert (waveshaperSampleLimit >= std::numeric_limits<float>::max());
double boundedSample (float value) noexcept
{
    return std::abs (value) <= std::numeric_limits<float>::max() ? static_cast<double> (value) : 0.0;
}

float toFloatRange (double value) noexcept
{
    constexpr double largest = std::numeric_limits<float>::max();
    return std::isfinite (value) ? static_cast<float> (std::clamp (value, -largest, largest)) : 0.0f;
}

// Rounding noise must not count as a new target, or a host that sends the same
// value every block would keep restarting the ramp.
bool sameTarget (double a, double b) noexcept
{
    const double difference = std::abs (a - b);
    const double larger = std::max (std::abs (a), std::abs (b));
    return difference <= std::numeric_limits<double>::min() || difference <= std::numeric_limits<double>::epsilon() * larger;
}

struct Ramp
{
    double current = 0.0;
    double target = 0.0;
    int remaining = 0;
    double step = 0.0;
    int length = 0;

    // At rest the ramp holds `current` for every later sample.
    bool atRest() const noexcept { return remaining == 0; }

    void rest (double value) noexcept
    {
        current = target = value;
        remaining = 0;
        step = 0.0;
    }

    void retarget (double value) noexcept
    {
        if (sameTarget (value, target))
            return;
        if (length < 1)
        {
            rest (value);
            return;
        }
        target = value;
        remaining = length;
        step = (value - current) / length;
    }

    double next() noexcept
    {
        if (remaining > 0)
        {
            current += step;
            if (--remaining == 0)
                current = target;
        }
        return current;
    }

    // The next `count` values; at rest they are all the current one.
    void fill (double* values, int count) noexcept
    {
        int i = 0;
        for (; i < count && remaining > 0; ++i)
            values[i] = next();
        std::fill (values + i, values + count, current);
    }
};

bool restsAtZero (const Ramp& ramp) noexcept
{
    return ramp.atRest() && ramp.current == 0.0;
}

int rampLength (double seconds, double sampleRate) noexcept
{
    return static_cast<int> (std::floor (seconds * sampleRate));
}

using Oversampler = juce::dsp::Oversampling<double>;

// The dry path can only be matched sample for sample when the oversampler's
// latency is a whole number that fits the delay lines.
int wholeLatencyOf (Oversampler& oversampler, int blockSize)
{
    oversampler.initProcessing (static_cast<size_t> (blockSize));
    const double exact = oversampler.getLatencyInSamples();
    const double rounded = std::round (exact);
    if (! (rounded >= 1.0 && rounded <= maxLatency) || std::abs (rounded - exact) > 1.0e-8)
        throw std::runtime_error ("Saturation FIR latency is not a bounded integer");
    return static_cast<int> (rounded);
}
} // namespace

class SaturationProcessor::Impl
{
public:
    Impl (double sampleRate, int numChannels, int chunk)
        : channelCount (numChannels), blockSize (chunk),
          oversampler (static_cast<size_t> (numChannels), static_cast<size_t> (oversamplingStages),
                       Oversampler::filterHalfBandFIREquiripple, maximumQuality, integerLatency),
          input (numChannels, chunk), latency (wholeLatencyOf (oversampler, chunk)), dryLine (static_cast<size_t> (numChannels * latency)),
          delayedDry (static_cast<size_t> (numChannels * chunk)), historyLength (std::max (4 * latency + 64, chunk)),
          inputHistory (static_cast<size_t> (numChannels * historyLength)),
          driveHistory (static_cast<size_t> (oversamplingFactor * historyLength))
    {
        switchRamp.length = rampLength (rampSeconds, sampleRate);
        driveRamp.length = rampLength (oversamplingFactor * rampSeconds, sampleRate);
    }

    int preparedChannels() const noexcept { return channelCount; }
    int chunkLength() const noexcept { return blockSize; }
    int latencySamples() const noexcept { return latency; }

    void clear (double switchValue, double driveValue) noexcept
    {
        oversampler.reset();
        input.clear();
        std::fill (dryLine.begin(), dryLine.end(), 0.0);
        dryPosition = 0;
        switchRamp.rest (switchValue);
        driveRamp.rest (driveValue);
        historyPosition = 0;
        historyFill = 0;
        oversamplerCurrent = true;
    }

    void retarget (double switchValue, double driveValue) noexcept
    {
        switchRamp.retarget (switchValue);
        driveRamp.retarget (driveValue);
    }

    // While the switch or the drive rests at 0 nothing of the wet path is
    // heard, so the oversampler sleeps; the input and drive it would have
    // seen are kept, and replaying them rebuilds its filters before the wet
    // is heard again.
    void processChunk (float* const* channels, int active, int offset, int length, bool dryOnly) noexcept
    {
        const bool wetHeard = ! (restsAtZero (switchRamp) || restsAtZero (driveRamp));
        // Ramps at rest hold their values for the whole chunk: switched fully
        // on with some drive, every output sample is the wet one.
        const bool onlyWet = switchRamp.atRest() && switchRamp.current == 1.0 && driveRamp.atRest() && driveRamp.current != 0.0;
        if (wetHeard && ! oversamplerCurrent)
            catchUp();

        takeInput (channels, active, offset, length);
        advanceDrive (length, wetHeard);
        if (wetHeard)
            saturateInput (length);
        oversamplerCurrent = wetHeard;
        historyPosition = (historyPosition + length) % historyLength;
        historyFill = std::min (historyFill + length, historyLength);

        if (wetHeard && ! dryOnly && onlyWet)
            writeWet (channels, active, offset, length);
        else if (wetHeard && ! dryOnly)
            writeCrossFaded (channels, active, offset, length);
        else
            writeDelayedDry (channels, active, offset, length);
    }

private:
    const int channelCount;
    const int blockSize;
    Oversampler oversampler;
    juce::AudioBuffer<double> input; // the chunk's input, then its wet signal
    const int latency;
    std::vector<double> dryLine; // one run of latency samples per channel
    int dryPosition = 0;
    std::vector<double> delayedDry; // one run of blockSize samples per channel
    std::array<double, maxChunkSize> switchValues {};
    std::array<double, maxChunkSize> driveValues {};
    std::array<double, oversamplingFactor * maxChunkSize> oversampledDrives {};
    Ramp switchRamp;
    Ramp driveRamp;

    // The last historyLength input samples and their drive steps, a ring.
    // Longer than the filters' memory (their latency twice over), so a
    // replay from silence ends in the state they would have reached.
    const int historyLength;
    std::vector<double> inputHistory; // one run of historyLength samples per channel
    std::vector<double> driveHistory; // oversamplingFactor steps per sample
    int historyPosition = 0;          // slot of the chunk's first sample
    int historyFill = 0;              // samples kept since the last clear
    bool oversamplerCurrent = true;   // false while its filters lag behind the input

    size_t chunkIndex (int channel, int i) const noexcept { return static_cast<size_t> (channel * blockSize + i); }
    size_t historyIndex (int channel, size_t slot) const noexcept { return static_cast<size_t> (channel * historyLength) + slot; }

    // Runs the kept samples through the oversampler from a cleared state,
    // in pieces of one chunk, exactly as they ran (or would have run).
    void catchUp() noexcept
    {
        oversampler.reset();
        const int oldest = (historyPosition - historyFill + historyLength) % historyLength;
        double* const* inputs = input.getArrayOfWritePointers();
        for (int done = 0; done < historyFill;)
        {
            const int piece = std::min (blockSize, historyFill - done);
            for (int i = 0; i < piece; ++i)
            {
                const auto slot = static_cast<size_t> ((oldest + done + i) % historyLength);
                for (int j = 0; j < channelCount; ++j)
                    inputs[j][i] = inputHistory[historyIndex (j, slot)];
                for (int k = 0; k < oversamplingFactor; ++k)
                    oversampledDrives[static_cast<size_t> (i * oversamplingFactor + k)] =
                        driveHistory[slot * oversamplingFactor + static_cast<size_t> (k)];
            }
            saturateInput (piece);
            done += piece;
        }
    }

    // Channels beyond those given are fed silence so that every prepared
    // channel of the oversampler keeps running in step.
    void takeInput (float* const* channels, int active, int offset, int length) noexcept
    {
        double* const* inputs = input.getArrayOfWritePointers();
        for (int j = 0; j < channelCount; ++j)
        {
            const float* source = j < active ? channels[j] : nullptr;
            double* in = inputs[j];
            if (source != nullptr)
                for (int i = 0; i < length; ++i)
                    in[i] = boundedSample (source[offset + i]);
            else
                std::fill_n (in, length, 0.0);

            forEachRun (historyPosition, historyLength, length,
                        [&] (int slot, int from, int count)
                        { std::copy_n (in + from, count, inputHistory.data() + historyIndex (j, static_cast<size_t> (slot))); });

            double* line = dryLine.data() + static_cast<size_t> (j * latency);
            double* delayed = delayedDry.data() + chunkIndex (j, 0);
            forEachRun (dryPosition, latency, length,
                        [&] (int slot, int from, int count)
                        {
                            std::copy_n (line + slot, count, delayed + from);
                            std::copy_n (in + from, count, line + slot);
                        });
        }
        dryPosition = (dryPosition + length) % latency;
        switchRamp.fill (switchValues.data(), length);
    }

    // The drive ramp moves at the oversampled rate whether or not the
    // oversampler runs.
    // Unheard, the chunk's drives are only kept for a later replay.
    void advanceDrive (int length, bool wetHeard) noexcept
    {
        const auto historyRun = [this] (int slot) { return driveHistory.data() + static_cast<size_t> (oversamplingFactor * slot); };
        if (driveRamp.atRest() && ! wetHeard)
        {
            forEachRun (historyPosition, historyLength, length,
                        [&] (int slot, int, int count) { std::fill_n (historyRun (slot), oversamplingFactor * count, driveRamp.current); });
            return;
        }

        driveRamp.fill (oversampledDrives.data(), oversamplingFactor * length);
        forEachRun (historyPosition, historyLength, length,
                    [&] (int slot, int from, int count)
                    { std::copy_n (oversampledDrives.data() + oversamplingFactor * from, oversamplingFactor * count, historyRun (slot)); });
        for (int i = 0; i < length; ++i)
            driveValues[static_cast<size_t> (i)] = oversampledDrives[static_cast<size_t> (i * oversamplingFactor + oversamplingFactor - 1)];
    }

    // Turns the input buffer's first length samples into their wet signal
    // with the drives in oversampledDrives.
    void saturateInput (int length) noexcept
    {
        auto block = juce::dsp::AudioBlock<double> (input).getSubBlock (0, static_cast<size_t> (length));
        const auto oversampled = oversampler.processSamplesUp (block);

        // tanh (x drive) / drive: unity small-signal gain, so a low drive
        // colours without changing the level.
        for (int j = 0; j < channelCount; ++j)
            shapeSamples (oversampled.getChannelPointer (static_cast<size_t> (j)), oversampledDrives.data(), length * oversamplingFactor);

        oversampler.processSamplesDown (block);
    }

    void writeCrossFaded (float* const* channels, int active, int offset, int length) const noexcept
    {
        const double* const* wets = input.getArrayOfReadPointers();
        writeChannels (channels, active, offset, length,
                       [&] (int j, int i)
                       {
                           const auto at = static_cast<size_t> (i);
                           return toFloatRange (crossFaded (delayedDry[chunkIndex (j, i)], wets[j][i], switchValues[at], driveValues[at]));
                       });
    }

    void writeWet (float* const* channels, int active, int offset, int length) const noexcept
    {
        const double* const* wets = input.getArrayOfReadPointers();
        writeChannels (channels, active, offset, length, [&] (int j, int i) { return toFloatRange (wets[j][i]); });
    }

    // The dry line only holds samples taken in from floats, which convert
    // back exactly.
    void writeDelayedDry (float* const* channels, int active, int offset, int length) const noexcept
    {
        writeChannels (channels, active, offset, length,
                       [this] (int j, int i) { return static_cast<float> (delayedDry[chunkIndex (j, i)]); });
    }

    // Writes sampleAt (j, i) over the chunk of every channel given.
    template <typename SampleAt>
    static void writeChannels (float* const* channels, int active, int offset, int length, SampleAt&& sampleAt) noexcept
    {
        for (int j = 0; j < active; ++j)
        {
            float* destination = channels[j];
            if (destination == nullptr)
                continue;
            for (int i = 0; i < length; ++i)
                destination[offset + i] = sampleAt (j, i);
        }
    }

    // Without drive the wet path is only the filters, so the exact delayed
    // dry signal stands in for it.
    static double crossFaded (double dry, double wet, double switchValue, double drive) noexcept
    {
        if (switchValue == 0.0 || drive == 0.0)
            return dry;
        if (switchValue == 1.0)
            return wet;
        return (1.0 - switchValue) * dry + switchValue * wet;
    }
};

SaturationProcessor::SaturationProcessor() = default;
SaturationProcessor::~SaturationProcessor() = default;

bool SaturationProcessor::prepare (double sampleRate, int numChannels, int maxBlockSize)
{
    if (maxBlockSize <= 0 || ! std::isfinite (sampleRate) || sampleRate < minSampleRate || sampleRate > maxSampleRate)
        return false;
    if (numChannels < 1 || numChannels > maxChannels)
        return false;

    // Building the oversampler allocates and checks its latency; either may
    // throw, and the previous preparation must then stay in use.
    try
    {
        impl = std::make_unique<Impl> (sampleRate, numChannels, std::min (maxBlockSize, maxChunkSize));
    }
    catch (...)
    {
        return false;
    }

    reset();
    return true;
}

void SaturationProcessor::reset() noexcept
{
    if (impl != nullptr)
        impl->clear (enabled ? 1.0 : 0.0, amount * maxDrive);
}

void SaturationProcessor::setControls (bool shouldBeEnabled, double newAmount) noexcept
{
    enabled = shouldBeEnabled;
    amount = std::isfinite (newAmount) ? std::clamp (newAmount, 0.0, 1.0) : 0.0;
    if (impl != nullptr)
        impl->retarget (enabled ? 1.0 : 0.0, amount * maxDrive);
}

int SaturationProcessor::latencySamples() const noexcept
{
    return impl != nullptr ? impl->latencySamples() : 0;
}

int SaturationProcessor::preparedChannels() const noexcept
{
    return impl != nullptr ? impl->preparedChannels() : 0;
}

void SaturationProcessor::process (float* const* channels, int numChannels, int numSamples, bool dryOnly) noexcept
{
    if (numSamples <= 0 || numChannels <= 0 || channels == nullptr || impl == nullptr)
        return;

    const int active = std::min (impl->preparedChannels(), numChannels);
    const int chunk = impl->chunkLength();
    for (int offset = 0; offset < numSamples; offset += chunk)
        impl->processChunk (channels, active, offset, std::min (chunk, numSamples - offset), dryOnly);
}

} // namespace varncomp
