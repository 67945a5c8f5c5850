#include "engines/SaturationProcessor.h"

#include "engines/SaturationTestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
using varncomp::SaturationProcessor;
using varncomp::test::oversamplerLatency;
using varncomp::test::sine;
using Signal = std::vector<float>;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float largest = std::numeric_limits<float>::max();

std::unique_ptr<SaturationProcessor> preparedSaturator (double sampleRate, int channels, bool enabled, double amount)
{
    auto saturator = std::make_unique<SaturationProcessor>();
    saturator->setControls (enabled, amount);
    EXPECT_TRUE (saturator->prepare (sampleRate, channels, 256));
    return saturator;
}

// Hands the signals over in calls of `block` samples, as a host would.
void run (SaturationProcessor& saturator, std::vector<Signal>& signals, int block, bool dryOnly = false)
{
    const int length = static_cast<int> (signals.front().size());
    for (int offset = 0; offset < length; offset += block)
    {
        std::array<float*, 2> channels {};
        for (size_t c = 0; c < signals.size(); ++c)
            channels[c] = signals[c].data() + offset;
        saturator.process (channels.data(), static_cast<int> (signals.size()), std::min (block, length - offset), dryOnly);
    }
}

Signal runMono (SaturationProcessor& saturator, Signal signal, int block = 256)
{
    std::vector<Signal> signals { std::move (signal) };
    run (saturator, signals, block);
    return signals.front();
}

Signal constant (float value, int length)
{
    return Signal (static_cast<size_t> (length), value);
}

float delayedInput (const Signal& input, int i)
{
    if (i < oversamplerLatency)
        return 0.0f;
    const float value = input[static_cast<size_t> (i - oversamplerLatency)];
    return std::isfinite (value) ? value : 0.0f;
}

struct PrepareCase
{
    const char* name;
    double sampleRate;
    int channels;
    int blockSize;
    bool accepted;
};

TEST (SaturationProcessor, PrepareAcceptsExactlyItsRangeAndARefusalKeepsThePreviousPreparation)
{
    const PrepareCase cases[] {
        { "8,000 Hz, one channel, one-sample blocks", 8000.0, 1, 1, true },
        { "768,000 Hz, 16 channels, blocks of 1,024", 768000.0, 16, 1024, true },
        { "7,999 Hz", 7999.0, 2, 256, false },
        { "768,001 Hz", 768001.0, 2, 256, false },
        { "rate not a number", std::numeric_limits<double>::quiet_NaN(), 2, 256, false },
        { "infinite rate", std::numeric_limits<double>::infinity(), 2, 256, false },
        { "no channels", 48000.0, 0, 256, false },
        { "17 channels", 48000.0, 17, 256, false },
        { "block size 0", 48000.0, 2, 0, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SaturationProcessor fresh;
        EXPECT_EQ (fresh.prepare (c.sampleRate, c.channels, c.blockSize), c.accepted);
        EXPECT_EQ (fresh.latencySamples(), c.accepted ? oversamplerLatency : 0);
        EXPECT_EQ (fresh.preparedChannels(), c.accepted ? c.channels : 0);

        SaturationProcessor prepared;
        ASSERT_TRUE (prepared.prepare (44100.0, 3, 256));
        EXPECT_EQ (prepared.prepare (c.sampleRate, c.channels, c.blockSize), c.accepted);
        EXPECT_EQ (prepared.latencySamples(), oversamplerLatency);
        EXPECT_EQ (prepared.preparedChannels(), c.accepted ? c.channels : 3);
    }
}

TEST (SaturationProcessor, LatencyIsTheOversamplersAtEveryRate)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        SaturationProcessor saturator;
        ASSERT_TRUE (saturator.prepare (rate, 2, 256));
        EXPECT_EQ (saturator.latencySamples(), oversamplerLatency);
    }
}

struct UnsaturatedCase
{
    const char* name;
    bool enabled;
    double amount;
    bool dryOnly;
    int block;
};

