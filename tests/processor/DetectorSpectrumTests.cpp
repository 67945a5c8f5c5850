/*
 * Tests DetectorSpectrum as a ring of stereo frames written by push and read through a
 * RingConsumer. Mono input is duplicated into both channels, and non-finite samples become zero.
 * Chunks that cannot be used are ignored, and a full ring cuts a chunk short while counting one
 * drop per chunk. setSampleRate checks the rate and advances the configuration generation on every
 * call.
 */
#include "processor/DetectorSpectrum.h"
#include "support/RingConsumer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using varncomp::DetectorSpectrum;
using Frame = DetectorSpectrum::Frame;
using Consumer = varntest::RingConsumer<DetectorSpectrum, Frame>;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
// The capacity the full-ring test fills exactly: 64 chunks of 256.
constexpr int ringFrames = 16384;

// The consumer side as the spectrum thread runs it: claim, attach, then
// switch the feed on.
struct DetectorRing : ::testing::Test
{
    std::unique_ptr<DetectorSpectrum> spectrum = std::make_unique<DetectorSpectrum>();
    // Declared after `spectrum`, so it is built once the spectrum exists, and before the
    // constructor body switches the feed on.
    Consumer consumer { *spectrum };

    DetectorRing() { spectrum->setActive (true); }

    // A stereo chunk whose frames are numbered from `first`: left n, right -n.
    void pushNumbered (int first, int length)
    {
        std::vector<float> left, right;
        for (int i = 0; i < length; ++i)
        {
            left.push_back (static_cast<float> (first + i));
            right.push_back (-static_cast<float> (first + i));
        }
        const float* channels[] { left.data(), right.data() };
        spectrum->push (channels, 2, length);
    }
};

bool sameFrame (const Frame& a, const Frame& b)
{
    return a.left == b.left && a.right == b.right;
}

TEST_F (DetectorRing, StartsSilentAt48kHz)
{
    // Before any setSampleRate call, the rate is 48 kHz, the generation is 0 and every bin reads
    // -120.
    EXPECT_EQ (spectrum->currentSampleRate(), 48000.0);
    EXPECT_EQ (spectrum->currentConfigGeneration(), 0u);
    std::array<float, DetectorSpectrum::spectrumBins> bins {};
    spectrum->copySpectrum (bins);
    for (const float bin : bins)
        ASSERT_EQ (bin, -120.0f);
}

TEST_F (DetectorRing, MonoEntersAsIdenticalChannelsAndNonFiniteAsZero)
{
    const float mono[] { 0.5f, nan, -0.25f, inf };
    const float* monoChannels[] { mono };
    spectrum->push (monoChannels, 1, 4);

    const float left[] { 1.0f, nan, -inf, 0.5f };
    const float right[] { inf, 2.0f, 3.0f, nan };
    const float* stereoChannels[] { left, right };
    spectrum->push (stereoChannels, 2, 4);

    // Channels are cleaned one by one: in the stereo chunk, a bad sample zeroes only its own side.
    const std::vector<Frame> expected { { 0.5f, 0.5f }, { 0.0f, 0.0f }, { -0.25f, -0.25f }, { 0.0f, 0.0f },
                                        { 1.0f, 0.0f }, { 0.0f, 2.0f }, { 0.0f, 3.0f },     { 0.5f, 0.0f } };
    const auto frames = consumer.drain();
    ASSERT_EQ (frames.size(), expected.size());
    for (std::size_t i = 0; i < frames.size(); ++i)
        EXPECT_TRUE (sameFrame (frames[i], expected[i])) << "frame " << i;
}

TEST_F (DetectorRing, IgnoresChunksItCannotUse)
{
    const float samples[4] {};
    const float* two[] { samples, samples };
    const float* missingRight[] { samples, nullptr };
    const float* missingLeft[] { nullptr, samples };

    struct Case
    {
        const char* name;
        const float* const* channels;
        int numChannels;
        int numSamples;
    };
    const Case cases[] {
        { "no channels", two, 0, 4 },          { "three channels", two, 3, 4 },
        { "no channel array", nullptr, 2, 4 }, { "right missing", missingRight, 2, 4 },
        { "left missing", missingLeft, 1, 4 }, { "empty chunk", two, 2, 0 },
        { "negative length", two, 2, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        spectrum->push (c.channels, c.numChannels, c.numSamples);
        EXPECT_EQ (spectrum->unread(), 0u);
        EXPECT_EQ (spectrum->droppedCount(), 0u);
    }

    spectrum->setActive (false);
    // An inactive spectrum takes nothing, even from a valid chunk.
    spectrum->push (two, 2, 4);
    EXPECT_EQ (spectrum->unread(), 0u);
}

TEST_F (DetectorRing, FullRingCountsOneDropPerChunk)
{
    for (int first = 0; first < ringFrames; first += 256)
        pushNumbered (first, 256);
    EXPECT_EQ (spectrum->droppedCount(), 0u);

    for (int chunk = 0; chunk < 3; ++chunk)
        pushNumbered (100000, 256);
    EXPECT_EQ (spectrum->droppedCount(), 3u);

    // Room for 10 frames: the chunk is cut short after them.
    const auto head = consumer.drain (10);
    ASSERT_EQ (head.size(), 10u);
    // Frames 16384 to 16393 fit into the 10 freed slots. The remaining 246 are lost, which counts
    // as the fourth drop.
    pushNumbered (ringFrames, 256);
    EXPECT_EQ (spectrum->droppedCount(), 4u);

    auto frames = head;
    for (const auto& f : consumer.drain())
        frames.push_back (f);
    // 16384 + 10 = 16394 frames, numbered 0 to 16393 without a gap.
    ASSERT_EQ (frames.size(), static_cast<std::size_t> (ringFrames + 10));
    for (std::size_t n = 0; n < frames.size(); ++n)
        ASSERT_TRUE (sameFrame (frames[n], { static_cast<float> (n), -static_cast<float> (n) })) << "frame " << n;
}

TEST_F (DetectorRing, SampleRateUpdatesStartANewConfiguration)
{
    struct Case
    {
        const char* name;
        double rate;
        double stored;
    };
    const Case cases[] {
        { "44.1 kHz", 44100.0, 44100.0 },
        { "lowest usable rate", 1000.0, 1000.0 },
        { "below 1 kHz", 999.0, 48000.0 },
        { "NaN", std::numeric_limits<double>::quiet_NaN(), 48000.0 },
        { "infinite", std::numeric_limits<double>::infinity(), 48000.0 },
        { "negative", -96000.0, 48000.0 },
        { "same rate again", 48000.0, 48000.0 },
    };
    std::uint64_t generation = spectrum->currentConfigGeneration();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        spectrum->setSampleRate (c.rate);
        EXPECT_EQ (spectrum->currentSampleRate(), c.stored);
        // Every call advances the generation by one, including the fallbacks and the repeat of the
        // current rate.
        EXPECT_EQ (spectrum->currentConfigGeneration(), ++generation);
    }
}
} // namespace
