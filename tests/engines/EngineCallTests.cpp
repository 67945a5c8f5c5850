// What the processor relies on when it calls the eleven engines: a call with
// EngineOutput::stateOnly leaves channels and frames alone and still advances
// exactly as a full call would, so that a fade that starts later hears the
// same engine as if it had always been heard; and each frame carries the wet
// factor the engine's own output used.

#include "engines/Engines.h"

#include "support/ProcessorHarness.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
using varncomp::EngineOutput;
using varncomp::MixFrame;

// Samples per call; every chunk of a run has this length.
constexpr int chunk = 256;
// Chunks a stateOnly run makes with EngineOutput::stateOnly before it switches to full calls.
constexpr int quietChunks = 3;
constexpr int heardChunks = 2;

// The buffers and output mode one chunk call needs.
struct Call
{
    float* const* channels;
    float* reduction;
    const float* const* detector;
    MixFrame* frames;
    EngineOutput output;
};

// One engine of either call signature, prepared at 48 kHz, called the way the
// processor calls it for a stereo chunk.
using EngineRun = std::function<void (const Call&)>;

// Prepares one engine at 48 kHz on the heap, and the lambda shares ownership of it. Successive
// calls of the returned run therefore advance a single engine's state.
template <typename Engine>
EngineRun signatureA()
{
    auto engine = std::make_shared<Engine>();
    engine->prepare (48000.0);
    return [engine] (const Call& c)
    {
        engine->template processImpl<false> (c.channels, 2, chunk, varncomp::Parameters {}, c.reduction, c.detector, c.frames, chunk,
                                             nullptr, 0.0f, 2, c.output);
    };
}

EngineRun clean()
{
    auto engine = std::make_shared<varncomp::CleanCompressor>();
    // Clean is prepared with a second argument of 1.0f and processes against its own research
    // member.
    engine->prepare (48000.0, 1.0f);
    return [engine] (const Call& c)
    {
        engine->processImpl<true> (c.channels, 2, chunk, varncomp::Parameters {}, c.reduction, c.detector, c.frames, chunk,
                                   &engine->research, 1.0f, 2, c.output);
    };
}

// This signature takes the channel count before the frames and no frame count.
template <typename Engine>
EngineRun signatureB()
{
    auto engine = std::make_shared<Engine>();
    engine->prepare (48000.0);
    return [engine] (const Call& c) {
        engine->template processImpl<false> (c.channels, 2, chunk, varncomp::Parameters {}, c.reduction, c.detector, 2, c.frames, c.output);
    };
}

EngineRun rxl()
{
    auto engine = std::make_shared<varncomp::RXLResearch>();
    engine->prepare (48000.0);
    return [engine] (const Call& c)
    {
        engine->processWithMixFrames (c.channels, 2, chunk, varncomp::Parameters {}, c.reduction, nullptr, c.detector, c.frames, chunk, 2,
                                      c.output);
    };
}

struct EngineRow
{
    std::string name;
    // The factory builds a newly prepared engine each time, so two runs of one row never share
    // state.
    EngineRun (*make)();
};

class StateOnlyCall : public testing::TestWithParam<EngineRow>
{
};

struct Outputs
{
    std::vector<float> audio;
    std::vector<float> reduction;
    std::vector<MixFrame> frames;
};

// Runs loud-quiet noise through the engine; the first `quiet` chunks state only.
Outputs runEngine (const EngineRow& row, int quiet)
{
    const auto run = row.make();
    // Two channels of 1280 samples, seed 9; the test regenerates the same input to check untouched
    // audio.
    const auto input = varntest::noise (2, chunk * (quietChunks + heardChunks), 0.8f, 9);
    // A sentinel that no engine writes, so an untouched frame shows.
    MixFrame sentinel {};
    // Any frame whose makeupDb is still -1234 was never written.
    sentinel.makeupDb = -1234.0;

    Outputs out;
    for (int k = 0; k < quietChunks + heardChunks; ++k)
    {
        std::array<std::vector<float>, 2> audio;
        const float* detector[2] {};
        for (int c = 0; c < 2; ++c)
        {
            audio[static_cast<size_t> (c)].assign (input[static_cast<size_t> (c)].begin() + k * chunk,
                                                   input[static_cast<size_t> (c)].begin() + (k + 1) * chunk);
            // Louder and quieter stretches, so gains attack and release.
            if (k % 2 == 1)
                for (auto& sample : audio[static_cast<size_t> (c)])
                    sample *= 0.05f;
        }
        // The detector reads a separate copy, so it hears the unprocessed chunk even though the
        // engine writes into audio.
        const auto detectorCopy = audio;
        for (int c = 0; c < 2; ++c)
            detector[c] = detectorCopy[static_cast<size_t> (c)].data();
        float* channels[2] { audio[0].data(), audio[1].data() };
        std::vector<float> reduction (chunk);
        std::vector<MixFrame> frames (chunk, sentinel);

        // The first quiet chunks are called with stateOnly and the rest with full.
        run ({ channels, reduction.data(), detector, frames.data(), k < quiet ? EngineOutput::stateOnly : EngineOutput::full });

        for (int i = 0; i < chunk; ++i)
            for (int c = 0; c < 2; ++c)
                out.audio.push_back (audio[static_cast<size_t> (c)][static_cast<size_t> (i)]);
        out.reduction.insert (out.reduction.end(), reduction.begin(), reduction.end());
        out.frames.insert (out.frames.end(), frames.begin(), frames.end());
    }
    return out;
}

