/*
 * Loads the built VST3 bundle through JUCE's hosting and checks what a host sees: the bundle's
 * layout on disk, its description and buses, its parameters with their defaults and its bypass,
 * processing at several block sizes, its latency, and its state. The state tests start from
 * savedInstanceWithNonDefaultValues, which moves every parameter off its default, saves, and loads
 * the save back, so the values it keeps are the ones the plug-in snapped. withPluginBlob and
 * withPluginXml rewrite only the plug-in's own blob inside the host's wrapper, so corrupt,
 * malformed and locale-affected texts reach the plug-in's setState as a host would deliver them.
 * Each corruption test loads the good state first, then the altered one, and compares the
 * parameter values the host reads.
 */
#include "PluginHost.h"
#include "support/ExpectedLatency.h"
#include "support/ExpectedParameters.h"
#include "support/GlobalDecimalComma.h"
#include "support/GroovePlayer.h"
#include "support/HostileXmlTexts.h"
#include "support/StateDocuments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

TEST (BuiltBundle, HasTheLinuxBundleShape)
{
    const auto bundle = varntest::builtBundle();
    ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();
    // For a bundle named Foo.vst3 this expects Contents/x86_64-linux/Foo.so, so the shared
    // library's name must follow the bundle's name.
    const auto library = bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    EXPECT_TRUE (library.existsAsFile()) << library.getFullPathName();
}

TEST (BuiltBundle, IdentifiesItselfAndItsBuses)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, varntest::builtBundle().getFullPathName());
    // The bundle must describe exactly one plug-in type; types[0] is read only after this holds.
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
    // Two input buses, the main input and the sidechain, and one output bus.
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
    // The counts must match before the loop, so that parameters[i] stays in range for every
    // expected row.
    ASSERT_EQ (parameters.size(), static_cast<int> (expected.size()));

    for (size_t i = 0; i < expected.size(); ++i)
    {
        const auto& row = expected[i];
        SCOPED_TRACE (row.id.toStdString());
        auto* parameter = parameters[static_cast<int> (i)];
        EXPECT_EQ (parameter->getName (256), row.name);

        float normalisedDefault = 0.0f;
        // Floating rows go through the same skewed range the plug-in declares. A choice default is
        // its index over the last index, so index 1 of three choices gives 0.5. Any other kind
        // keeps an expected default of 0.
        if (row.kind == varntest::Kind::floating)
            normalisedDefault =
                juce::NormalisableRange<float> (row.start, row.end, row.interval, row.skew).convertTo0to1 (row.defaultValue);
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
    // The host's bypass must be the same object as the listed parameter named Bypass, so the host
    // toggles the plug-in's own parameter.
    EXPECT_EQ (bypass, varntest::findParameter (*plugin, "Bypass"));
}

