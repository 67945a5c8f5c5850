/*
 * Tests the sidechain equaliser's sample path: settled gains, exact bypass, non-finite input,
 * refused blocks, cross-fades between banks, queued banks, resets, configure and prepare. The
 * helpers make test signals (a sine and repeatable noise), run them in place through EQ::process
 * in mono or stereo, and measure RMS over a tail. Each test builds its equaliser with `running`,
 * then passes banks from bankOf to applyPreparedAtBlockBoundary to start fades. Many tests drive a
 * second equaliser the same way as a reference and compare outputs sample by sample, so the two
 * must receive identical input in the same order.
 */
#include "sidechain/SidechainEQ.h"
#include "sidechain/SidechainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace
{
using namespace varncomp;
using namespace varncomp::testing;
using Shape = SidechainShape;
using Samples = std::vector<float>;

// Sample rate for every test that does not set its own; the 240-sample fade and the 48-sample
// period of 1 kHz both follow from it.
constexpr double rate = 48000.0;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Sample i is amplitude x sin(2 pi f i / rate), so a 1 kHz tone repeats every 48 samples. The
// default amplitude of 0.1 keeps a +12 dB boost (x 3.98) below 0.4.
Samples sineWave (double frequencyHz, int length, float amplitude = 0.1f)
{
    Samples out (static_cast<size_t> (length));
    for (int i = 0; i < length; ++i)
        out[static_cast<size_t> (i)] = amplitude * static_cast<float> (std::sin (2.0 * std::numbers::pi * frequencyHz * i / rate));
    return out;
}

// A linear congruential generator that wraps modulo 2^32 through unsigned overflow. The same seed
// and length always give the same samples, so two equalisers fed noiseWave (n) see identical
// input.
Samples noiseWave (int length, unsigned seed = 7)
{
    Samples out (static_cast<size_t> (length));
    for (auto& x : out)
    {
        seed = seed * 1664525u + 1013904223u;
        // Keeping the top 24 bits and dividing by 2^24 gives a float in [0, 1) with no rounding;
        // subtracting 0.5 centres the noise in [-0.5, 0.5).
        x = static_cast<float> (seed >> 8) / static_cast<float> (1u << 24) - 0.5f;
    }
    return out;
}

// Runs one channel through the equaliser in place and hands it back.
Samples runMono (EQ& eq, Samples signal)
{
    // process reads an array of channel pointers and writes into the buffers in place, so this
    // one-entry array filters the local copy.
    float* channels[] { signal.data() };
    eq.process (channels, 1, static_cast<int> (signal.size()));
    return signal;
}

// The length comes from the left buffer only, so both buffers must be the same size.
void runStereo (EQ& eq, Samples& left, Samples& right)
{
    float* channels[] { left.data(), right.data() };
    eq.process (channels, 2, static_cast<int> (left.size()));
}

// RMS over the last `count` samples; whole periods of a sampled sine give A/sqrt 2 exactly.
double tailRms (const Samples& signal, size_t count)
{
    double sum = 0.0;
    // Requires count <= signal.size(); a larger count would wrap the unsigned start index.
    for (size_t i = signal.size() - count; i < signal.size(); ++i)
        sum += static_cast<double> (signal[i]) * signal[i];
    return std::sqrt (sum / static_cast<double> (count));
}

// An equaliser at 48 kHz running the given bands, with no fade pending.
EQ running (const std::vector<EQ::Settings>& bands)
{
    EQ eq;
    eq.prepare (rate);
    for (size_t b = 0; b < bands.size(); ++b)
    {
        const auto& s = bands[b];
        // The loop index is the band number, so bands[0] configures band 0. EXPECT_TRUE records a
        // refused band without stopping the test.
        EXPECT_TRUE (eq.configure (b, s.shape, s.frequencyHz, s.gainDb, s.q, s.slopeDbPerOct));
    }
    return eq;
}

struct SteadyGainRow
{
    const char* name;
    std::vector<EQ::Settings> bands;
    double toneHz; // 0: DC
    double gain;   // output RMS over input RMS once settled
};

TEST (SidechainProcessing, SettlesToTheDesignedGain)
{
    const SteadyGainRow rows[] {
        { "every band off", { band (Shape::off, 1000.0, 12.0) }, 1000.0, 1.0 },
        // A cookbook bell peaks at exactly its gain: 10^(12/20) and 10^(-12/20).
        { "bell +12 dB at its centre", { band (Shape::bell, 1000.0, 12.0, 1.0) }, 1000.0, 3.9810717055 },
        { "bell -12 dB at its centre", { band (Shape::bell, 1000.0, -12.0, 1.0) }, 1000.0, 0.2511886432 },
        // A cookbook low-pass gives |H| = Q at its corner.
        { "12 dB/oct high cut at its corner", { band (Shape::highCut, 1000.0, 0.0, 0.5) }, 1000.0, 0.5 },
        // Butterworth of order 4: 1/sqrt 2 at the corner.
        { "24 dB/oct low cut at its corner", { band (Shape::lowCut, 1000.0, 0.0, 3.0, 24) }, 1000.0, 0.7071067812 },
        { "low cut removes DC", { band (Shape::lowCut, 100.0) }, 0.0, 0.0 },
        // Two bands in series multiply: the skipped middle band costs nothing.
        { "bell after a bell, an off band between",
          { band (Shape::bell, 1000.0, 6.0, 1.0), band (Shape::off, 1000.0), band (Shape::bell, 1000.0, 6.0, 1.0) },
          1000.0,
          3.9810717055 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto eq = running (row.bands);
        // A 0 Hz sine would be all zeros, so the DC row uses a constant 0.1 instead.
        const auto input = row.toneHz > 0.0 ? sineWave (row.toneHz, 48000) : Samples (48000, 0.1f);
        // runMono takes its input by value, so input stays intact as the denominator of the gain
        // ratio. For the DC row, output RMS over an input of 0.1 must come within 1e-5 of zero.
        const auto output = runMono (eq, input);
        // 4800 samples are 100 whole periods of 1 kHz; by then every transient has died away
        // (the slowest pole, the low cut's, decays by e^-400 over the second). Float rounding
        // in the cascade stays far below 1e-5 of the level.
        EXPECT_NEAR (tailRms (output, 4800) / tailRms (input, 4800), row.gain, 1.0e-5);
    }
}

// A band set to off must pass samples exactly, even with a 12 dB gain stored.
TEST (SidechainProcessing, EveryBandOffPassesTheSignalBitForBit)
{
    auto eq = running ({ band (Shape::off, 100.0, 12.0) });
    auto input = noiseWave (1000);
    // NaN, infinity and the largest float must all pass through unchanged.
    input[10] = nan;
    input[20] = std::numeric_limits<float>::infinity();
    input[30] = std::numeric_limits<float>::max();
    const auto output = runMono (eq, input);
    // NaN never equals itself, so NaN positions are checked with isnan instead of equality.
    for (size_t i = 0; i < input.size(); ++i)
        if (std::isnan (input[i]))
            EXPECT_TRUE (std::isnan (output[i])) << i;
        else
            EXPECT_EQ (output[i], input[i]) << i;
}

TEST (SidechainProcessing, ANonFiniteSampleCountsAsSilenceAndLeavesNoTrace)
{
    const std::vector<EQ::Settings> bands { band (Shape::bell, 500.0, 9.0, 2.0), band (Shape::lowCut, 50.0, 0.0, 0.7, 48) };
    auto hostile = sineWave (700.0, 2000, 0.5f);
    auto silenced = hostile;
    // Samples 100 and 900 become NaN and sample 101 becomes minus infinity. The reference copy has
    // zeros there, so exact agreement afterwards shows the filter memory was not poisoned.
    for (const size_t at : { 100u, 101u, 900u })
    {
        hostile[at] = at == 101u ? -std::numeric_limits<float>::infinity() : nan;
        silenced[at] = 0.0f;
    }

    auto eq = running (bands);
    auto reference = running (bands);
    const auto output = runMono (eq, hostile);
    const auto expected = runMono (reference, silenced);
    // ASSERT stops at the first differing sample instead of reporting every sample after it.
    for (size_t i = 0; i < output.size(); ++i)
        ASSERT_EQ (output[i], expected[i]) << i;
}

TEST (SidechainProcessing, IgnoresBlocksItCannotFilter)
{
    // The bell boosts by 12 dB, so any block that got processed would change the buffers.
    auto eq = running ({ band (Shape::bell, 1000.0, 12.0) });
    const auto original = noiseWave (64);
    auto left = original;
    auto right = original;
    float* both[] { left.data(), right.data() };
    float* leftOnly[] { left.data(), nullptr };
    // The third pointer aliases the right buffer.
    float* three[] { left.data(), right.data(), right.data() };

    const struct
    {
        const char* name;
        float* const* channels;
        int numChannels;
        int numSamples;
    } rows[] {
        { "three channels", three, 3, 64 },     { "no channels", both, 0, 64 },
        { "no channel array", nullptr, 1, 64 }, { "second channel missing", leftOnly, 2, 64 },
        { "no samples", both, 2, 0 },           { "negative count", both, 2, -5 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        eq.process (row.channels, row.numChannels, row.numSamples);
        // Each row is checked on its own, so one block that slipped through would fail that row
        // and every row after it.
        EXPECT_EQ (left, original);
        EXPECT_EQ (right, original);
    }
}

TEST (SidechainProcessing, CrossFadesLinearlyToTheNewBankOverFiveMilliseconds)
{
    const auto boost = band (Shape::bell, 1000.0, 12.0, 1.0);
    const auto cut = band (Shape::bell, 1000.0, -12.0, 1.0);
    auto eq = running ({ boost });
    auto oldOnly = running ({ boost });
    const auto tone = sineWave (1000.0, 4800);
    // Both equalisers process the same 4800 samples, so their bell memories match before the
    // switch.
    runMono (eq, tone);
    runMono (oldOnly, tone);

    // The changed band starts from silence, exactly as a fresh equaliser running only the new bank.
    auto newOnly = running ({ cut });
    // newOnly is created before the switch and has processed nothing yet.
    ASSERT_TRUE (eq.applyPreparedAtBlockBoundary (bankOf (rate, { cut })));
    EXPECT_EQ (eq.transitionSamplesLeft(), 240u); // ceil(0.005 x 48000)

    const auto next = sineWave (1000.0, 9600);
    // The second half of a 9600-sample tone continues the phase of the first 4800 samples.
    const Samples block (next.begin() + 4800, next.end());
    const auto faded = runMono (eq, block);
    const auto fromOld = runMono (oldOnly, block);
    const auto fromNew = runMono (newOnly, block);

    double largestStep = 0.0;
    for (size_t n = 0; n < faded.size(); ++n)
    {
        // Sample n of the fade has r = 240 - n left: the old bank weighs (r - 1) / 240.
        const double oldWeight = n < 240 ? static_cast<double> (239 - n) / 240.0 : 0.0;
        // For example, n = 0 weighs the old bank 239/240 and n = 238 weighs it 1/240. From n = 239
        // on, the output is the new bank alone.
        const double expected = oldWeight * fromOld[n] + (1.0 - oldWeight) * fromNew[n];
        ASSERT_NEAR (faded[n], expected, 1.0e-7) << n; // one float rounding of a value below 0.4
        if (n > 0)
            largestStep = std::max (largestStep, std::abs (static_cast<double> (faded[n]) - faded[n - 1]));
    }
    // 4800 samples are far past the 240-sample fade, so the cut bank is now the active one.
    EXPECT_EQ (eq.transitionSamplesLeft(), 0u);
    EXPECT_EQ (eq.activeSlots()[0].gainDb, -12.0);
    // A 1 kHz sine of amplitude 0.398 moves at most 0.398 x 2 sin(pi / 48) = 0.0520 between samples,
    // and the fade adds at most (0.398 - 0.025) / 240 = 0.0016 per sample: no jump beyond that.
    EXPECT_LT (largestStep, 0.054);
}

// A 44.1 kHz rate gives ceil(220.5) = 221. The 500 Hz row expects the same handling as NaN: the 48
// kHz bank is accepted and fades over 240 samples.
TEST (SidechainProcessing, FadeLengthFollowsTheRate)
{
    const struct
    {
        double preparedRate;
        double bankRate;
        std::uint64_t length;
    } rows[] {
        { 48000.0, 48000.0, 240 }, { 44100.0, 44100.0, 221 },                                  // ceil(220.5)
        { 1000.0, 1000.0, 5 },     { std::numeric_limits<double>::quiet_NaN(), 48000.0, 240 }, // an unusable rate becomes 48 kHz
        { 500.0, 48000.0, 240 },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.preparedRate);
        EQ eq;
        eq.prepare (row.preparedRate);
        // The bank's rate must match the prepared one; RefusesBanksItCannotRun shows that a
        // mismatch is refused.
        ASSERT_TRUE (eq.applyPreparedAtBlockBoundary (bankOf (row.bankRate, { band (Shape::bell, 100.0, 3.0) })));
        EXPECT_EQ (eq.transitionSamplesLeft(), row.length);
    }
}

TEST (SidechainProcessing, UnchangedBandsKeepTheirMemoryAcrossAFade)
{
    // At 24 dB per octave the cut uses two biquad sections, which the state comparison below
    // checks.
    const auto cut = band (Shape::lowCut, 200.0, 0.0, 0.7, 24);
    const auto input = noiseWave (2000);
    const Samples first (input.begin(), input.begin() + 1000);
    const Samples second (input.begin() + 1000, input.end());

    // Offered the bank it already runs, the equaliser must sound as if nothing happened.
    auto same = running ({ cut, band (Shape::bell, 2000.0, 6.0) });
    auto untouched = running ({ cut, band (Shape::bell, 2000.0, 6.0) });
    runMono (same, first);
    runMono (untouched, first);
    ASSERT_TRUE (same.applyPreparedAtBlockBoundary (bankOf (rate, { cut, band (Shape::bell, 2000.0, 6.0) })));
    const auto faded = runMono (same, second);
    const auto plain = runMono (untouched, second);
    // A re-offered identical bank still starts a fade, but both weights apply the same output, so
    // the result differs only by rounding.
    for (size_t i = 0; i < faded.size(); ++i)
        ASSERT_NEAR (faded[i], plain[i], 1.0e-7) << i; // the two weights sum to one up to double rounding

    // With another band changed, the first band still sees the raw input in both banks,
    // so its memory after the fade is that of a cut that never stopped.
    auto changed = running ({ cut, band (Shape::bell, 2000.0, 6.0) });
    // cutAlone runs just the low cut. Because the cut is band 0 of changed, its sections see the
    // same raw samples in both equalisers.
    auto cutAlone = running ({ cut });
    runMono (changed, first);
    runMono (cutAlone, first);
    ASSERT_TRUE (changed.applyPreparedAtBlockBoundary (bankOf (rate, { cut, band (Shape::bell, 2000.0, -6.0) })));
    runMono (changed, second);
    runMono (cutAlone, second);
    // 1000 samples cover the 240-sample fade, so the old bank's memory has been dropped.
    ASSERT_EQ (changed.transitionSamplesLeft(), 0u);
    // State is compared exactly, section by section, to show that the unchanged band never reset
    // during the fade.
    for (size_t s = 0; s < 2; ++s)
        EXPECT_EQ (changed.activeSlots()[0].sections[s].state, cutAlone.activeSlots()[0].sections[s].state) << s;
}

TEST (SidechainProcessing, ABankArrivingDuringAFadeWaitsAndOnlyTheLatestStarts)
{
    // An empty band list leaves every band off.
    auto eq = running ({});
    const auto a = bankOf (rate, { band (Shape::bell, 1000.0, 3.0) });
    const auto b = bankOf (rate, { band (Shape::bell, 1000.0, 6.0) });
    const auto c = bankOf (rate, { band (Shape::bell, 1000.0, 9.0) });

    ASSERT_TRUE (eq.applyPreparedAtBlockBoundary (a));
    // Bank a begins a 240-sample fade, and 100 samples leave 140.
    runMono (eq, noiseWave (100));
    ASSERT_TRUE (eq.applyPreparedAtBlockBoundary (b));
    // Bank c replaces b as the waiting bank, so b never runs.
    ASSERT_TRUE (eq.applyPreparedAtBlockBoundary (c));
    EXPECT_TRUE (eq.hasWaitingBank());
    EXPECT_EQ (eq.transitionSamplesLeft(), 140u); // the running fade is not disturbed

    runMono (eq, noiseWave (140));
    // After the 140 remaining samples, bank a is active and bank c begins a full fade immediately.
    EXPECT_EQ (eq.activeSlots()[0].gainDb, 3.0);
    EXPECT_EQ (eq.transitionSamplesLeft(), 240u); // the waiting bank started at once
    EXPECT_FALSE (eq.hasWaitingBank());

    // This finishes c's fade, which leaves bank c (+9 dB) active.
    runMono (eq, noiseWave (240));
    EXPECT_EQ (eq.activeSlots()[0].gainDb, 9.0);
    EXPECT_EQ (eq.transitionSamplesLeft(), 0u);
}

TEST (SidechainProcessing, RefusesBanksItCannotRun)
{
    // The equaliser runs a 3 dB bell, and each refused bank must leave it with no fade and nothing
    // waiting.
    auto eq = running ({ band (Shape::bell, 1000.0, 3.0) });
    auto notDesigned = bankOf (rate, { band (Shape::bell, 1000.0, 6.0) });
    // The bank is otherwise a valid 48 kHz design, so only the flag causes the refusal.
    notDesigned.valid = false;
    auto nanRate = bankOf (rate, { band (Shape::bell, 1000.0, 6.0) });
    nanRate.sampleRate = std::numeric_limits<double>::quiet_NaN();

    const struct
    {
        const char* name;
        EQ::PreparedBank bank;
    } rows[] {
        { "never designed", EQ::PreparedBank {} },
        { "not marked valid", notDesigned },
        { "designed at 44.1 kHz", bankOf (44100.0, { band (Shape::bell, 1000.0, 6.0) }) },
        { "NaN rate", nanRate },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_FALSE (eq.applyPreparedAtBlockBoundary (row.bank));
        EXPECT_EQ (eq.transitionSamplesLeft(), 0u);
        EXPECT_FALSE (eq.hasWaitingBank());
    }
}

TEST (SidechainProcessing, ResetRightChannelClearsOnlyTheRightMemory)
{
    // A narrow bell at 100 Hz and a 96 dB per octave cut at 30 Hz ring long enough that the left
    // side is still non-zero after 1000 silent samples.
    const std::vector<EQ::Settings> bands { band (Shape::bell, 100.0, 12.0, 4.0), band (Shape::lowCut, 30.0, 0.0, 0.7, 96) };
    auto eq = running (bands);
    auto leftReference = running (bands);
    const auto excite = noiseWave (500);

    auto left = excite;
    auto right = excite;
    runStereo (eq, left, right);
    // The mono reference receives exactly what the stereo left channel receives, so its output is
    // the expected left channel.
    auto referenceLeft = runMono (leftReference, excite);

    // Mid-fade with a bank waiting, so that every bank holds right-channel memory.
    const auto next = bankOf (rate, { band (Shape::bell, 100.0, 6.0, 4.0), bands[1] });
    ASSERT_TRUE (eq.applyPreparedAtBlockBoundary (next));
    ASSERT_TRUE (leftReference.applyPreparedAtBlockBoundary (next));
    // A constant 0.3 on both sides, 50 samples into the 240-sample fade.
    left = right = Samples (50, 0.3f);
    runStereo (eq, left, right);
    runMono (leftReference, Samples (50, 0.3f));
    ASSERT_TRUE (eq.applyPreparedAtBlockBoundary (bankOf (rate, bands)));
    ASSERT_TRUE (leftReference.applyPreparedAtBlockBoundary (bankOf (rate, bands)));

    // Clearing the right memory here, while a fade runs and a bank waits, must leave the left
    // channel's memory in every bank untouched.
    eq.resetRightChannel();
    left = right = Samples (1000, 0.0f);
    runStereo (eq, left, right);
    const auto expectedLeft = runMono (leftReference, Samples (1000, 0.0f));

    EXPECT_EQ (left, expectedLeft);
    EXPECT_NE (left, Samples (1000, 0.0f)); // the left side still rings
    // Zero input into cleared memory must give exact zeros on the right.
    EXPECT_EQ (right, Samples (1000, 0.0f));
}

TEST (SidechainProcessing, ResetSilencesEverythingAndDropsAnyFade)
{
    const auto boost = band (Shape::bell, 100.0, 12.0, 4.0);
    auto eq = running ({ boost });
    runMono (eq, noiseWave (500));
    ASSERT_TRUE (eq.applyPreparedAtBlockBoundary (bankOf (rate, { band (Shape::bell, 100.0, -12.0, 4.0) })));
    ASSERT_TRUE (eq.applyPreparedAtBlockBoundary (bankOf (rate, { band (Shape::notch, 100.0) })));
    // Ten samples into the fade toward the -12 dB bell, with the notch bank waiting.
    runMono (eq, noiseWave (10));

    eq.reset();
    EXPECT_EQ (eq.transitionSamplesLeft(), 0u);
    EXPECT_FALSE (eq.hasWaitingBank());
    EQ::Slot expected;
    // A newly configured slot holds the boost coefficients with zero state. This is what reset
    // must leave behind, not the -12 dB bell or the notch.
    ASSERT_TRUE (EQ::configureSlot (expected, rate, boost));
    expectSameSlot (eq.activeSlots()[0], expected); // the running coefficients, with clear memory
    // Zeros in and exact zeros out show that no memory remains anywhere.
    EXPECT_EQ (runMono (eq, Samples (200, 0.0f)), Samples (200, 0.0f));
}

TEST (SidechainProcessing, ConfigureReplacesOneBandAtOnce)
{
    const auto boost = band (Shape::bell, 1000.0, 12.0);
    auto eq = running ({ boost, band (Shape::lowCut, 50.0) });
    ASSERT_TRUE (eq.applyPreparedAtBlockBoundary (bankOf (rate, { band (Shape::bell, 1000.0, -12.0) })));
    ASSERT_TRUE (eq.applyPreparedAtBlockBoundary (bankOf (rate, { band (Shape::notch, 300.0) })));
    runMono (eq, noiseWave (100));

    // Band index 6, a NaN frequency and shape value 11 are each refused, and none of them may
    // disturb the fade.
    EXPECT_FALSE (eq.configure (6, Shape::bell, 1000.0, 0.0, 1.0, 12));
    EXPECT_FALSE (eq.configure (2, Shape::bell, std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0, 12));
    EXPECT_FALSE (eq.configure (2, static_cast<Shape> (11), 1000.0, 0.0, 1.0, 12));
    EXPECT_EQ (eq.transitionSamplesLeft(), 140u) << "a refused request changes nothing";

    // An accepted configure ends the fade, drops the waiting bank and edits the bank that was
    // running.
    ASSERT_TRUE (eq.configure (2, Shape::highShelf, 3000.0, 4.0, 0.7, 12));
    EXPECT_EQ (eq.transitionSamplesLeft(), 0u);
    EXPECT_FALSE (eq.hasWaitingBank());
    EXPECT_EQ (eq.activeSlots()[0].gainDb, 12.0); // the running bank, not the one fading in
    EXPECT_EQ (eq.activeSlots()[1].shape, static_cast<std::int32_t> (Shape::lowCut));
    EXPECT_EQ (eq.activeSlots()[2].shape, static_cast<std::int32_t> (Shape::highShelf));
    // Band 1 has processed 100 noise samples, so its state is non-zero. The rebuilt band 2 starts
    // from cleared state.
    EXPECT_NE (eq.activeSlots()[1].sections[0].state, (std::array<double, 4> {})) << "the other bands keep their memory";
    EXPECT_EQ (eq.activeSlots()[2].sections[0].state, (std::array<double, 4> {}));
}

TEST (SidechainProcessing, PrepareRedesignsTheRunningBandsForTheNewRate)
{
    const auto bell = band (Shape::bell, 1000.0, 5.0, 2.0);
    const auto highCut = band (Shape::highCut, 20000.0, 0.0, 0.7, 48);
    auto eq = running ({ bell, highCut });
    runMono (eq, noiseWave (300));

    // Preparing at a new rate redesigns the active bands at that rate.
    eq.prepare (32000.0);
    // 0.45 x 32000 = 14400 Hz now bounds the high cut that sat at 20 kHz.
    EQ::Slot expectedBell;
    EQ::Slot expectedCut;
    ASSERT_TRUE (EQ::configureSlot (expectedBell, 32000.0, bell));
    ASSERT_TRUE (EQ::configureSlot (expectedCut, 32000.0, highCut));
    EXPECT_EQ (expectedCut.frequencyHz, 14400.0);
    expectSameSlot (eq.activeSlots()[0], expectedBell);
    expectSameSlot (eq.activeSlots()[1], expectedCut);
    // After prepare, only banks designed at 32 kHz match, so this one is accepted.
    EXPECT_TRUE (eq.applyPreparedAtBlockBoundary (bankOf (32000.0, { bell })));
}

} // namespace