bool sameBits (const MixFrame& a, const MixFrame& b)
{
    return std::memcmp (&a, &b, sizeof (MixFrame)) == 0;
}

TEST_P (StateOnlyCall, LeavesOutputsAloneAndAdvancesTheStateExactly)
{
    // heard calls every chunk in full; quietFirst calls the first three with stateOnly.
    const auto heard = runEngine (GetParam(), 0);
    const auto quietFirst = runEngine (GetParam(), quietChunks);
    const auto input = varntest::noise (2, chunk * (quietChunks + heardChunks), 0.8f, 9);

    const size_t quietSamples = static_cast<size_t> (quietChunks * chunk);
    // The reduction must match over every chunk, the state-only ones included.
    EXPECT_EQ (quietFirst.reduction, heard.reduction) << "the reduction is part of the state's report";
    for (size_t i = 0; i < quietSamples; ++i)
    {
        // Rebuilds runEngine's scaling: chunks 1 and 3 are at 0.05. A state-only call must leave
        // the left channel exactly as it came in.
        const float scale = (i / chunk) % 2 == 1 ? 0.05f : 1.0f;
        ASSERT_EQ (std::bit_cast<std::uint32_t> (quietFirst.audio[2 * i]), std::bit_cast<std::uint32_t> (input[0][i] * scale)) << i;
        ASSERT_EQ (quietFirst.frames[i].makeupDb, -1234.0) << "frame " << i << " was written";
    }
    // From sample 768 on, both channels and every frame must match the run that was heard all
    // along.
    for (size_t i = quietSamples; i < heard.frames.size(); ++i)
    {
        ASSERT_EQ (std::bit_cast<std::uint32_t> (quietFirst.audio[2 * i]), std::bit_cast<std::uint32_t> (heard.audio[2 * i])) << i;
        ASSERT_EQ (std::bit_cast<std::uint32_t> (quietFirst.audio[2 * i + 1]), std::bit_cast<std::uint32_t> (heard.audio[2 * i + 1])) << i;
        ASSERT_TRUE (sameBits (quietFirst.frames[i], heard.frames[i])) << "frame " << i;
    }
}

// The processor rebuilds each engine's wet part from the frame's factor, so it
// must be the very value the engine's own output used.
TEST_P (StateOnlyCall, FramesCarryTheWetFactorTheOutputUsed)
{
    const auto heard = runEngine (GetParam(), 0);
    for (size_t i = 0; i < heard.frames.size(); ++i)
        for (size_t c = 0; c < 2; ++c)
        {
            const auto& frame = heard.frames[i];
            // The factor is the gain and makeup in dB turned linear: a gainDb of -6 with no makeup
            // gives 10^(-0.3), about 0.501.
            ASSERT_EQ (frame.wetFactor[c], std::pow (10.0, (frame.gainDb[c] + frame.makeupDb) / 20.0)) << i;
            // The output rebuilt in double as input × (wetGain × wetFactor + dryGain) must round
            // to the float the engine wrote.
            const double rebuilt = static_cast<double> (frame.input[c]) * (frame.wetGain * frame.wetFactor[c] + frame.dryGain);
            ASSERT_EQ (heard.audio[2 * i + c], static_cast<float> (rebuilt)) << i;
        }
}

// One row for each of the eleven engines, built with the factory that matches its call signature.
INSTANTIATE_TEST_SUITE_P (AllEngines, StateOnlyCall,
                          testing::Values (EngineRow { "Clean", clean }, EngineRow { "Opto", signatureA<varncomp::OptoCurrent> },
                                           EngineRow { "Smooth", signatureA<varncomp::SmoothResearch> },
                                           EngineRow { "Punch", signatureA<varncomp::PunchResearch> },
                                           EngineRow { "Bus", signatureA<varncomp::BusResearch> },
                                           EngineRow { "Mastering", signatureA<varncomp::MasteringResearch> },
                                           EngineRow { "Pumping", signatureA<varncomp::PumpingResearch> },
                                           EngineRow { "Vocal", signatureB<varncomp::VocalResearch> },
                                           EngineRow { "VariMu", signatureB<varncomp::VariMuResearch> },
                                           EngineRow { "Upward", signatureB<varncomp::UpwardResearch> }, EngineRow { "RXL", rxl }),
                          varntest::RowName {});
} // namespace
