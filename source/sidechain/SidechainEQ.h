#pragma once

#include "sidechain/SidechainShape.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace varncomp
{

// The six-band detector equaliser.
//
// The band records and the static design functions below are pure: they touch
// only their arguments, allocate nothing and may run on any thread at once (the
// EQ worker, the editor, the audio thread while rendering offline). Every band is
// a cascade of at most eight second-order sections with a0 = 1, in double
// precision; frequencies are in Hz, gains in dB, slopes in dB per octave.
//
// An equaliser object belongs to the audio thread: nothing in it is locked or
// atomic, so prepare, configure and reset must not overlap with process. It
// owns no heap memory and none of its members allocates, waits or throws.
// New coefficients arrive only as whole banks at block boundaries and replace
// the running bank through a 5 ms linear cross-fade in which both banks run.
class SidechainEQ
{
public:
    // One band as requested.
    struct Settings
    {
        SidechainShape shape = SidechainShape::off;
        double frequencyHz = 1000.0;
        double gainDb = 0.0;
        double q = 0.7071067811865476;
        // 0 (elliptic cut) or 6, 12, 18, 24, 36, 48, 72, 96; read by the cuts only.
        std::int32_t slopeDbPerOct = 12;
    };

    // One second-order section in transposed direct form II. The default is unity.
    struct Section
    {
        double b0 = 1.0;
        double b1 = 0.0;
        double b2 = 0.0;
        double a1 = 0.0;
        double a2 = 0.0;
        // z1, z2 of channel 0, then z1, z2 of channel 1.
        std::array<double, 4> state {};
    };

    static constexpr int maxSections = 8;

    // One designed band: the accepted (clamped) request and its cascade.
    struct Slot
    {
        std::int32_t shape = 0; // 0: skipped when filtering and in responses
        double frequencyHz = 1000.0;
        double gainDb = 0.0;
        double q = 0.7071067811865476;
        std::array<Section, maxSections> sections {};
        std::int32_t slopeDbPerOct = 12;
        std::int32_t extraSections = 0; // sections used after section 0, 0..7

        // Sections that run: section 0 and the extra ones, never past the
        // cascade even when a hand-made slot carries a wild count.
        std::size_t sectionsInUse() const noexcept
        {
            return 1 + static_cast<std::size_t> (std::clamp<std::int32_t> (extraSections, 0, maxSections - 1));
        }
    };

    static constexpr int numBands = 6;
    using Bank = std::array<Slot, numBands>;

    // A complete designed bank, built away from the audio path.
    struct PreparedBank
    {
        Bank slots {};
        double sampleRate = 0.0; // 0 until prepared
        bool valid = false;      // every band was accepted
    };

    // Validates and clamps a request (frequency to 10 Hz .. min(0.45 x rate,
    // 20 kHz), gain to +-24 dB, Q to 0.1..10), stores it in the slot, designs it
    // and clears the memory of all eight sections. Returns false and leaves the
    // slot untouched for a shape outside 0..10, a non-finite frequency, gain or
    // Q, or a slope that is not one of the nine accepted values.
    static bool configureSlot (Slot& slot, double sampleRate, const Settings& settings) noexcept;

    // Recomputes the sections of an already clamped slot and its extraSections.
    // Sections 1..7 come back as unity with clear memory; section 0 keeps its memory.
    static void design (Slot& slot, double sampleRate) noexcept;

    // Designs all six bands for a rate of 1000..768000 Hz. Returns false, leaving
    // `out` untouched, for any other rate or when a band is rejected.
    static bool prepareBank (double sampleRate, const std::array<Settings, numBands>& settings, PreparedBank& out) noexcept;

    // The bank's magnitude response in dB at one frequency (clamped to 0 ..
    // Nyquist), floored at -240 dB. Returns false, leaving `outDb` untouched, for
    // a non-finite frequency, a bank not marked valid or a non-finite result.
    static bool magnitudeDb (const PreparedBank& bank, double frequencyHz, double& outDb) noexcept;

    // Adopts a rate (48000 Hz when it is not finite or outside 1000..768000),
    // redesigns the running bands for it and clears everything as reset does.
    void prepare (double newSampleRate) noexcept;

    // Replaces one running band (0..5) at once with fresh memory, cancelling any
    // cross-fade and waiting bank. Returns false and changes nothing for a band
    // above 5 or settings that configureSlot rejects.
    bool configure (std::size_t band, SidechainShape shape, double frequencyHz, double gainDb, double q, int slopeDbPerOct) noexcept;

    // Clears all filter memory and drops any cross-fade and waiting bank; the
    // running coefficients stay.
    void reset() noexcept;

    // Clears channel 1's memory everywhere, so that a return to stereo starts
    // the right channel from silence.
    void resetRightChannel() noexcept;

    // Filters one or two channels in place. Anything else (no samples, a null
    // pointer, another channel count) leaves the audio untouched. A non-finite
    // sample counts as silence at every running band; with every band off the
    // audio passes as it is.
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    // Accepts a bank at a block boundary: starts the cross-fade at once, or
    // keeps the bank waiting (replacing an earlier waiting one) while a fade
    // runs. Refuses (false) a bank not marked valid or designed for another rate.
    bool applyPreparedAtBlockBoundary (const PreparedBank& bank) noexcept;

    // Begins the 5 ms cross-fade to a bank (at least one sample), without
    // checking it. With carryState, every band whose design equals the running
    // one continues with the running band's memory.
    void startTransition (const PreparedBank& bank, bool carryState) noexcept;

    // For inspection: the running bank, the samples left in the cross-fade
    // (0 when none runs) and whether a bank waits for the fade to end.
    const Bank& activeSlots() const noexcept { return slots; }
    std::uint64_t transitionSamplesLeft() const noexcept { return transitionRemaining; }
    bool hasWaitingBank() const noexcept { return hasPendingBank; }

private:
    // The overlapped pass of a chunk in the SIMD lanes preferred on this CPU,
    // chosen once with the object so that the audio thread never asks the CPU.
    using ChunkPass = void (*) (Bank& bank, float* const* channels, int numChannels, int numSamples) noexcept;
    static ChunkPass preferredChunkPass() noexcept;

    void finishTransitionSample() noexcept;

    double sampleRate = 48000.0;
    Bank slots {};
    Bank nextSlots {};
    PreparedBank pendingBank {};
    std::uint64_t transitionLength = 1;
    std::uint64_t transitionRemaining = 0;
    bool hasPendingBank = false;
    ChunkPass chunkPass = preferredChunkPass();
};

} // namespace varncomp
