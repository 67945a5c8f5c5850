/*
 * Checks what VarnProcessor reports to a host: which bus layouts it accepts, its bus names and
 * defaults, its single fixed program, tail, MIDI answers and editor, and that instances made
 * through createPluginFilter are 128-byte aligned and can be destroyed either unprepared or after
 * prepare and release.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using Set = juce::AudioChannelSet;

// Buses are added in list order, so input 0 is the main bus and input 1 the sidechain.
juce::AudioProcessor::BusesLayout layoutOf (std::vector<Set> inputs, std::vector<Set> outputs)
{
    juce::AudioProcessor::BusesLayout layout;
    for (const auto& set : inputs)
        layout.inputBuses.add (set);
    for (const auto& set : outputs)
        layout.outputBuses.add (set);
    return layout;
}

struct LayoutCase
{
    const char* name;
    juce::AudioProcessor::BusesLayout layout;
    bool accepted;
};

TEST (HostInterface, BusLayoutsFollowTheRules)
{
    const auto mono = Set::mono();
    const auto stereo = Set::stereo();
    const auto off = Set::disabled();
    const auto surround = Set::create5point1();

    // Accepted only when main input and output match as mono or stereo, and the sidechain is
    // disabled, absent, mono or stereo.
    const LayoutCase cases[] {
        { "mono in, mono out, no sidechain", layoutOf ({ mono, off }, { mono }), true },
        { "stereo in, stereo out, no sidechain", layoutOf ({ stereo, off }, { stereo }), true },
        { "mono with mono sidechain", layoutOf ({ mono, mono }, { mono }), true },
        { "mono with stereo sidechain", layoutOf ({ mono, stereo }, { mono }), true },
        { "stereo with mono sidechain", layoutOf ({ stereo, mono }, { stereo }), true },
        { "stereo with stereo sidechain", layoutOf ({ stereo, stereo }, { stereo }), true },
        { "stereo with only the main bus", layoutOf ({ stereo }, { stereo }), true },
        { "mono in, stereo out", layoutOf ({ mono, off }, { stereo }), false },
        { "stereo in, mono out", layoutOf ({ stereo, off }, { mono }), false },
        { "no output bus", layoutOf ({ stereo, off }, {}), false },
        { "no input bus, stereo out", layoutOf ({}, { stereo }), false },
        { "5.1 main buses", layoutOf ({ surround, off }, { surround }), false },
        { "5.1 sidechain", layoutOf ({ stereo, surround }, { stereo }), false },
    };

    VarnProcessor processor;
    // Snapshot taken before the checks, so the refused set below can be compared against it.
    const auto before = processor.getBusesLayout();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.accepted);
    }

    // A refused layout changes nothing.
    EXPECT_FALSE (processor.setBusesLayout (layoutOf ({ mono, off }, { stereo })));
    EXPECT_EQ (processor.getBusesLayout(), before);
}

TEST (HostInterface, BusesAreNamedAndSidechainStartsDisabled)
{
    VarnProcessor processor;
    ASSERT_EQ (processor.getBusCount (true), 2);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabled());
    EXPECT_FALSE (processor.getBus (true, 1)->isEnabled());
    EXPECT_EQ (processor.getBus (true, 0)->getDefaultLayout(), Set::stereo());
    // The sidechain defaults to stereo even though it starts disabled.
    EXPECT_EQ (processor.getBus (true, 1)->getDefaultLayout(), Set::stereo());
}

TEST (HostInterface, ProgramsNameTailAndMidi)
{
    VarnProcessor processor;
    EXPECT_EQ (processor.getName(), "QV's Varn Rozu");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getProgramName (1), "");
    EXPECT_EQ (processor.getProgramName (-1), "");
    // An out-of-range program and a rename are both ignored; the one program stays current and
    // keeps its name.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
}

TEST (HostInterface, InstancesAreOverAlignedAndDestroyCleanly)
{
    // Never prepared: nothing to stop, everything freed.
    std::unique_ptr<juce::AudioProcessor> unprepared (createPluginFilter());
    // The address must be a multiple of 128, which the processor's alignment has to provide on the
    // heap.
    EXPECT_EQ (reinterpret_cast<std::uintptr_t> (unprepared.get()) % 128, 0u);
    unprepared.reset();

    // Prepared: the worker thread is running and must stop on destruction.
    std::unique_ptr<juce::AudioProcessor> prepared (createPluginFilter());
    // Release comes before destruction, as a host would do it; the test passes if destruction
    // returns.
    prepared->prepareToPlay (48000.0, 512);
    prepared->releaseResources();
    prepared.reset();
}

} // namespace
