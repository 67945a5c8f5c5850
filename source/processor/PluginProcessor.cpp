/*
 * Sets up the processor: its buses, its parameter tree, a cache of raw parameter values, and memos
 * shared by the engines. It also answers the host's fixed queries. processBlock and
 * processBlockBypassed both go to processAudio and differ only in the bypass flag. The destructor
 * stops the EQ worker thread.
 */
#include "processor/PluginProcessor.h"
#include "editor/window/VarnEditor.h"
#include "processor/SessionTree.h"

namespace
{
bool isMonoOrStereo (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}
} // namespace

juce::AudioProcessor::BusesProperties VarnProcessor::makeBuses()
{
    // The main stereo input and output are enabled by default, and the stereo sidechain input is
    // disabled until the host turns it on.
    return juce::AudioProcessor::BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

VarnProcessor::VarnProcessor()
    : juce::AudioProcessor (makeBuses()), parameterTree (*this, nullptr, varncomp::session::stateType, makeParameters()),
      lookaheadStore (std::make_unique<varncomp::MixRecords<lookaheadCapacity>>()), eqWorker (*this)
{
    styleWeights[0] = 1.0;

    // The cache holds one pointer per layout position, so code can reach a value by its param
    // position instead of looking it up by ID.
    for (int i = 0; i < varncomp::param::count; ++i)
        rawParameterValues[static_cast<size_t> (i)] = parameterTree.getRawParameterValue (varncomp::parameterIdAt (i));
    bypassParameter = parameterTree.getParameter ("bypass");

    // Several engines get the same memo objects.
    cleanCompressor.shareMemos (&levelsDbConversions);
    optoCurrent.shareMemos (&levelsDbConversions);
    variMuResearch.shareMemos (&sineDetectorRuns, &levelsDbConversions);
    upwardResearch.shareMemos (&sineDetectorRuns, &levelsDbConversions);
    rxlResearch.shareMemos (&sineDetectorRuns, &levelsDbConversions);
}

VarnProcessor::~VarnProcessor()
{
    // Waits up to two seconds for the worker to leave run(), because run() reads members such as
    // eqBankRing, which are destroyed after this body.
    eqWorker.stopThread (2000);
}

const juce::String VarnProcessor::getName() const
{
    return "QV's Varn Rozu";
}

void VarnProcessor::releaseResources() {}

void VarnProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, false);
}

void VarnProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, true);
}

double VarnProcessor::getTailLengthSeconds() const
{
    return 0.0;
}
bool VarnProcessor::acceptsMidi() const
{
    return false;
}
bool VarnProcessor::producesMidi() const
{
    return false;
}
bool VarnProcessor::isMidiEffect() const
{
    return false;
}

juce::AudioProcessorParameter* VarnProcessor::getBypassParameter() const
{
    return bypassParameter;
}

juce::AudioProcessorEditor* VarnProcessor::createEditor()
{
    return new VarnEditor (*this, parameterTree, gainReductionDb, inputPeakDb, outputPeakDb);
}

bool VarnProcessor::hasEditor() const
{
    return true;
}
int VarnProcessor::getNumPrograms()
{
    return 1;
}
int VarnProcessor::getCurrentProgram()
{
    return 0;
}
void VarnProcessor::setCurrentProgram (int) {}

const juce::String VarnProcessor::getProgramName (int index)
{
    return index == 0 ? juce::String ("Default") : juce::String();
}

void VarnProcessor::changeProgramName (int, const juce::String&) {}

// A layout is accepted only when the main output is mono or stereo and the main input is the same
// set. For example, stereo in with stereo out passes, but mono in with stereo out fails.
bool VarnProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOutput = layouts.getMainOutputChannelSet();
    if (! isMonoOrStereo (mainOutput))
        return false;
    if (layouts.getMainInputChannelSet() != mainOutput)
        return false;

    // Hosts may pass fewer than two input buses; a missing or disabled sidechain has zero channels
    // and is accepted, and otherwise it must be mono or stereo.
    const auto sidechain = layouts.inputBuses.size() >= 2 ? layouts.inputBuses[1] : juce::AudioChannelSet::disabled();
    return sidechain.size() < 1 || isMonoOrStereo (sidechain);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VarnProcessor();
}
