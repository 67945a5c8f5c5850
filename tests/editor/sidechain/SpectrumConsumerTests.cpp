#include "editor/sidechain/SpectrumConsumer.h"

#include "editor/sidechain/SpectrumSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using varncomp::DetectorSpectrum;
using varncomp::SpectrumConsumer;
using namespace std::chrono_literals;

// The detector ring's capacity in frames.
constexpr std::size_t ringFrames = 16384;

// A clock the test moves by hand.
struct ScriptedClock
{
    SpectrumConsumer::TimePoint time { 1s };
    SpectrumConsumer::TimePoint operator()() const { return time; }
};

struct ConsumerRig
{
    std::unique_ptr<DetectorSpectrum> spectrum = std::make_unique<DetectorSpectrum>();
    ScriptedClock clock;
    std::unique_ptr<SpectrumConsumer> consumer;
    varncomp::test::SineFrames sine { varncomp::test::binCentreHz (64.0, 48000.0) };

    ConsumerRig()
    {
        spectrum->setSampleRate (48000.0);
        spectrum->setActive (true);
        consumer = std::make_unique<SpectrumConsumer> (*spectrum, clock.time);
    }

    void pushSine (int frames)
    {
        std::vector<float> samples (static_cast<std::size_t> (frames));
        for (auto& s : samples)
            s = sine.next().left;
        pushSamples (samples);
    }

    void pushSamples (const std::vector<float>& samples)
    {
        const float* channels[] { samples.data() };
        spectrum->push (channels, 1, static_cast<int> (samples.size()));
    }

    float publishedBin (std::size_t k) const
    {
        std::array<float, DetectorSpectrum::spectrumBins> bins {};
        spectrum->copySpectrum (bins);
        return bins[k];
    }

    bool pass() { return consumer->runPass (clock); }
};
} // namespace

TEST (SpectrumConsumer, TakesAtMostFourThousandNinetySixFramesAPass)
{
    ConsumerRig rig;
    rig.pushSine (10000);
    EXPECT_TRUE (rig.pass());
    EXPECT_EQ (rig.spectrum->unread(), 10000u - 4096u);
    EXPECT_TRUE (rig.pass());
    EXPECT_TRUE (rig.pass());
    EXPECT_EQ (rig.spectrum->unread(), 0u);
    EXPECT_FALSE (rig.pass());
    EXPECT_GT (rig.publishedBin (64), -100.0f);
}

// A new rate bumps the generation: the display returns to the floor and the
// frames queued at the old rate are skipped.
TEST (SpectrumConsumer, GenerationBumpResetsToTheFloorAndSkipsTheQueue)
{
    ConsumerRig rig;
    rig.pushSine (8192);
    rig.pass();
    rig.pass();
    ASSERT_GT (rig.publishedBin (64), -100.0f);

    rig.pushSine (3000);
    rig.spectrum->setSampleRate (44100.0);
    EXPECT_FALSE (rig.pass());
    EXPECT_EQ (rig.spectrum->unread(), 0u);
    for (std::size_t k = 0; k < DetectorSpectrum::spectrumBins; ++k)
        ASSERT_EQ (rig.publishedBin (k), -120.0f) << k;
    EXPECT_NEAR (rig.consumer->analysis().smoothingCoefficient(), 0.792794f, 1.0e-5);
}

// After an overflow the samples before and after the gap do not belong to
// one window: 2000 sine samples followed by a full ring of silence must
// leave the sine's bin at the floor.
TEST (SpectrumConsumer, DropRestartsTheWindow)
{
    ConsumerRig rig;
    rig.pushSine (2000);
    rig.pass();
    rig.pushSamples (std::vector<float> (ringFrames + 1, 0.0f));
    ASSERT_EQ (rig.spectrum->droppedCount(), 1u);
    rig.pass();
    EXPECT_EQ (rig.publishedBin (64), -120.0f);
}

// However long the busy spell, the display holds 150 ms after the last data
// and then follows -120 + (S0 + 120) e^(-t / 0.1), t from the last data:
// at 200 ms that is e^-2 of the way, not the floor.
TEST (SpectrumConsumer, DecayAfterABusySpellCountsFromTheLastData)
{
    ConsumerRig rig;
    for (int i = 0; i < 100; ++i)
    {
        rig.pushSine (1024);
        ASSERT_TRUE (rig.pass());
        rig.clock.time += 10ms;
    }
    const auto lastData = rig.clock.time - 10ms;
    const float s0 = rig.publishedBin (64);
    ASSERT_GT (s0, -1.0f);

    rig.clock.time = lastData + 150ms;
    EXPECT_FALSE (rig.pass());
    EXPECT_EQ (rig.publishedBin (64), s0);

    rig.clock.time = lastData + 200ms;
    EXPECT_FALSE (rig.pass());
    EXPECT_NEAR (rig.publishedBin (64), -120.0 + (s0 + 120.0) * std::exp (-2.0), 1.0e-3);
}