// Without drive the stage must hand out its input exactly, only delayed, so
// that switching saturation off leaves no trace of the filters.
TEST (SaturationProcessor, WithoutSaturationTheOutputIsTheInputDelayedExactly)
{
    const UnsaturatedCase cases[] {
        { "switched off", false, 0.25, false, 100 },
        { "amount 0", true, 0.0, false, 1000 },
        { "amount not a number", true, std::numeric_limits<double>::quiet_NaN(), false, 64 },
        { "negative amount", true, -3.0, false, 256 },
        { "dry only at full drive", true, 1.0, true, 333 },
    };

    constexpr int length = 3000;
    std::vector<Signal> input { sine (300.0, 48000.0, 0.6, length), sine (1234.0, 48000.0, 0.7, length, 0.3) };
    const auto high = sine (9000.0, 48000.0, 0.3, length);
    std::transform (input[0].begin(), input[0].end(), high.begin(), input[0].begin(), std::plus<> {});
    input[0][500] = nan;
    input[0][501] = inf;
    input[1][700] = -inf;
    input[0][900] = largest;
    input[1][901] = -largest;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto saturator = preparedSaturator (48000.0, 2, c.enabled, c.amount);
        auto output = input;
        run (*saturator, output, c.block, c.dryOnly);
        for (size_t ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (output[ch][static_cast<size_t> (i)], delayedInput (input[ch], i)) << "channel " << ch << ", sample " << i;
    }
}

// With a drive so small that the waveshaper is linear, the wet path is only
// the oversampling filters, and it must line up with the delayed dry path.
TEST (SaturationProcessor, SmallSignalsLeaveTheWetPathAlignedWithTheDryPath)
{
    constexpr int length = 4000;
    constexpr double amplitude = 0.5;
    // JUCE compensates the filters' half-sample delay with a Thiran all-pass,
    // exact only at low frequencies, hence 200 Hz. The four half-band filters'
    // passband ripples (stopbands of -65 to -90 dB) add up to below 1e-3 of the
    // amplitude; one sample of misalignment would be 0.5 x 2 pi 200 / rate,
    // about 6e-3 at 96 kHz.
    constexpr double tolerance = 1.0e-3 * amplitude;

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        auto saturator = preparedSaturator (rate, 1, true, 1.0e-4);
        const auto input = sine (200.0, rate, amplitude, length);
        const auto output = runMono (*saturator, input);
        for (int i = 2 * oversamplerLatency; i < length; ++i)
            ASSERT_NEAR (output[static_cast<size_t> (i)], delayedInput (input, i), tolerance) << "sample " << i;
    }
}

double harmonicMagnitude (const Signal& x, size_t first, size_t count, double frequency, double sampleRate)
{
    std::complex<double> sum;
    for (size_t n = 0; n < count; ++n)
        sum += static_cast<double> (x[first + n]) *
               std::polar (1.0, -2.0 * std::numbers::pi * frequency * static_cast<double> (n) / sampleRate);
    return 2.0 * std::abs (sum) / static_cast<double> (count);
}

// Fourier sine coefficient k of tanh (drive sin t) / drive, by the trapezoid
// rule over one period (spectrally accurate for a smooth periodic function).
double shaperHarmonic (int k, double drive)
{
    constexpr int points = 20000;
    double sum = 0.0;
    for (int n = 0; n < points; ++n)
    {
        const double t = 2.0 * std::numbers::pi * n / points;
        sum += std::tanh (drive * std::sin (t)) / drive * std::sin (k * t);
    }
    return 2.0 * sum / points;
}

