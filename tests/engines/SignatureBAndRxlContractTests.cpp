// Checks every engine must pass, run over a table of engine adapters so that
// engines of different call signatures share one set of tests.
#include "engines/RXLResearch.h"
#include "engines/UpwardResearch.h"
#include "engines/VariMuResearch.h"
#include "engines/VocalResearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
using namespace varncomp;

// Every argument of either call signature; each adapter passes on what its
// engine takes.
struct EngineCall
{
    // Defaults are null pointers and zero counts. frameCapacity reaches only the RXL adapter; the
    // other adapter does not pass it on.
    float* const* channels = nullptr;
    int numChannels = 0;
    int numSamples = 0;
    Parameters params;
    float* reduction = nullptr;
    const float* const* sidechain = nullptr;
    int sidechainChannels = 0;
    MixFrame* frames = nullptr;
    std::size_t frameCapacity = 0;
};

// This interface lets engines with different call signatures sit behind one pointer. prepare must
// run before process.
class EngineUnderTest
{
public:
    virtual ~EngineUnderTest() = default;
    virtual void prepare (double sampleRate) = 0;
    virtual bool process (const EngineCall& call) = 0;
};

template <typename Engine>
class SignatureBUnderTest final : public EngineUnderTest
{
public:
    void prepare (double sampleRate) override { engine.prepare (sampleRate); }

    bool process (const EngineCall& c) override
    {
        // This engine receives the sidechain count before the frames and takes no frame capacity.
        return engine.template processImpl<false> (c.channels, c.numChannels, c.numSamples, c.params, c.reduction, c.sidechain,
                                                   c.sidechainChannels, c.frames);
    }

private:
    Engine engine;
};

class RxlUnderTest final : public EngineUnderTest
{
public:
    void prepare (double sampleRate) override { engine.prepare (sampleRate); }

    bool process (const EngineCall& c) override
    {
        // RXL takes an extra argument, passed as nullptr, before the sidechain, and takes the
        // frame capacity after the frames.
        return engine.processWithMixFrames (c.channels, c.numChannels, c.numSamples, c.params, c.reduction, nullptr, c.sidechain, c.frames,
                                            c.frameCapacity, c.sidechainChannels);
    }

private:
    RXLResearch engine;
};

struct EngineAdapter
{
    const char* name;
    // make returns an unprepared engine; preparedEngine prepares it.
    std::function<std::unique_ptr<EngineUnderTest>()> make;
    Parameters fallbacks; // what each non-finite field is replaced by
};

// Only these seven values differ between adapters; hold, make-up, wet and link are the same for
// each.
Parameters fallbacks (float threshold, float slope, float knee, float range, float attack, float release, float dry)
{
    Parameters p;
    p.thresholdDb = threshold;
    p.slope = slope;
    p.kneeDb = knee;
    p.rangeDb = range;
    p.attackMs = attack;
    p.releaseMs = release;
    p.holdMs = 0.0f;
    p.wetGain = 1.0f;
    p.dryGain = dry;
    p.makeupDb = 0.0f;
    p.stereoLink = 1.0f;
    return p;
}

template <typename Engine>
std::unique_ptr<EngineUnderTest> makeSignatureB()
{
    return std::make_unique<SignatureBUnderTest<Engine>>();
}

// Upward and RXL fall back to a knee of 0, and RXL also to 0.005 ms attack and release; the other
// fallbacks are shared.
const EngineAdapter adapters[] {
    { "Vocal", makeSignatureB<VocalResearch>, fallbacks (-18.0f, 0.0f, 6.0f, 60.0f, 10.0f, 100.0f, 0.0f) },
    { "VariMu", makeSignatureB<VariMuResearch>, fallbacks (-18.0f, 0.0f, 6.0f, 60.0f, 10.0f, 100.0f, 0.0f) },
    { "Upward", makeSignatureB<UpwardResearch>, fallbacks (-18.0f, 0.0f, 0.0f, 60.0f, 10.0f, 100.0f, 0.0f) },
    { "RXL", []() -> std::unique_ptr<EngineUnderTest> { return std::make_unique<RxlUnderTest>(); },
      fallbacks (-18.0f, 0.0f, 0.0f, 60.0f, 0.005f, 0.005f, 0.0f) },
};

