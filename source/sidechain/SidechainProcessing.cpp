/*
 * Filters detector audio through the running bank and drives the 5 ms cross-fade between banks.
 * When no fade runs, the whole block goes to the SIMD chunk pass chosen when the object was built.
 * During a fade, every sample runs through both the running bank and the next bank, and the two
 * outputs are blended by weight. finishTransitionSample counts down the fade after each sample.
 * prepare, configure and reset rewrite the banks and the fade state between blocks.
 */
#include "sidechain/BandLimits.h"
#include "sidechain/OverlappedSections.h"
#include "sidechain/SectionArithmetic.h"
#include "sidechain/SidechainEQ.h"

#include <algorithm>
#include <cmath>

namespace varncomp
{
namespace
{
using namespace section_arithmetic;

// Transposed direct form II with a0 = 1. Channel 0 uses state[0..1] and channel 1 uses
// state[2..3], so the two channels share coefficients but keep separate memory.
float runSection (SidechainEQ::Section& section, std::size_t channel, double u) noexcept
{
    auto& z1 = section.state[2 * channel];
    auto& z2 = section.state[2 * channel + 1];
    const double y = section.b0 * u + z1;
    const double nextZ1 = section.b1 * u - section.a1 * y + z2;
    const double nextZ2 = section.b2 * u - section.a2 * y;
    z1 = keptState (nextZ1);
    z2 = keptState (nextZ2);
    return toFloatSample (y);
}

float runSlot (SidechainEQ::Slot& slot, std::size_t channel, float x) noexcept
{
    // A NaN or infinite sample enters the cascade as 0. Each section's float output then feeds the
    // next section.
    float signal = std::isfinite (x) ? x : 0.0f;
    for (std::size_t i = 0; i < slot.sectionsInUse(); ++i)
        signal = runSection (slot.sections[i], channel, signal);
    return signal;
}

float runBank (SidechainEQ::Bank& bank, std::size_t channel, float x) noexcept
{
    // Bands run in order from 0 to 5. A band with shape 0 is skipped, so an off band passes the
    // sample unchanged.
    for (auto& slot : bank)
        if (slot.shape != 0)
            x = runSlot (slot, channel, x);
    return x;
}

void clearChannel (SidechainEQ::Bank& bank, std::size_t channel) noexcept
{
    for (auto& slot : bank)
        for (auto& section : slot.sections)
        {
            // Both memory values of this channel are cleared in all eight sections of every band,
            // used or not.
            section.state[2 * channel] = 0.0;
            section.state[2 * channel + 1] = 0.0;
        }
}

bool isUsableBlock (float* const* channels, int numChannels, int numSamples) noexcept
{
    // Rejects an empty or negative length, a null array and a channel count outside 1..2 before
    // any channel pointer is read.
    if (numSamples <= 0 || channels == nullptr || numChannels < 1 || numChannels > 2)
        return false;
    return channels[0] != nullptr && (numChannels == 1 || channels[1] != nullptr);
}
} // namespace

SidechainEQ::ChunkPass SidechainEQ::preferredChunkPass() noexcept
{
    return overlappedPassFor (preferredSectionLaneSet());
}

void SidechainEQ::prepare (double newSampleRate) noexcept
{
    // The frequency limit depends on the rate (0.45 x rate, at most 20 kHz), so each band is
    // clamped again. For example, a 20 kHz band at 44100 Hz becomes 19845 Hz before it is
    // redesigned.
    sampleRate = isUsableSampleRate (newSampleRate) ? newSampleRate : 48000.0;
    for (auto& slot : slots)
    {
        slot.frequencyHz = limitBandFrequency (slot.frequencyHz, sampleRate);
        design (slot, sampleRate);
    }
    reset();
}

bool SidechainEQ::configure (std::size_t band, SidechainShape shape, double frequencyHz, double gainDb, double q,
                             int slopeDbPerOct) noexcept
{
    if (band >= slots.size())
        return false;

    // Configures a copy, so a rejected request leaves the running band as it was.
    auto replacement = slots[band];
    if (! configureSlot (replacement, sampleRate, Settings { shape, frequencyHz, gainDb, q, slopeDbPerOct }))
        return false;

    slots[band] = replacement;
    // The fade and the waiting bank are dropped; otherwise the end of a fade would overwrite the
    // new band with nextSlots.
    nextSlots = Bank {};
    pendingBank = PreparedBank {};
    transitionRemaining = 0;
    hasPendingBank = false;
    return true;
}

void SidechainEQ::reset() noexcept
{
    for (auto& slot : slots)
        for (auto& section : slot.sections)
            section.state = {};
    nextSlots = Bank {};
    pendingBank = PreparedBank {};
    transitionRemaining = 0;
    hasPendingBank = false;
}

void SidechainEQ::resetRightChannel() noexcept
{
    clearChannel (slots, 1);
    clearChannel (nextSlots, 1);
    clearChannel (pendingBank.slots, 1);
}

void SidechainEQ::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    if (! isUsableBlock (channels, numChannels, numSamples))
        return;

    if (transitionRemaining == 0)
    {
        chunkPass (slots, channels, numChannels, numSamples);
        return;
    }

    const auto channelCount = static_cast<std::size_t> (numChannels);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto remaining = transitionRemaining;
        // The fade can end in the middle of a block. The rest of the block then runs through the
        // adopted bank one sample at a time.
        if (remaining == 0)
        {
            for (std::size_t ch = 0; ch < channelCount; ++ch)
                channels[ch][i] = runBank (slots, ch, channels[ch][i]);
            continue;
        }

        // The first sample of a fade hears 1/length of the new bank, the last one only the new bank.
        const double oldWeight = static_cast<double> (remaining - 1) / static_cast<double> (transitionLength);
        // With a length of 240 samples, the first fade sample (240 left) weighs the old bank at
        // 239/240. The last sample (1 left) weighs it at 0.
        const double newWeight = 1.0 - oldWeight;
        for (std::size_t ch = 0; ch < channelCount; ++ch)
        {
            const float x = channels[ch][i];
            const double fromOld = runBank (slots, ch, x);
            // Both banks filter the same input, so the new bank's memory is already settled when
            // it takes over.
            const double fromNew = runBank (nextSlots, ch, x);
            channels[ch][i] = toFloatSample (oldWeight * fromOld + newWeight * fromNew);
        }
        // Counted once per sample, after every channel has been blended.
        finishTransitionSample();
    }
}

} // namespace varncomp