TEST (SaturationProcessor, FullScaleSineGainsOddHarmonicsAndStaysNearTheCeiling)
{
    constexpr double rate = 48000.0;
    constexpr double fundamental = 1000.0;
    constexpr int analysed = 4800; // 100 whole periods: no leakage between harmonics
    auto saturator = preparedSaturator (rate, 1, true, 1.0);
    const auto output = runMono (*saturator, sine (fundamental, rate, 1.0, 1000 + analysed));

    const size_t first = 1000;
    std::array<double, 6> harmonic {};
    for (size_t k = 1; k < harmonic.size(); ++k)
        harmonic[k] = harmonicMagnitude (output, first, analysed, fundamental * static_cast<double> (k), rate);

    // Drive 6: the ideal waveshaper's harmonics (about 0.20 and 0.09 of the
    // fundamental for the third and the fifth). The filters' ripple and the
    // aliases they let through stay far below 1 % of either.
    const double h1 = shaperHarmonic (1, 6.0);
    EXPECT_NEAR (harmonic[1], h1, 0.01 * h1);
    EXPECT_NEAR (harmonic[3] / harmonic[1], shaperHarmonic (3, 6.0) / h1, 0.01 * shaperHarmonic (3, 6.0) / h1);
    EXPECT_NEAR (harmonic[5] / harmonic[1], shaperHarmonic (5, 6.0) / h1, 0.01 * shaperHarmonic (5, 6.0) / h1);
    // A symmetric curve makes no even harmonics.
    EXPECT_LT (harmonic[2], 1.0e-5 * harmonic[1]);
    EXPECT_LT (harmonic[4], 1.0e-5 * harmonic[1]);

    // The ceiling is 1/6; band-limiting the near-square wave to the host rate
    // rings at its edges by at most the Gibbs overshoot, 9 % of the 2/6 swing.
    const auto [low, high] = std::minmax_element (output.begin() + first, output.end());
    EXPECT_GT (*high, 0.9 / 6.0);
    EXPECT_LT (*high, (1.0 + 2.0 * 0.09) / 6.0);
    EXPECT_LT (*low, -0.9 / 6.0);
    EXPECT_GT (*low, -(1.0 + 2.0 * 0.09) / 6.0);
}

TEST (SaturationProcessor, NonFiniteAndHugeSamplesLeaveTheOutputFiniteAndBounded)
{
    auto saturator = preparedSaturator (48000.0, 1, true, 1.0);
    auto input = sine (1000.0, 48000.0, 1.0, 2000);
    for (const auto& [index, value] :
         { std::pair<size_t, float> { 300, nan }, { 301, inf }, { 302, -inf }, { 700, largest }, { 701, -largest }, { 900, 1.0e30f } })
        input[index] = value;

    const auto output = runMono (*saturator, input);
    // The waveshaper bounds the oversampled signal to 1/6; what the filters'
    // ringing can make of that stays far below 1.
    for (size_t i = 0; i < output.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (output[i])) << "sample " << i;
        ASSERT_LT (std::abs (output[i]), 1.0f) << "sample " << i;
    }
}

// Switch ramp lengths are floor (0.01 x rate): 22,050 Hz gives 220 (not 221).
struct RampCase
{
    double rate;
    int length;
};

TEST (SaturationProcessor, SwitchFadesLinearlyBetweenDryAndWetOverTenMilliseconds)
{
    const RampCase cases[] { { 22050.0, 220 }, { 44100.0, 441 }, { 48000.0, 480 }, { 96000.0, 960 } };
    constexpr float dry = 0.5f;
    // Ramp steps accumulate in double precision; the output is a float.
    constexpr double tolerance = 1.0e-6;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        auto saturator = preparedSaturator (c.rate, 1, false, 0.25);
        runMono (*saturator, constant (dry, 2000));

        saturator->setControls (true, 0.25);
        const auto fadeIn = runMono (*saturator, constant (dry, c.length + 200));
        const double wet = fadeIn.back();
        // Drive 1.5: tanh (0.5 x 1.5) / 1.5; the filters' DC ripple is below 1e-3.
        EXPECT_NEAR (wet, std::tanh (0.75) / 1.5, 1.0e-3);
        for (int n = 0; n < c.length + 200; ++n)
        {
            const double s = std::min (1.0, (n + 1.0) / c.length);
            ASSERT_NEAR (fadeIn[static_cast<size_t> (n)], (1.0 - s) * dry + s * wet, tolerance) << "sample " << n;
        }

        saturator->setControls (false, 0.25);
        const auto fadeOut = runMono (*saturator, constant (dry, c.length + 200));
        for (int n = 0; n < c.length + 200; ++n)
        {
            const double s = std::max (0.0, 1.0 - (n + 1.0) / c.length);
            ASSERT_NEAR (fadeOut[static_cast<size_t> (n)], (1.0 - s) * dry + s * wet, tolerance) << "sample " << n;
        }
        EXPECT_EQ (fadeOut.back(), dry);
    }
}

// Index from which the signal stays within tolerance of its last value.
int settledFrom (const Signal& x, double tolerance)
{
    int i = static_cast<int> (x.size());
    while (i > 0 && std::abs (x[static_cast<size_t> (i - 1)] - x.back()) <= tolerance)
        --i;
    return i;
}