constexpr int blockSize = 256;

// A stereo test signal, processed block by block.
struct StereoSignal
{
    std::vector<float> left, right, reduction;
    std::vector<MixFrame> frames;

    // Reduction is prefilled with -1, so any sample the engine leaves unwritten differs from a
    // written 0.
    StereoSignal (int numSamples, const std::function<float (int channel, int index)>& shape)
        : left (static_cast<size_t> (numSamples)), right (static_cast<size_t> (numSamples)),
          reduction (static_cast<size_t> (numSamples), -1.0f), frames (static_cast<size_t> (numSamples))
    {
        for (int i = 0; i < numSamples; ++i)
        {
            left[static_cast<size_t> (i)] = shape (0, i);
            right[static_cast<size_t> (i)] = shape (1, i);
        }
    }

    bool processWith (EngineUnderTest& engine, const Parameters& params)
    {
        // Blocks of 256 are passed with pointers offset by start, so engine state carries from
        // block to block. With 4 × 256 + 17 = 1041 samples the last call gets 17. The loop stops
        // at the first refusal; no sidechain is given.
        for (size_t start = 0; start < left.size(); start += blockSize)
        {
            const int count = static_cast<int> (std::min<size_t> (blockSize, left.size() - start));
            float* channels[2] { left.data() + start, right.data() + start };
            EngineCall call;
            call.channels = channels;
            call.numChannels = 2;
            call.numSamples = count;
            call.params = params;
            call.reduction = reduction.data() + start;
            call.frames = frames.data() + start;
            call.frameCapacity = static_cast<size_t> (count);
            if (! engine.process (call))
                return false;
        }
        return true;
    }
};

float sineAtMinus6 (int channel, int index)
{
    // Two different frequencies, so that link and per-channel state both matter.
    const double hz = channel == 0 ? 440.0 : 1234.0;
    // The amplitude of 0.5 is about -6 dBFS. The formula always uses 48000, whatever rate the
    // engine runs at.
    return static_cast<float> (0.5 * std::sin (2.0 * std::numbers::pi * hz * index / 48000.0));
}

Parameters compressing()
{
    // Every field differs from its fallback in every adapter, so a replaced field changes the
    // result.
    Parameters p;
    p.thresholdDb = -30.0f;
    p.slope = 0.75f;
    p.kneeDb = 6.0f;
    p.rangeDb = 40.0f;
    p.attackMs = 2.0f;
    p.releaseMs = 50.0f;
    p.holdMs = 5.0f;
    p.wetGain = 0.8f;
    p.dryGain = 0.1f;
    p.makeupDb = 3.0f;
    p.stereoLink = 0.5f;
    return p;
}

class EngineContract : public ::testing::TestWithParam<std::tuple<EngineAdapter, double>>
{
protected:
    // Each call builds a new engine from the adapter and prepares it at this instance's rate.
    std::unique_ptr<EngineUnderTest> preparedEngine() const
    {
        auto engine = std::get<0> (GetParam()).make();
        engine->prepare (std::get<1> (GetParam()));
        return engine;
    }
};

