/*
 * Checks EQ::prepareBank, which designs all six bands for one sample rate into a prepared bank.
 * For each accepted rate, every slot must equal what configureSlot gives for that band alone, with
 * valid set and the rate stored. A refused rate, or a single refused band, must leave an earlier
 * bank's flag, rate and slots exactly as they were.
 */
#include "sidechain/SidechainEQ.h"
#include "sidechain/SidechainTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace varncomp;
using namespace varncomp::testing;
using Shape = SidechainShape;

// Band 5 asks for 30 kHz, above the clamp limit at every rate, and band 2 is off. So the per-slot
// comparison also covers clamping and a skipped band.
const std::array<EQ::Settings, EQ::numBands> sixBands {
    band (Shape::lowCut, 40.0, 0.0, 1.0, 18), band (Shape::bell, 250.0, -3.0, 1.2), band (Shape::off, 1000.0),
    band (Shape::notch, 3000.0, 0.0, 6.0),    band (Shape::tiltShelf, 1500.0, 5.0), band (Shape::highCut, 30000.0, 0.0, 1.0, 96),
};

TEST (SidechainBank, DesignsEveryBandForTheRatesItAccepts)
{
    // The accepted range is 1000..768000 Hz, both ends included.
    for (const double rate : { 1000.0, 44100.0, 96000.0, 768000.0 })
    {
        SCOPED_TRACE (::testing::Message() << "rate " << rate);
        EQ::PreparedBank bank;
        ASSERT_TRUE (EQ::prepareBank (rate, sixBands, bank));
        EXPECT_TRUE (bank.valid);
        EXPECT_EQ (bank.sampleRate, rate);
        for (size_t i = 0; i < sixBands.size(); ++i)
        {
            EQ::Slot expected;
            ASSERT_TRUE (EQ::configureSlot (expected, rate, sixBands[i]));
            expectSameSlot (bank.slots[i], expected);
        }
    }
}

TEST (SidechainBank, RefusesWithoutTouchingTheBank)
{
    EQ::PreparedBank before;
    ASSERT_TRUE (EQ::prepareBank (48000.0, sixBands, before));

    auto lastBandRejected = sixBands;
    // Only the last band fails, so any write to bands 0 to 4 before the refusal would show in the
    // comparison below.
    lastBandRejected[5].q = std::numeric_limits<double>::quiet_NaN();

    const struct
    {
        const char* name;
        double rate;
        const std::array<EQ::Settings, EQ::numBands>& settings;
    } cases[] {
        { "rate just below 1000 Hz", 999.9, sixBands },
        { "rate just above 768 kHz", 768000.1, sixBands },
        { "zero rate", 0.0, sixBands },
        { "negative rate", -48000.0, sixBands },
        { "NaN rate", std::numeric_limits<double>::quiet_NaN(), sixBands },
        { "infinite rate", std::numeric_limits<double>::infinity(), sixBands },
        { "last band rejected", 44100.0, lastBandRejected },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto bank = before;
        EXPECT_FALSE (EQ::prepareBank (c.rate, c.settings, bank));
        EXPECT_TRUE (bank.valid);
        EXPECT_EQ (bank.sampleRate, 48000.0);
        for (size_t i = 0; i < bank.slots.size(); ++i)
            expectSameSlot (bank.slots[i], before.slots[i]);
    }
}

} // namespace