double largestStep (const Signal& x)
{
    double step = 0.0;
    for (size_t i = 1; i < x.size(); ++i)
        step = std::max (step, static_cast<double> (std::abs (x[i] - x[i - 1])));
    return step;
}

TEST (SaturationProcessor, DriveRampsOverTenMillisecondsCountedAtTheOversampledRate)
{
    constexpr double rate = 48000.0;
    constexpr int length = 480; // floor (4 x 0.01 x 48,000) = 1,920 oversampled samples
    auto saturator = preparedSaturator (rate, 1, true, 0.25);
    runMono (*saturator, constant (0.5f, 2000));

    saturator->setControls (true, 1.0);
    const auto output = runMono (*saturator, constant (0.5f, 2000));

    // Drive 1.5 -> 6: tanh (0.75) / 1.5 = 0.4234 -> tanh (3) / 6 = 0.1658.
    EXPECT_NEAR (output.back(), std::tanh (3.0) / 6.0, 1.0e-3);
    // The last drive step acts at sample length - 1 and reaches the output
    // through the downsampling filters, well within one latency.
    const int settled = settledFrom (output, 1.0e-5);
    EXPECT_GE (settled, length);
    EXPECT_LE (settled, length + oversamplerLatency);
    // Per sample the drive moves by 4.5 / 480; the curve's slope is at most
    // 0.084 per unit of drive, so about 8e-4 per sample, against a jump of 0.26.
    EXPECT_LT (largestStep (output), 2.0e-3);
}

TEST (SaturationProcessor, RepeatingTheControlsEveryBlockDoesNotRestartARamp)
{
    constexpr int block = 32;
    auto reference = preparedSaturator (48000.0, 1, true, 0.25);
    auto repeated = preparedSaturator (48000.0, 1, true, 0.25);
    const auto input = constant (0.5f, 2000);
    runMono (*reference, input);
    runMono (*repeated, input);

    reference->setControls (true, 1.0);
    const auto expected = runMono (*reference, input, block);

    // The amount just below 1 gives a drive target one rounding step below 6,
    // within the tolerance, so it counts as the same target.
    auto output = input;
    for (int offset = 0, call = 0; offset < static_cast<int> (output.size()); offset += block, ++call)
    {
        repeated->setControls (true, call % 2 == 0 ? 1.0 : std::nextafter (1.0, 0.0));
        float* channels[] { output.data() + offset };
        repeated->process (channels, 1, std::min (block, static_cast<int> (output.size()) - offset), false);
    }

    EXPECT_EQ (output, expected);
}

TEST (SaturationProcessor, ResetClearsTheRunningStateAndSettlesBothRamps)
{
    constexpr double rate = 48000.0;
    auto saturator = preparedSaturator (rate, 1, false, 0.25);
    runMono (*saturator, sine (700.0, rate, 0.9, 1000));
    saturator->setControls (true, 1.0);
    runMono (*saturator, constant (0.3f, 10));

    saturator->reset();
    const auto silence = runMono (*saturator, constant (0.0f, 200));
    EXPECT_EQ (silence, constant (0.0f, 200));

    // With ramps still running the output would be part dry, part wet at a
    // lower drive until sample 480; settled, it is fully wet at drive 6.
    const auto output = runMono (*saturator, constant (0.5f, 250));
    EXPECT_NEAR (output.back(), std::tanh (3.0) / 6.0, 1.0e-3);
}

TEST (SaturationProcessor, ProcessesOnlyTheChannelsItWasPreparedFor)
{
    auto mono = preparedSaturator (48000.0, 1, true, 1.0);
    std::vector<Signal> input { sine (440.0, 48000.0, 0.5, 600), sine (550.0, 48000.0, 0.5, 600) };
    auto output = input;
    run (*mono, output, 256);
    EXPECT_EQ (output[1], input[1]);
    EXPECT_NE (output[0], input[0]);

    // A stereo saturator given one channel treats the other as silence.
    auto stereo = preparedSaturator (48000.0, 2, false, 0.0);
    std::vector<Signal> left { input[0] };
    run (*stereo, left, 256);
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ (left[0][static_cast<size_t> (i)], delayedInput (input[0], i)) << "sample " << i;
}

} // namespace
