#include "editor/sidechain/SpectrumSignals.h"
#include "editor/support/EditorRig.h"
#include "editor/support/RealWindow.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using varncomp::DetectorSpectrum;

// The spectrum bin the feed's tone sits on: 1500 Hz at 48 kHz.
constexpr std::size_t toneBin = 64;

// Plays the host's audio thread: blocks of a sine through the processor for
// the life of this object, holding back while the detector ring has more than
// a quarter waiting, so the spectrum thread sees contiguous data.
class AudioFeed
{
public:
    explicit AudioFeed (VarnProcessor& processorToFeed) : processor (processorToFeed), thread ([this] { run(); }) {}
    ~AudioFeed()
    {
        stopping.store (true);
        thread.join();
    }
    AudioFeed (const AudioFeed&) = delete;
    AudioFeed& operator= (const AudioFeed&) = delete;

private:
    void run()
    {
        varncomp::test::SineFrames sine { varncomp::test::binCentreHz (toneBin, 48000.0), 48000.0, 0.5 };
        juce::AudioBuffer<float> block (2, 256);
        juce::MidiBuffer midi;
        while (! stopping.load())
        {
            if (processor.getDetectorSpectrum().unread() > 4096)
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
                continue;
            }
            for (int i = 0; i < block.getNumSamples(); ++i)
            {
                const auto frame = sine.next();
                block.setSample (0, i, frame.left);
                block.setSample (1, i, frame.right);
            }
            processor.processBlock (block, midi);
        }
    }

    VarnProcessor& processor;
    std::atomic<bool> stopping { false };
    std::thread thread;
};

float publishedToneDb (const DetectorSpectrum& spectrum)
{
    std::array<float, DetectorSpectrum::spectrumBins> bins {};
    spectrum.copySpectrum (bins);
    return bins[toneBin];
}

// Opening and closing the window repeatedly with the sidechain panel open
// and its spectrum thread analysing audio that keeps arriving: the thread,
// the timer and the attachments must all be gone before the panel's members
// are, while the audio thread goes on. The address sanitizer build
// (scripts/asan) runs this to catch a use after free.
TEST (VarnEditorLifetime, OpenAndCloseWithTheSidechainPanelOpen)
{
    varncomp::test::XServerView server;
    ASSERT_TRUE (server.isOpen());
    varncomp::test::EditorRig rig;
    rig.processor->prepareToPlay (48000.0, 256);
    auto& spectrum = rig.processor->getDetectorSpectrum();
    {
        const AudioFeed feed (*rig.processor);
        for (int cycle = 0; cycle < 8; ++cycle)
        {
            SCOPED_TRACE (cycle);
            auto& editor = rig.open();
            {
                varncomp::test::DesktopWindow window (editor);
                ASSERT_TRUE (window.waitUntilShown (server));
                auto& panel = rig.panel();
                ASSERT_TRUE (varncomp::test::clickThroughPeer (panel.sideChainButton));
                ASSERT_TRUE (panel.sidechainOpen);
                // As the refresh tick starts it.
                ASSERT_TRUE (panel.spectrumWorker.start (48000.0));
                // The tone reads about -6 dB once analysed.
                EXPECT_TRUE (varncomp::test::waitUntil ([&] { return publishedToneDb (spectrum) > -40.0f; }))
                    << publishedToneDb (spectrum) << " dB";
                panel.timerCallback();
                EXPECT_TRUE (window.waitUntilShown (server)); // at its new size
            }
            rig.close();
            ASSERT_TRUE (spectrum.tryClaimConsumer()) << "the closed editor still holds the spectrum";
            // Back to the floor, so the next cycle waits for its own analysis.
            std::array<float, DetectorSpectrum::spectrumBins> floor {};
            floor.fill (DetectorSpectrum::silenceDb);
            spectrum.publishSpectrum (floor);
            spectrum.releaseConsumer();
        }
    }
    rig.processor->releaseResources();
}

} // namespace