TEST_P (EngineContract, SilenceGivesSilenceAndNoGainChange)
{
    auto engine = preparedEngine();
    auto p = compressing();
    // With dry at 1 and +12 dB of make-up, any leak would be amplified, yet the output must stay
    // exactly zero.
    p.dryGain = 1.0f;
    p.makeupDb = 12.0f;
    // 4 × 256 + 17 samples makes the last block a short one.
    StereoSignal silence (4 * blockSize + 17, [] (int, int) { return 0.0f; });
    ASSERT_TRUE (silence.processWith (*engine, p));

    for (size_t i = 0; i < silence.left.size(); ++i)
    {
        ASSERT_EQ (silence.left[i], 0.0f) << i;
        ASSERT_EQ (silence.right[i], 0.0f) << i;
        ASSERT_EQ (silence.reduction[i], 0.0f) << i;
        ASSERT_EQ (silence.frames[i].gainDb[0], 0.0) << i;
        ASSERT_EQ (silence.frames[i].gainDb[1], 0.0) << i;
    }
}

TEST_P (EngineContract, NonFiniteParametersTakeTheEnginesFallbacks)
{
    using Field = float Parameters::*;
    const std::pair<const char*, Field> fields[] {
        { "thresholdDb", &Parameters::thresholdDb }, { "slope", &Parameters::slope },           { "kneeDb", &Parameters::kneeDb },
        { "rangeDb", &Parameters::rangeDb },         { "attackMs", &Parameters::attackMs },     { "releaseMs", &Parameters::releaseMs },
        { "holdMs", &Parameters::holdMs },           { "wetGain", &Parameters::wetGain },       { "dryGain", &Parameters::dryGain },
        { "makeupDb", &Parameters::makeupDb },       { "stereoLink", &Parameters::stereoLink },
    };
    const float nonFinite[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity() };
    const auto& fallback = std::get<0> (GetParam()).fallbacks;

    for (const auto& [name, field] : fields)
    {
        auto expectedParams = compressing();
        // The reference run replaces just this field with the adapter's fallback. Each of the
        // three non-finite values must then reproduce it exactly, each on a fresh engine.
        expectedParams.*field = fallback.*field;
        StereoSignal expected (3 * blockSize, sineAtMinus6);
        ASSERT_TRUE (expected.processWith (*preparedEngine(), expectedParams));

        for (float value : nonFinite)
        {
            SCOPED_TRACE (std::string (name) + " = " + std::to_string (value));
            auto params = compressing();
            params.*field = value;
            StereoSignal actual (3 * blockSize, sineAtMinus6);
            ASSERT_TRUE (actual.processWith (*preparedEngine(), params));
            // Vectors compare with float ==, so the results must match exactly.
            EXPECT_EQ (actual.left, expected.left);
            EXPECT_EQ (actual.right, expected.right);
            EXPECT_EQ (actual.reduction, expected.reduction);
        }
    }
}

TEST_P (EngineContract, InvalidArgumentsAreRefusedAndTouchNothing)
{
    struct Case
    {
        const char* name;
        std::function<void (EngineCall&)> spoil;
    };
    const Case cases[] {
        { "negative sample count", [] (EngineCall& c) { c.numSamples = -1; } },
        { "no channel array", [] (EngineCall& c) { c.channels = nullptr; } },
        { "no channels", [] (EngineCall& c) { c.numChannels = 0; } },
        { "three channels", [] (EngineCall& c) { c.numChannels = 3; } },
        { "missing second channel", [] (EngineCall& c) { const_cast<float**> (c.channels)[1] = nullptr; } },
        { "missing first channel", [] (EngineCall& c) { const_cast<float**> (c.channels)[0] = nullptr; } },
        { "three sidechain channels", [] (EngineCall& c) { c.sidechainChannels = 3; } },
        { "missing sidechain channel", [] (EngineCall& c) { const_cast<const float**> (c.sidechain)[1] = nullptr; } },
    };

    const int n = 64;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StereoSignal signal (n, sineAtMinus6);
        const StereoSignal original (n, sineAtMinus6);
        std::vector<float> sidechainLeft (n, 0.9f), sidechainRight (n, 0.9f);
        // The third entry means the three-channel case still points at real data.
        float* channels[3] { signal.left.data(), signal.right.data(), signal.right.data() };
        const float* sidechain[2] { sidechainLeft.data(), sidechainRight.data() };

        EngineCall call;
        call.channels = channels;
        call.numChannels = 2;
        call.numSamples = n;
        call.params = compressing();
        // A wet gain of 0.25 differs from both the default and the compressing value.
        call.params.wetGain = 0.25f; // a refused call must not even retarget a ramp
        call.reduction = signal.reduction.data();
        call.sidechain = sidechain;
        call.sidechainChannels = 2;
        call.frames = signal.frames.data();
        call.frameCapacity = static_cast<size_t> (n);
        c.spoil (call);

        auto engine = preparedEngine();
        EXPECT_FALSE (engine->process (call));
        EXPECT_EQ (signal.left, original.left);
        EXPECT_EQ (signal.right, original.right);
        EXPECT_EQ (signal.reduction, original.reduction);
        // The frames are value-initialised, so wetGain still at 0 shows no frame was written.
        EXPECT_EQ (signal.frames[0].wetGain, 0.0);

        // The engine carries on exactly as a fresh one would.
        StereoSignal afterRefusal (2 * blockSize, sineAtMinus6);
        StereoSignal fresh (2 * blockSize, sineAtMinus6);
        ASSERT_TRUE (afterRefusal.processWith (*engine, compressing()));
        ASSERT_TRUE (fresh.processWith (*preparedEngine(), compressing()));
        EXPECT_EQ (afterRefusal.left, fresh.left);
        EXPECT_EQ (afterRefusal.right, fresh.right);
    }
}

