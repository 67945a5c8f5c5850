#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

void setPlain (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
{
    auto* parameter = varntest::findParameter (plugin, name);
    ASSERT_NE (parameter, nullptr) << name;
    parameter->setValueNotifyingHost (normalised);
}

// Runs a stereo sine through the plug-in and returns channel 0.
std::vector<float> runSine (juce::AudioPluginInstance& plugin, double sampleRate, int length, int blockSize, float amplitude,
                            const std::function<void (int)>& beforeBlock = {})
{
    std::vector<float> out;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += blockSize)
    {
        if (beforeBlock)
            beforeBlock (start);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (
                    c, i,
                    amplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * 441.0 * (start + i) / sampleRate)));
        plugin.processBlock (buffer, midi);
        out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
    }
    return out;
}

float peakOf (const std::vector<float>& signal, size_t from)
{
    float peak = 0.0f;
    for (size_t i = from; i < signal.size(); ++i)
        peak = std::max (peak, std::abs (signal[i]));
    return peak;
}

TEST (BuiltBundleProcessing, Compresses)
{
    for (const double sampleRate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (sampleRate);
        auto plugin = varntest::loadBuiltPlugin (sampleRate, 512);
        ASSERT_NE (plugin, nullptr);
        setPlain (*plugin, "Style", 0.0f);            // Clean
        setPlain (*plugin, "Threshold", 1.0f / 3.0f); // -40 dB on -60..0
        varntest::activate (*plugin, sampleRate, 512);

        // A 0.5 sine peaks 34 dB above the threshold; at ratio 4 the Clean
        // engine takes off about 25 dB once settled.
        const auto out = runSine (*plugin, sampleRate, static_cast<int> (sampleRate), 512, 0.5f);
        const float settledPeak = peakOf (out, out.size() / 2);
        EXPECT_GT (settledPeak, 0.0f);
        EXPECT_LT (settledPeak, 0.5f * std::pow (10.0f, -15.0f / 20.0f));
        plugin->releaseResources();
    }
}

TEST (BuiltBundleProcessing, StyleChangesFadeWithoutAJump)
{
    const double sampleRate = 48000.0;
    auto plugin = varntest::loadBuiltPlugin (sampleRate, 256);
    ASSERT_NE (plugin, nullptr);
    setPlain (*plugin, "Style", 0.0f);
    setPlain (*plugin, "Threshold", 1.0f / 3.0f);
    varntest::activate (*plugin, sampleRate, 256);

    // Alternate between Clean and Upward every 4,096 samples: each change is
    // a 240-sample fade, so no sample may move by more than the sine's own
    // largest step plus one fade step of the level difference.
    const float amplitude = 0.5f;
    const auto out = runSine (*plugin, sampleRate, 48000, 256, amplitude,
                              [&] (int start)
                              {
                                  if (start % 4096 == 0)
                                      setPlain (*plugin, "Style", (start / 4096) % 2 == 0 ? 0.0f : 4.0f / 13.0f);
                              });

    const float sineStep = amplitude * static_cast<float> (2.0 * juce::MathConstants<double>::pi * 441.0 / sampleRate);
    const float fadeStep = amplitude / 240.0f;
    for (size_t i = 1; i < out.size(); ++i)
        ASSERT_LE (std::abs (out[i] - out[i - 1]), sineStep + fadeStep) << i;
}

// The saturator follows the engines: with the same engine settings, switching
// it on at full amount (drive 6) turns the settled peak p into tanh (6 p) / 6,
// give or take the oversampling filters' ripple.
TEST (BuiltBundleProcessing, SaturatesWithTheTanhCurve)
{
    const double sampleRate = 48000.0;
    float settledPeaks[2] {};
    for (const bool saturated : { false, true })
    {
        auto plugin = varntest::loadBuiltPlugin (sampleRate, 512);
        ASSERT_NE (plugin, nullptr);
        setPlain (*plugin, "Style", 0.0f);
        setPlain (*plugin, "Threshold", 1.0f); // 0 dB: a 0.8 sine passes the Clean engine as it is
        setPlain (*plugin, "Saturation", saturated ? 1.0f : 0.0f);
        setPlain (*plugin, "Saturation Amount", 1.0f);
        varntest::activate (*plugin, sampleRate, 512);
        const auto out = runSine (*plugin, sampleRate, 24000, 512, 0.8f);
        settledPeaks[saturated ? 1 : 0] = peakOf (out, out.size() / 2);
        plugin->releaseResources();
    }

    const float dry = settledPeaks[0];
    ASSERT_GT (dry, 0.3f);
    const float curve = std::tanh (6.0f * dry) / 6.0f;
    EXPECT_NEAR (settledPeaks[1], curve, 0.01f * curve);
}

} // namespace
