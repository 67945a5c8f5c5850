// The built bundle's state called from two host threads at once, as a host
// of its own making may call the bundle's IComponent::setState and getState
// on whichever thread it likes. (JUCE's hosting would wait for its message
// thread in its own state calls, so they could not race.) Two loads at once
// leave one of the two states whole, and a save beside a run of loads
// writes one of them whole.
//
// Only the component is called: the VST3 preset calls also hand the state to
// the edit controller, whose JUCE wrapper writes the parameter values it
// reads back into the plug-in, and two of those at once can write a value of
// the older load after the newer one.
#include "ComponentStream.h"
#include "PluginHost.h"
#include "support/StateCallRaces.h"
#include "support/WholeStates.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
using varntest::wholeStateA;
using varntest::wholeStateB;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int rounds = 200;

class BuiltBundleConcurrentState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plugin = varntest::loadBuiltPlugin (sampleRate, blockSize);
        ASSERT_NE (plugin, nullptr);
        varntest::activate (*plugin, sampleRate, blockSize);
        component = varntest::componentOf (*plugin);
        ASSERT_NE (component, nullptr);
    }

    void load (const varntest::WholeState& state) { refused += varntest::setComponentState (*component, state.blob) ? 0 : 1; }

    bool savesAWholeState() const
    {
        const auto saved = varntest::componentState (*component);
        return varntest::wholeStateSavedIn (saved.getData(), saved.getSize()).has_value();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    Steinberg::Vst::IComponent* component = nullptr;
    std::atomic<int> refused { 0 };
};

TEST_F (BuiltBundleConcurrentState, TwoHostThreadsLoadingAtOnceLeaveOneOfTheStatesWhole)
{
    const auto mixed = varntest::roundsNotWholeAfterTwoLoadsAtOnce (
        rounds, [&] { load (wholeStateA()); }, [&] { load (wholeStateB()); }, [&] { return savesAWholeState(); });
    EXPECT_EQ (refused.load(), 0);
    EXPECT_EQ (mixed, 0) << "of " << rounds << " rounds";
}

TEST_F (BuiltBundleConcurrentState, AHostThreadSavingBesideALoadWritesOneOfTheStatesWhole)
{
    load (wholeStateA());
    const auto counts = varntest::savesBesideLoads (
        rounds, [&] (bool second) { load (second ? wholeStateA() : wholeStateB()); }, [&] { return savesAWholeState(); });
    EXPECT_EQ (refused.load(), 0);
    EXPECT_EQ (counts.notWhole, 0) << "of " << counts.saves << " saves";
}

} // namespace