TEST (BuiltBundle, ProcessesBlocksOfEverySize)
{
    for (const double sampleRate : { 44100.0, 48000.0 })
    {
        // Prepared for 4096 samples, the largest size below, so that every block fits within what
        // activation announced.
        auto plugin = varntest::loadBuiltPlugin (sampleRate, 4096);
        ASSERT_NE (plugin, nullptr);
        varntest::activate (*plugin, sampleRate, 4096);

        // Covers an empty block, a single sample, either side of 256, and the prepared maximum.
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

TEST (BuiltBundle, ReportsItsLatencyThroughTheHost)
{
    for (const double sampleRate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (sampleRate);
        auto plugin = varntest::loadBuiltPlugin (sampleRate, 512);
        ASSERT_NE (plugin, nullptr);
        varntest::activate (*plugin, sampleRate, 512);
        // Read after activation at each rate, because the expected latency depends on the sample
        // rate.
        EXPECT_EQ (plugin->getLatencySamples(), varntest::expectedLatency (sampleRate));
        plugin->releaseResources();
    }
}

std::vector<float> parameterValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    // Normalised values in the host's parameter order, which lets two instances be compared
    // element by element.
    for (auto* parameter : plugin.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// Moves every parameter away from its default: a step value for switches and
// choices, a point on the other side of the range for continuous values.
void setNonDefaultValues (juce::AudioPluginInstance& plugin)
{
    for (auto* parameter : plugin.getParameters())
    {
        const int steps = parameter->getNumSteps();
        // JUCE reports a very large step count for continuous parameters, so only counts from 2 to
        // 999 are treated as steps.
        const bool stepped = steps > 1 && steps < 1000;
        // Aims for the opposite half of the range; a default of exactly 0.5 goes to 0.2.
        const float target = parameter->getDefaultValue() < 0.5f ? 0.8f : 0.2f;
        // Stepped targets snap to the nearest step. Two steps give round(0.8) / 1 = 1; four steps
        // give round(2.4) / 3 = 2/3. Continuous parameters take 0.8 or 0.2 as they are.
        parameter->setValueNotifyingHost (stepped ? std::round (target * static_cast<float> (steps - 1)) / static_cast<float> (steps - 1)
                                                  : target);
    }
}

juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

void load (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
{
    plugin.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

// A hosted VST3's state is JUCE's host wrapper: XML holding the component's
// state in base64, which is the plug-in's own blob followed by JUCE's private
// data. Rewrites the plug-in's blob and keeps the rest.
juce::MemoryBlock withPluginBlob (const juce::MemoryBlock& hostState,
                                  const std::function<juce::MemoryBlock (const juce::MemoryBlock&)>& rewrite)
{
    // The host state is JUCE's binary XML, and its IComponent child holds the component state as
    // base64 text.
    auto wrapper = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    auto* component = wrapper != nullptr ? wrapper->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock componentState;
    if (component == nullptr || ! componentState.fromBase64Encoding (component->getAllSubText()) || componentState.getSize() < 8)
    {
        ADD_FAILURE() << "unexpected host state layout";
        return hostState;
    }

    // The plug-in's blob starts with an eight-byte header whose second four bytes hold the text
    // length, little-endian. The blob is the header, the text and one terminating byte, so a text
    // of 1000 bytes makes a blob of 1009.
    const auto textLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (componentState.getData(), 4));
    const auto blobSize = static_cast<size_t> (8 + textLength + 1);
    juce::MemoryBlock pluginBlob (componentState.getData(), blobSize);
    juce::MemoryBlock rewritten = rewrite (pluginBlob);
    // Everything after the plug-in's blob is the wrapper's private data, appended unchanged after
    // the rewritten blob.
    rewritten.append (juce::addBytesToPointer (componentState.getData(), blobSize), componentState.getSize() - blobSize);

    // The old base64 text is removed first, so the element carries only the rewritten state.
    component->deleteAllTextElements();
    component->addTextElement (rewritten.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*wrapper, result);
    return result;
}

juce::MemoryBlock withPluginXml (const juce::MemoryBlock& hostState, const std::function<void (juce::XmlElement&)>& edit)
{
    return withPluginBlob (hostState,
                           [&edit] (const juce::MemoryBlock& blob)
                           {
                               auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
                               juce::MemoryBlock result;
                               // A blob that does not parse becomes an empty blob, and the
                               // wrapper's data then follows it unchanged.
                               if (xml == nullptr)
                                   return result;
                               edit (*xml);
                               juce::AudioProcessor::copyXmlToBinary (*xml, result);
                               return result;
                           });
}

// An instance with every parameter away from its default, its state, and its
// values as the host reads them once that state is loaded back (the plug-in
// snaps values to their steps).
struct SavedInstance
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::MemoryBlock state;
    std::vector<float> values;
};

SavedInstance savedInstanceWithNonDefaultValues()
{
    // The instance is loaded but never activated; the state tests need only its parameters and its
    // save.
    SavedInstance saved { varntest::loadBuiltPlugin() };
    if (saved.plugin == nullptr)
        return saved;
    setNonDefaultValues (*saved.plugin);
    saved.state = stateOf (*saved.plugin);
    // Loading the save back makes the kept values the ones the plug-in holds after a load, snapped
    // to their steps, so loads into other instances can be compared with them exactly.
    load (*saved.plugin, saved.state);
    saved.values = parameterValues (*saved.plugin);
    return saved;
}

TEST (BuiltBundle, StateLoadsIntoAFreshInstance)
{
    const auto saver = savedInstanceWithNonDefaultValues();
    ASSERT_NE (saver.plugin, nullptr);
    const auto& parameters = saver.plugin->getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_NE (saver.values[static_cast<size_t> (i)], parameters[i]->getDefaultValue()) << parameters[i]->getName (64);

    // Accent Hold is among the switches turned on, so the state carries the
    // held groove (empty: nothing was played), and the fresh instance takes
    // the state only when that element decodes.
    int emptyHeldGrooves = 0;
    withPluginXml (saver.state,
                   [&emptyHeldGrooves] (juce::XmlElement& xml)
                   {
                       // Counts held-groove elements whose bars attribute is "0", the empty groove
                       // an instance with nothing played saves.
                       for (const auto* child : xml.getChildIterator())
                           if (child->getTagName() == "AccentMemoryState" && child->getStringAttribute ("bars") == "0")
                               ++emptyHeldGrooves;
                   });
    EXPECT_EQ (emptyHeldGrooves, 1);

    auto fresh = varntest::loadBuiltPlugin();
    ASSERT_NE (fresh, nullptr);
    load (*fresh, saver.state);
    // Exact float equality: the fresh instance must read the same values, bit for bit.
    EXPECT_EQ (parameterValues (*fresh), saver.values);
}

TEST (BuiltBundle, CorruptStateChangesNothing)
{
    const auto saved = savedInstanceWithNonDefaultValues();
    ASSERT_NE (saved.plugin, nullptr);
    auto& plugin = *saved.plugin;

    // Loaded into a new instance, each would reset it to other values.
    auto defaults = varntest::loadBuiltPlugin();
    ASSERT_NE (defaults, nullptr);
    // A fresh instance's save carries every default, so each corruption below starts from a state
    // that would move all values if it loaded.
    const auto defaultState = stateOf (*defaults);

    struct Corruption
    {
        const char* name;
        juce::MemoryBlock state;
    };
    const Corruption corruptions[] {
        { "a value that is no number", withPluginXml (defaultState, [] (juce::XmlElement& xml)
                                                      { xml.getChildByAttribute ("id", "ratio")->setAttribute ("value", "abc"); }) },
        { "a required value missing", withPluginXml (defaultState, [] (juce::XmlElement& xml)
                                                     { xml.removeChildElement (xml.getChildByAttribute ("id", "ratio"), true); }) },
        { "XML cut short", withPluginBlob (defaultState,
                                           [] (const juce::MemoryBlock& blob)
                                           {
                                               // Keeps the first half of the blob, so the header
                                               // announces more text than follows and the XML stops
                                               // partway.
                                               juce::MemoryBlock cut (blob);
                                               cut.setSize (blob.getSize() / 2);
                                               return cut;
                                           }) },
        { "a DOCTYPE", withPluginBlob (defaultState,
                                       [] (const juce::MemoryBlock& blob)
                                       {
                                           // Skips the eight-byte header and drops the terminating
                                           // byte, then frames the text again behind a DOCTYPE.
                                           const std::string text (static_cast<const char*> (blob.getData()) + 8, blob.getSize() - 9);
                                           return varntest::framedText ("<!DOCTYPE VarnCompState>" + text);
                                       }) },
    };

    for (const auto& c : corruptions)
    {
        SCOPED_TRACE (c.name);
        // The good state is loaded before each corruption, so every case starts from the same
        // values and a load that changed them cannot carry over into the next case.
        load (plugin, saved.state);
        load (plugin, c.state);
        EXPECT_EQ (parameterValues (plugin), saved.values);
    }

    // The untouched default state does load, so the corruptions were what
    // kept the values.
    load (plugin, defaultState);
    // Without this check, a plug-in that ignored every load would pass each case above.
    EXPECT_NE (parameterValues (plugin), saved.values);
}

// Texts that are not well-formed UTF-8, among them overlong forms that spell
// markup (a recursive entity, an instruction JUCE's parser loops on, an
// entity that would set a value), reach the plug-in through the host's own
// state framing and change nothing.
TEST (BuiltBundle, MalformedTextInAStateChangesNothing)
{
    const auto saved = savedInstanceWithNonDefaultValues();
    ASSERT_NE (saved.plugin, nullptr);
    auto& plugin = *saved.plugin;

    for (const auto& hostileCase : varntest::hostile::stateCases())
    {
        SCOPED_TRACE (hostileCase.name);
        // The lambda ignores the saved blob and frames the hostile document in its place, keeping
        // the wrapper's private data.
        const auto state =
            withPluginBlob (saved.state, [&hostileCase] (const juce::MemoryBlock&) { return varntest::framedText (hostileCase.document); });
        load (plugin, saved.state);
        load (plugin, state);
        EXPECT_EQ (parameterValues (plugin), saved.values);
    }
}

// With a decimal-comma C++ global locale in the host process, the state the
// plug-in writes still carries points and loads into a fresh instance.
TEST (BuiltBundle, StateSavedUnderACommaDecimalGlobalLocaleLoadsIntoAFreshInstance)
{
    const auto saved = savedInstanceWithNonDefaultValues();
    ASSERT_NE (saved.plugin, nullptr);

    // comma stays in scope to the end of the test, so both the save below and the fresh load run
    // while it exists.
    const varntest::GlobalDecimalComma comma;
    const auto state = stateOf (*saved.plugin);
    int valuesWithComma = 0;
    withPluginXml (state,
                   [&valuesWithComma] (juce::XmlElement& xml)
                   {
                       for (const auto* child : xml.getChildIterator())
                           valuesWithComma += child->getStringAttribute ("value").containsChar (',') ? 1 : 0;
                   });
    EXPECT_EQ (valuesWithComma, 0);

    auto fresh = varntest::loadBuiltPlugin();
    ASSERT_NE (fresh, nullptr);
    load (*fresh, state);
    EXPECT_EQ (parameterValues (*fresh), saved.values);
}

// The held groove element of a hosted instance's state, or null.
std::unique_ptr<juce::XmlElement> heldGrooveOf (const juce::MemoryBlock& hostState)
{
    std::unique_ptr<juce::XmlElement> held;
    withPluginXml (hostState,
                   [&held] (juce::XmlElement& xml)
                   {
                       // The element is copied because the parsed XML belongs to withPluginXml's
                       // lambda and is gone once it returns; if several elements matched, the last
                       // one would be kept.
                       for (const auto* child : xml.getChildIterator())
                           if (child->getTagName() == "AccentMemoryState")
                               held = std::make_unique<juce::XmlElement> (*child);
                   });
    return held;
}

TEST (BuiltBundle, AGrooveIn16Over2SavedUnderAccentHoldLoadsIntoAFreshInstance)
{
    // Two bars of 16/2, 32 quarters each, learned through the host's transport.
    auto learner = varntest::loadBuiltPlugin (varntest::grooveRate, 512);
    ASSERT_NE (learner, nullptr);
    varntest::activate (*learner, varntest::grooveRate, 512);
    // Plays two bars of 16/2 into the learner through the host's transport, so the plug-in learns
    // a groove before Accent Hold is switched on.
    varntest::playGroove (*learner, { 16, 2 }, 2);
    auto* hold = varntest::findParameter (*learner, "Accent Hold");
    ASSERT_NE (hold, nullptr);
    hold->setValueNotifyingHost (1.0f);
    // An active hosted plug-in hears parameter changes with its next block.
    juce::AudioBuffer<float> silence (2, 512);
    silence.clear();
    juce::MidiBuffer midi;
    // The hold change takes effect only with a block, so the state saved next reflects it.
    learner->processBlock (silence, midi);

    const auto state = stateOf (*learner);
    const auto held = heldGrooveOf (state);
    ASSERT_NE (held, nullptr);
    EXPECT_EQ (held->getStringAttribute ("bars"), "2");
    ASSERT_NE (held->getFirstChildElement(), nullptr);
    // A 16/2 bar is 16 half notes, so the held bar's length reads 32 quarters.
    EXPECT_EQ (held->getFirstChildElement()->getStringAttribute ("length"), "32");

    auto fresh = varntest::loadBuiltPlugin (varntest::grooveRate, 512);
    ASSERT_NE (fresh, nullptr);
    load (*fresh, state);
    EXPECT_EQ (parameterValues (*fresh), parameterValues (*learner));

    // Saved again before any block, and after an activation, it holds the same groove.
    auto resaved = heldGrooveOf (stateOf (*fresh));
    ASSERT_NE (resaved, nullptr);
    // With false, attribute order must match as well, so the resave must reproduce the held
    // element exactly.
    EXPECT_TRUE (resaved->isEquivalentTo (held.get(), false));
    // Activating after the load must keep the held groove; the resave that follows checks that it
    // was not cleared.
    varntest::activate (*fresh, varntest::grooveRate, 512);
    resaved = heldGrooveOf (stateOf (*fresh));
    ASSERT_NE (resaved, nullptr);
    EXPECT_TRUE (resaved->isEquivalentTo (held.get(), false));
    learner->releaseResources();
    fresh->releaseResources();
}

} // namespace
