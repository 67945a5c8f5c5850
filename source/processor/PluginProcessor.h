#pragma once

#include "accent/AccentMemory.h"
#include "accent/AccentSnapshots.h"
#include "accent/VisualMarkerCollector.h"
#include "engines/DetectorRunMemo.h"
#include "engines/Engines.h"
#include "engines/LevelsDbMemo.h"
#include "engines/SaturationOutput.h"
#include "processor/DetectorSpectrum.h"
#include "processor/HistoryCollector.h"
#include "processor/MixRecords.h"
#include "processor/ParameterLayout.h"
#include "sidechain/EqBankRing.h"
#include "sidechain/SidechainEQ.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

// The plug-in's audio processor. Over-aligned so that the engines' state can
// sit on cache lines of its own; the alignment travels with the class, so
// every new and delete of it uses the aligned forms.
class alignas (128) VarnProcessor : public juce::AudioProcessor
{
public:
    static constexpr int chunkSize = 256;
    static constexpr int lookaheadCapacity = 16384;
    static constexpr int numEngines = 11;

    VarnProcessor();
    ~VarnProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    void reset() override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout makeParameters();

    void processAudio (juce::AudioBuffer<float>& buffer, bool calledBypassed);

    // Editor-side accent callbacks.
    void setAccentBypassed (bool shouldBeBypassed) noexcept;
    bool isAccentBypassed() const noexcept;
    void requestAccentForget() noexcept;
    varncomp::accent::VisualSnapshot readAccentSnapshot() const;
    void copyAccentSnapshot (varncomp::accent::VisualSnapshot& out) const;

    juce::AudioProcessorValueTreeState& getParameterTree() noexcept { return parameterTree; }

    // The exchange objects the editor drains (one consumer claim each).
    varncomp::HistoryCollector<1024>& getHistoryCollector() noexcept { return historyCollector; }
    varncomp::accent::VisualMarkerCollector<1024>& getMarkerCollector() noexcept { return markerCollector; }
    varncomp::DetectorSpectrum& getDetectorSpectrum() noexcept { return detectorSpectrum; }

    // The accent stage's two peak meters, which the editor reads live.
    std::atomic<float>& getAccentInPeakMeter() noexcept { return accentInPeakDb; }
    std::atomic<float>& getAccentOutPeakMeter() noexcept { return accentOutPeakDb; }

    // The five meter values as last written by the audio thread.
    struct MeterReadings
    {
        float gainReductionDb, inputPeakDb, outputPeakDb, accentInPeakDb, accentOutPeakDb;
    };
    MeterReadings getMeters() const noexcept
    {
        return { gainReductionDb.load(), inputPeakDb.load(), outputPeakDb.load(), accentInPeakDb.load(), accentOutPeakDb.load() };
    }

    // A copy of the groove restore that waits for the next block or
    // preparation, if one does; for tests. Takes the restore lock (blocking).
    std::optional<varncomp::accent::HeldAccentState> queuedAccentRestore() const;

    // The EQ bank hand-over, for tests: read it between blocks on the thread
    // that processes them.
    const varncomp::EqBankRing& getEqBankRing() const noexcept { return eqBankRing; }

private:
    class EqWorker : public juce::Thread
    {
    public:
        explicit EqWorker (VarnProcessor& ownerToUse);
        ~EqWorker() override;
        void run() override;

    private:
        VarnProcessor& owner;
    };

    static BusesProperties makeBuses();

    float rawValue (int index) const noexcept { return rawParameterValues[static_cast<size_t> (index)]->load (std::memory_order_relaxed); }

    // Publishes the display snapshot (one try-lock); a publish that carries
    // an applied restore or Forget clears what savers had to read instead.
    void publishAccentSnapshot();
    void noteGroovePublished() noexcept;
    // True when a queued restore was loaded into the groove memory.
    bool applyPendingAccentRestore (bool tryLockOnly);
    void applyAccentForget() noexcept;
    void queueAccentRestore (const varncomp::accent::HeldAccentState& held);
    // The groove a load would give now: a Forget not yet published empties
    // it, else a restore not yet published, else the published snapshot.
    varncomp::accent::HeldAccentState grooveToSave() const;
    float accentAmountTarget() const noexcept;

    // The 36 sidechain-EQ values, in the order of the bank key.
    varncomp::EqSnapshot readEqSnapshot() const noexcept;
    // Once per block: hands a prepared (or, offline, freshly designed) bank to the equaliser.
    void takeOverEqBank() noexcept;

    struct BlockSettings;
    struct SidechainRoute;
    struct OutputMeters;

    BlockSettings prepareBlock (bool calledBypassed) noexcept;
    varncomp::accent::Transport readTransport() noexcept;
    SidechainRoute chooseSidechain() const noexcept;
    void updateAccentControls() noexcept;
    void stepStyleAtBlockStart (long style) noexcept;
    void processChunk (juce::AudioBuffer<float>& buffer, int offset, int length, int numChannels, const BlockSettings& settings,
                       OutputMeters& meters);
    int routeDetector (const juce::AudioBuffer<float>& buffer, int offset, int length, int numChannels, const SidechainRoute& route);
    void runEngines (float* const* mainChannels, int numChannels, int length, int detectorChannels, const BlockSettings& settings) noexcept;
    void mixEngines (float* const* mainChannels, int numChannels, int length) noexcept;
    void mixChannel (float* mixed, int channel, const float* const* weightRows, int restingSolo, int length) noexcept;
    template <int engines>
    void fillRecords (float* const* mainChannels, int numChannels, int length, const float* const* movingWeights,
                      const varncomp::MixFrame* const* movingFrames, const float* rxlWeights, int count = engines) noexcept;
    void delayThroughLookahead (int length) noexcept;
    void applyAccentStage (int numChannels, int length) noexcept;
    void liftAccents (int numChannels, int length) noexcept;
    void writeOutput (float* const* mainChannels, int numChannels, int length, OutputMeters& meters) noexcept;