TEST_P (EngineContract, FullScaleInputStaysFinite)
{
    Parameters hardest;
    // These controls ask for up to 120 dB of reduction with zero attack and release, then amplify
    // it with 64x wet and dry plus +12 dB.
    hardest.thresholdDb = -120.0f;
    hardest.slope = 1.0f;
    hardest.kneeDb = 0.0f;
    hardest.rangeDb = 120.0f;
    hardest.attackMs = 0.0f;
    hardest.releaseMs = 0.0f;
    hardest.wetGain = 64.0f;
    hardest.dryGain = 64.0f;
    hardest.makeupDb = 12.0f;

    Parameters boosting = hardest;
    // Threshold 0 paired with the 120 dB range gives the most room for upward gain.
    boosting.thresholdDb = 0.0f; // the most room for upward gain

    // The three shapes are a constant 1; ±1 alternating with the two channels in opposite phase;
    // and 300 samples of silence followed by a step to +1 on the left and -1 on the right.
    const std::function<float (int, int)> shapes[] {
        [] (int, int) { return 1.0f; },
        [] (int channel, int i) { return (i + channel) % 2 == 0 ? 1.0f : -1.0f; },
        [] (int channel, int i) { return i < 300 ? 0.0f : (channel == 0 ? 1.0f : -1.0f); },
    };
    for (const auto& params : { hardest, boosting })
        for (const auto& shape : shapes)
        {
            auto engine = preparedEngine();
            StereoSignal signal (4 * blockSize, shape);
            ASSERT_TRUE (signal.processWith (*engine, params));
            for (size_t i = 0; i < signal.left.size(); ++i)
            {
                ASSERT_TRUE (std::isfinite (signal.left[i])) << i;
                ASSERT_TRUE (std::isfinite (signal.right[i])) << i;
                ASSERT_TRUE (std::isfinite (signal.reduction[i])) << i;
            }
        }
}

// Four adapters at three rates make twelve instances, named like "Vocal_44100Hz".
INSTANTIATE_TEST_SUITE_P (AtEveryRate, EngineContract,
                          ::testing::Combine (::testing::ValuesIn (adapters), ::testing::Values (44100.0, 48000.0, 96000.0)),
                          [] (const auto& testInfo)
                          {
                              return std::string (std::get<0> (testInfo.param).name) + "_" +
                                     std::to_string (static_cast<int> (std::get<1> (testInfo.param))) + "Hz";
                          });

} // namespace
