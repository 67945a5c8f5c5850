/*
 * Moves the detector signal from the audio thread into the exchange ring and holds the spectrum
 * the consumer publishes back. push() cleans each sample, writes only the frames that fit,
 * publishes them in one step and counts one drop for a cut chunk.
 */
#include "processor/DetectorSpectrum.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{

namespace
{
float finiteOrZero (float sample) noexcept
{
    return std::isfinite (sample) ? sample : 0.0f;
}
} // namespace

DetectorSpectrum::DetectorSpectrum() noexcept
{
    // An editor that copies before the first publication sees silence in every bin.
    for (auto& bin : spectrumDb)
        bin.store (silenceDb, std::memory_order_relaxed);
}

void DetectorSpectrum::push (const float* const* channels, int numChannels, int numSamples) noexcept
{
    if (channels == nullptr || (numChannels != 1 && numChannels != 2) || numSamples <= 0 || ! active.load (std::memory_order_acquire))
        return;

    const float* const left = channels[0];
    // With one channel this is channels[0] again, so mono enters as identical left and right.
    const float* const right = channels[numChannels - 1];
    if (left == nullptr || right == nullptr)
        return;

    // Room is read once per chunk: the consumer can only add to it meanwhile.
    const auto wanted = static_cast<std::uint64_t> (numSamples);
    // Example: 512 samples with 300 free slots writes 300 frames, publishes them and counts one
    // drop.
    const auto fitting = std::min (wanted, freeSlots());
    for (std::uint64_t i = 0; i < fitting; ++i)
        slotAhead (i) = Frame { finiteOrZero (left[i]), finiteOrZero (right[i]) };

    if (fitting > 0)
        publish (fitting);
    if (fitting < wanted)
        countDrop();
}

void DetectorSpectrum::setSampleRate (double rate) noexcept
{
    sampleRate.store (std::isfinite (rate) && rate >= 1000.0 ? rate : 48000.0, std::memory_order_release);
    // The rate is stored before the generation moves, so a consumer that sees the new generation
    // reads the new rate.
    configGeneration.fetch_add (1, std::memory_order_acq_rel);
}

void DetectorSpectrum::publishSpectrum (const std::array<float, spectrumBins>& binsDb) noexcept
{
    for (std::size_t k = 0; k < spectrumBins; ++k)
        spectrumDb[k].store (binsDb[k], std::memory_order_relaxed);
}

void DetectorSpectrum::copySpectrum (std::array<float, spectrumBins>& binsDb) const noexcept
{
    for (std::size_t k = 0; k < spectrumBins; ++k)
        binsDb[k] = spectrumDb[k].load (std::memory_order_relaxed);
}

} // namespace varncomp
