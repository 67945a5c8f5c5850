#pragma once

#include "sidechain/SidechainShape.h"

#include <array>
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
        std::array<double, 4> state{};
    };

    static constexpr int maxSections = 8;

    // One designed band: the accepted (clamped) request and its cascade.
    struct Slot
    {
        std::int32_t shape = 0; // 0: skipped when filtering and in responses
        double frequencyHz = 1000.0;
        double gainDb = 0.0;
        double q = 0.7071067811865476;
        std::array<Section, maxSections> sections{};
        std::int32_t slopeDbPerOct = 12;
        std::int32_t extraSections = 0; // sections used after section 0, 0..7
    };

    static constexpr int numBands = 6;

    // A complete designed bank, built away from the audio path.
    struct PreparedBank
    {
        std::array<Slot, numBands> slots{};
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

    // Stand-in: the processing below leaves the detector signal as it is.
    void prepare (double) noexcept {}
    bool configure (int, SidechainShape, double, double, double, int) noexcept { return true; }
    void reset() noexcept {}
    void resetRightChannel() noexcept {}
    void process (float* const*, int, int) noexcept {}
};

} // namespace varncomp
