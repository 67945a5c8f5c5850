// The built bundle's state called from two host threads at once. JUCE's own
// hosting serialises its state calls on the message thread, but a host need
// not: its preset calls, like a host of its own making, reach the bundle's
// IComponent::setState and getState on whichever thread calls them. Two loads
// at once leave one of the two states whole, and a save beside a load writes
// one of them whole.
#include "HostedState.h"
#include "PluginHost.h"
#include "support/StateCallRaces.h"
#include "support/WholeStates.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>

namespace
{
using varntest::WholeState;
using varntest::wholeStateA;
using varntest::wholeStateB;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int rounds = 200;

// The hosting's VST3 preset calls go straight to the bundle's component and
// controller, on the calling thread. (Its state calls would wait for the
// message thread, which these tests keep waiting for their threads.)
template <typename Use>
bool withVst3Client (juce::AudioPluginInstance& plugin, Use&& use)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        explicit Visitor (Use& u) : useClient (u) {}
        void visitVST3Client (const VST3Client& client) override
        {
            useClient (client);
            visited = true;
        }
        Use& useClient;
        bool visited = false;
    } visitor (use);
    plugin.getExtensions (visitor);
    return visitor.visited;
}

juce::MemoryBlock presetOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock preset;
    withVst3Client (plugin, [&] (const juce::ExtensionsVisitor::VST3Client& client) { preset = client.getPreset(); });
    return preset;
}

bool loadPreset (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& preset)
{
    bool loaded = false;
    withVst3Client (plugin, [&] (const juce::ExtensionsVisitor::VST3Client& client) { loaded = client.setPreset (preset); });
    return loaded;
}

// A VST3 preset file holds the component state as the bundle's getState
// wrote it: the plug-in's binary XML, found by its magic number.
std::optional<char> wholeStateInPreset (const juce::MemoryBlock& preset)
{
    static constexpr char magic[] { 'V', 'C', '2', '!' };
    const auto* bytes = static_cast<const char*> (preset.getData());
    for (std::size_t at = 0; at + sizeof magic <= preset.getSize(); ++at)
        if (std::memcmp (bytes + at, magic, sizeof magic) == 0)
            return varntest::wholeStateSavedIn (bytes + at, preset.getSize() - at);
    return std::nullopt;
}

class BuiltBundleConcurrentState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = varntest::loadBuiltPlugin (sampleRate, blockSize);
        ASSERT_NE (plugin, nullptr);
        varntest::activate (*plugin, sampleRate, blockSize);
        presetA = presetFor (wholeStateA());
        presetB = presetFor (wholeStateB());
        ASSERT_EQ (wholeStateInPreset (presetA), 'A');
        ASSERT_EQ (wholeStateInPreset (presetB), 'B');
    }

    // The preset the hosting makes of the bundle holding `state`.
    juce::MemoryBlock presetFor (const WholeState& state)
    {
        const auto hostState = varntest::hostStateAround (state.blob);
        plugin->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
        return presetOf (*plugin);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::MemoryBlock presetA, presetB;
};

TEST_F (BuiltBundleConcurrentState, TwoHostThreadsLoadingAtOnceLeaveOneOfTheStatesWhole)
{
    std::atomic<int> refused { 0 };
    const auto loadOne = [&] (const juce::MemoryBlock& preset) { refused += loadPreset (*plugin, preset) ? 0 : 1; };
    const auto mixed = varntest::roundsNotWholeAfterTwoLoadsAtOnce (
        rounds, [&] { loadOne (presetA); }, [&] { loadOne (presetB); },
        [&] { return wholeStateInPreset (presetOf (*plugin)).has_value(); });
    EXPECT_EQ (refused.load(), 0);
    EXPECT_EQ (mixed, 0) << "of " << rounds << " rounds";
}

TEST_F (BuiltBundleConcurrentState, AHostThreadSavingBesideALoadWritesOneOfTheStatesWhole)
{
    const auto counts = varntest::savesBesideLoads (
        rounds, [&] (bool second) { loadPreset (*plugin, second ? presetA : presetB); },
        [&] { return wholeStateInPreset (presetOf (*plugin)).has_value(); });
    EXPECT_EQ (counts.notWhole, 0) << "of " << counts.saves << " saves";
}

} // namespace
