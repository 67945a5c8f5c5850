#include "PluginHost.h"
#include "support/ExpectedLatency.h"
#include "support/ExpectedParameters.h"

#include <gtest/gtest.h>

namespace
{

TEST (BuiltBundle, HasTheLinuxBundleShape)
{
    const auto bundle = varntest::builtBundle();
    ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();
    const auto library = bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    EXPECT_TRUE (library.existsAsFile()) << library.getFullPathName();
}

TEST (BuiltBundle, IdentifiesItselfAndItsBuses)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, varntest::builtBundle().getFullPathName());
    ASSERT_EQ (types.size(), 1);
    const auto& description = *types[0];
    EXPECT_EQ (description.name, "QV's Varn Rozu");
    EXPECT_EQ (description.manufacturerName, "Quennet");
    EXPECT_EQ (description.version, "0.1.3");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_FALSE (description.isInstrument);

    auto plugin = varntest::loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getName(), "QV's Varn Rozu");
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 2);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
}

TEST (BuiltBundle, ExposesTheParametersInOrderWithTheirDefaults)
{
    auto plugin = varntest::loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    const auto expected = varntest::expectedParameters();
    const auto& parameters = plugin->getParameters();
    ASSERT_EQ (parameters.size(), static_cast<int> (expected.size()));

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& row = expected[i];
        SCOPED_TRACE (row.id.toStdString());
        auto* parameter = parameters[static_cast<int> (i)];
        EXPECT_EQ (parameter->getName (256), row.name);

        float normalisedDefault = 0.0f;
        if (row.kind == varntest::Kind::floating)
            normalisedDefault = juce::NormalisableRange<float> (row.start, row.end, row.interval, row.skew).convertTo0to1 (row.defaultValue);
        else if (row.kind == varntest::Kind::choice)
            normalisedDefault = row.defaultValue / static_cast<float> (row.choices.size() - 1);
        EXPECT_NEAR (parameter->getDefaultValue(), normalisedDefault, 1.0e-6f);
    }
}

TEST (BuiltBundle, ReportsBypassAsTheHostBypassParameter)
{
    auto plugin = varntest::loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (256), "Bypass");
    EXPECT_EQ (bypass, varntest::findParameter (*plugin, "Bypass"));
}

TEST (BuiltBundle, ProcessesBlocksOfEverySize)
{
    for (const double sampleRate : { 44100.0, 48000.0 })
    {
        auto plugin = varntest::loadBuiltPlugin (sampleRate, 4096);
        ASSERT_NE (plugin, nullptr);
        varntest::activate (*plugin, sampleRate, 4096);

        for (const int blockSize : { 0, 1, 255, 256, 257, 4096 })
        {
            SCOPED_TRACE (std::to_string (sampleRate) + " Hz, " + std::to_string (blockSize) + " samples");
            juce::AudioBuffer<float> buffer (2, blockSize);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, 0.5f * std::sin (0.05f * static_cast<float> (i)));
            juce::MidiBuffer midi;
            plugin->processBlock (buffer, midi);
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (c, i)));
        }
        plugin->releaseResources();
    }
}

} // namespace

namespace
{

TEST (BuiltBundle, ReportsItsLatencyThroughTheHost)
{
    for (const double sampleRate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (sampleRate);
        auto plugin = varntest::loadBuiltPlugin (sampleRate, 512);
        ASSERT_NE (plugin, nullptr);
        varntest::activate (*plugin, sampleRate, 512);
        EXPECT_EQ (plugin->getLatencySamples(), varntest::expectedLatency (sampleRate));
        plugin->releaseResources();
    }
}

} // namespace