    void resetEngines() noexcept;
    void resetStyleMix (int engine) noexcept;
    void retargetStyleMix (int engine) noexcept;
    void advanceStyleMix() noexcept;
    // The style weights of the chunk's next `length` samples, rounded to
    // single precision, one row per engine; advances the fade as it goes.
    void advanceStyleWeights (float (&weights)[numEngines][chunkSize], int length) noexcept;

    juce::AudioProcessorValueTreeState parameterTree;
    // Held by each state call around the parameter tree and the groove it
    // pairs with, so a load sets both and a save writes both from one state
    // even when a host calls them from two threads. Never the audio thread's.
    juce::CriticalSection stateCallsLock;

    std::atomic<float> gainReductionDb { 0.0f };
    std::atomic<float> inputPeakDb { -100.0f };
    std::atomic<float> outputPeakDb { -100.0f };
    std::atomic<float> accentInPeakDb { -100.0f };
    std::atomic<float> accentOutPeakDb { -100.0f };

    std::array<std::atomic<float>*, varncomp::param::count> rawParameterValues {};
    juce::RangedAudioParameter* bypassParameter = nullptr;

    float dryStore[2][chunkSize] {};

    varncomp::accent::AccentMemory accentMemory;
    std::unique_ptr<varncomp::MixRecords<lookaheadCapacity>> lookaheadStore;
    std::int32_t lookaheadLength = 0;
    std::int32_t lookaheadPosition = 0;
    float accentEnvelope[chunkSize] {};
    std::atomic<bool> accentBypassed { false };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> accentAmountSmoother;
    std::atomic<std::uint64_t> accentForgetRequests { 0 };   // counted by the editor
    std::uint64_t accentForgetsApplied = 0;                  // audio thread
    std::atomic<std::uint64_t> accentForgetsPublished { 0 }; // applied and shown in a published snapshot
    varncomp::accent::VisualMarkerCollector<1024> markerCollector;

    mutable juce::SpinLock accentSnapshotLock;
    varncomp::accent::VisualSnapshot publishedSnapshot;

    mutable juce::SpinLock pendingRestoreLock;
    varncomp::accent::HeldAccentState pendingAccentState;
    bool hasPendingRestore = false;           // waits for the next block or preparation
    bool restoreUnpublished = false;          // queued or applied, and no published snapshot carries it yet
    bool appliedRestoreAwaitsPublish = false; // audio thread and preparation only, without the lock

    varncomp::SaturationOutput saturationOutput;
    varncomp::MixRecords<chunkSize> records; // the chunk's, from the style mix to the output

    const float silentBuffer[chunkSize] {};
    std::int32_t lastDetectorChannels = 0;
    float detectorBuffers[2][chunkSize] {};

    varncomp::SidechainEQ sidechainEQ;
    varncomp::EqBankRing eqBankRing;
    EqWorker eqWorker;
    std::atomic<bool> eqWorkerRunning { false }; // set by preparation; without it the blocks design their banks

    varncomp::HistoryCollector<1024> historyCollector;
    varncomp::DetectorSpectrum detectorSpectrum;
    double currentSampleRate = 48000.0;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> bypassSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> inputGainSmoother;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGainSmoother;

    bool styleResetPending = false;

    varncomp::CleanCompressor cleanCompressor;
    varncomp::OptoCurrent optoCurrent;
    varncomp::SmoothResearch smoothResearch;
    varncomp::PunchResearch punchResearch;
    varncomp::BusResearch busResearch;
    varncomp::MasteringResearch masteringResearch;
    varncomp::PumpingResearch pumpingResearch;
    // The detector chains the signature-A engines have in common, stepped
    // once per chunk for all of them.
    varncomp::DetectorBank signatureADetectors;
    static_assert (chunkSize <= varncomp::DetectorBank::maxSamples);
    varncomp::VocalResearch vocalResearch;
    varncomp::VariMuResearch variMuResearch;
    varncomp::UpwardResearch upwardResearch;
    varncomp::RXLResearch rxlResearch;
    // Vari-Mu, Upward and RXL detect with the same detector on the same
    // input: each chunk's run is made once and copied to the others, and so
    // are the levels' conversions to dB, which Clean and Opto share too.
    varncomp::DetectorRunMemo sineDetectorRuns;
    varncomp::LevelsDbMemo levelsDbConversions;

    float engineInputs[numEngines - 1][2][chunkSize] {};
    float engineReduction[numEngines][chunkSize] {};
    float rxlAction[chunkSize] {};
    varncomp::MixFrame engineFrames[numEngines][chunkSize] {};

    std::array<double, numEngines> styleWeights {};
    std::array<double, numEngines> styleSteps {};
    std::uint64_t styleRampRemaining = 0;
    std::uint64_t styleRampLength = 1;
    std::int32_t styleTargetEngine = 0;
    float versatileResearchAmount = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnProcessor)
};
