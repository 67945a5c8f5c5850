#include "sidechain/SidechainEQ.h"
#include "sidechain/SidechainTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

namespace
{
using namespace varncomp;
using namespace varncomp::testing;
using Shape = SidechainShape;

constexpr double pi = std::numbers::pi;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double atDc = 0.0;
constexpr double atNyquist = 1.0e12; // evaluated at half the rate

// 10 log10 2: the half-power point.
constexpr double halfPowerDb = -3.010299956639812;

// Digital Butterworth of order n designed by the bilinear transform with the
// cutoff prewarped: |H|^2 = 1 / (1 + r^(2n)) with r = tan(pi f / fs) / tan(pi fc / fs)
// for a low-pass and its inverse for a high-pass. (Without warping, one octave
// into the stopband, this is the familiar 10 log10(1 + 4^n): 6.99, 12.30,
// 18.13, 24.10, 36.12, 48.16, 72.25 and 96.33 dB for n = 1, 2, 3, 4, 6, 8, 12, 16.)
double butterworthDb (Shape cut, int order, double cutoffHz, double hz, double rate)
{
    const double ratio = std::tan (pi * hz / rate) / std::tan (pi * cutoffHz / rate);
    const double r = cut == Shape::highCut ? ratio : 1.0 / ratio;
    return -10.0 * std::log10 (1.0 + std::pow (r, 2.0 * order));
}

TEST (SidechainResponse, ButterworthCutsFollowTheirMagnitudeFormula)
{
    constexpr int slopes[] { 6, 12, 18, 24, 36, 48, 72, 96 };
    constexpr double cutoff = 1000.0;

    for (const double rate : commonRates)
        for (const auto cut : { Shape::lowCut, Shape::highCut })
            for (const int slope : slopes)
            {
                SCOPED_TRACE (::testing::Message() << "rate " << rate << ", shape " << static_cast<int> (cut) << ", slope " << slope);
                const int order = slope / 6;
                // Q 1/sqrt 2 makes the 12 dB cut a second-order Butterworth.
                const auto bank = bankOf (rate, { band (cut, cutoff, 0.0, butterworthQ, slope) });
                const double octaveIntoStop = cut == Shape::highCut ? 2.0 * cutoff : 0.5 * cutoff;
                const double decadeIntoPass = cut == Shape::highCut ? 0.1 * cutoff : 10.0 * cutoff;

                // Rounding only: the designs are exact bilinear Butterworth responses.
                EXPECT_NEAR (responseDb (bank, cutoff), halfPowerDb, 1.0e-7);
                EXPECT_NEAR (responseDb (bank, octaveIntoStop), butterworthDb (cut, order, cutoff, octaveIntoStop, rate), 1.0e-7);
                EXPECT_NEAR (responseDb (bank, decadeIntoPass), butterworthDb (cut, order, cutoff, decadeIntoPass, rate), 1.0e-7);
            }
}

struct LandmarkCase
{
    const char* name;
    EQ::Settings settings;
    double hz;
    double expectedDb;
    double tolerance = 1.0e-7; // rounding only, unless the row says otherwise
};

TEST (SidechainResponse, SingleSectionLandmarks)
{
    // Cookbook identities: a bell reads A^2 at w0; a shelf reads A^2 at its far
    // end, A at its corner and 1 at its near end; a notch has zeros on the unit
    // circle at w0 and unity at DC; the band pass peaks at 0 dB at w0 with zeros
    // at DC and Nyquist; a cut of 12 dB per octave reads Q at w0.
    const LandmarkCase cases[] {
        { "bell +12 dB at its centre", band (Shape::bell, 1000.0, 12.0), 1000.0, 12.0 },
        { "narrow bell -24 dB at its centre", band (Shape::bell, 3000.0, -24.0, 10.0), 3000.0, -24.0 },
        { "broad bell +24 dB at its centre", band (Shape::bell, 200.0, 24.0, 0.1), 200.0, 24.0 },
        { "high bell -6 dB at its centre", band (Shape::bell, 15000.0, -6.0, 2.0), 15000.0, -6.0 },
        // Analogue prototype at 1/100 of w0: 10 log10((1 + (0.01 A/Q)^2) / (1 + (0.01/(A Q))^2)) = 0.003 dB.
        { "bell +12 dB two decades below", band (Shape::bell, 1000.0, 12.0), 10.0, 0.0, 0.01 },
        { "low shelf +9 dB at DC", band (Shape::lowShelf, 500.0, 9.0), atDc, 9.0 },
        { "low shelf +9 dB at its corner", band (Shape::lowShelf, 500.0, 9.0), 500.0, 4.5 },
        { "low shelf +9 dB at Nyquist", band (Shape::lowShelf, 500.0, 9.0), atNyquist, 0.0 },
        { "high shelf -15 dB at Nyquist", band (Shape::highShelf, 2000.0, -15.0, 1.5), atNyquist, -15.0 },
        { "high shelf -15 dB at its corner", band (Shape::highShelf, 2000.0, -15.0, 1.5), 2000.0, -7.5 },
        { "high shelf -15 dB at DC", band (Shape::highShelf, 2000.0, -15.0, 1.5), atDc, 0.0 },
        { "notch at its centre reaches the floor", band (Shape::notch, 1000.0, 0.0, 2.0), 1000.0, -240.0 },
        { "notch at DC", band (Shape::notch, 1000.0, 0.0, 2.0), atDc, 0.0 },
        { "band pass at its centre", band (Shape::bandPass, 1000.0, 0.0, 4.0), 1000.0, 0.0 },
        { "band pass at DC reaches the floor", band (Shape::bandPass, 1000.0, 0.0, 4.0), atDc, -240.0 },
        { "12 dB high cut with Q 2 at its cutoff: 20 log10 2", band (Shape::highCut, 1000.0, 0.0, 2.0), 1000.0, 6.020599913279624 },
        { "12 dB low cut with Q 0.5 at its cutoff: 20 log10 0.5", band (Shape::lowCut, 1000.0, 0.0, 0.5), 1000.0, -6.020599913279624 },
        // Tilt shelf: shelves of -g/2 and +g/2 meet at the pivot, each at a quarter of g.
        { "tilt shelf +12 dB at DC", band (Shape::tiltShelf, 1000.0, 12.0), atDc, -6.0 },
        { "tilt shelf +12 dB at its pivot", band (Shape::tiltShelf, 1000.0, 12.0), 1000.0, 0.0 },
        { "tilt shelf +12 dB at Nyquist", band (Shape::tiltShelf, 1000.0, 12.0), atNyquist, 6.0 },
        // Flat tilt: four shelves of g/4 after a lowering of g/2.
        { "flat tilt +12 dB at DC", band (Shape::flatTilt, 1000.0, 12.0), atDc, -6.0 },
        { "flat tilt +12 dB at Nyquist", band (Shape::flatTilt, 1000.0, 12.0), atNyquist, 6.0 },
        { "flat tilt -20 dB at DC", band (Shape::flatTilt, 300.0, -20.0), atDc, 10.0 },
        { "flat tilt -20 dB at Nyquist", band (Shape::flatTilt, 300.0, -20.0), atNyquist, -10.0 },
    };

    for (const double rate : commonRates)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (::testing::Message() << c.name << " at " << rate << " Hz");
            EXPECT_NEAR (responseDb (bankOf (rate, { c.settings }), c.hz), c.expectedDb, c.tolerance);
        }
}

std::vector<double> logSweep (double fromHz, double toHz, int points)
{
    std::vector<double> hz;
    for (int i = 0; i < points; ++i)
        hz.push_back (fromHz * std::pow (toHz / fromHz, i / (points - 1.0)));
    return hz;
}

// The analogue prototypes of the cookbook biquads, normalised to w0 = 1 rad/s,
// with A = 10^(gain / 40). The bilinear transform prewarped at w0 maps the
// digital frequency f onto s = j tan(pi f / fs) / tan(pi f0 / fs).
double prototypeDb (Shape shape, double gainDb, double q, double f0, double hz, double rate)
{
    using C = std::complex<double>;
    const C s { 0.0, std::tan (pi * hz / rate) / std::tan (pi * f0 / rate) };
    const double A = std::pow (10.0, gainDb / 40.0);
    const double rootA = std::sqrt (A);
    const C resonant = s * s + s / q + 1.0;
    C h = 1.0;
    switch (shape)
    {
        case Shape::bell:
            h = (s * s + s * (A / q) + 1.0) / (s * s + s / (A * q) + 1.0);
            break;
        case Shape::lowShelf:
            h = A * (s * s + s * (rootA / q) + A) / (A * s * s + s * (rootA / q) + 1.0);
            break;
        case Shape::highShelf:
            h = A * (A * s * s + s * (rootA / q) + 1.0) / (s * s + s * (rootA / q) + A);
            break;
        case Shape::lowCut:
            h = s * s / resonant;
            break;
        case Shape::highCut:
            h = 1.0 / resonant;
            break;
        case Shape::notch:
            h = (s * s + 1.0) / resonant;
            break;
        case Shape::bandPass:
            h = (s / q) / resonant;
            break;
        case Shape::allPass:
            h = (s * s - s / q + 1.0) / resonant;
            break;
        case Shape::off:
        case Shape::tiltShelf:
        case Shape::flatTilt:
            break;
    }
    return 20.0 * std::log10 (std::abs (h));
}

struct PrototypeCase
{
    const char* name;
    EQ::Settings settings;
};

TEST (SidechainResponse, CookbookSectionsFollowTheirAnaloguePrototypes)
{
    const PrototypeCase cases[] {
        { "bell +9 dB, Q 2", band (Shape::bell, 1000.0, 9.0, 2.0) },
        { "bell -20 dB, Q 0.3", band (Shape::bell, 150.0, -20.0, 0.3) },
        { "low shelf +12 dB", band (Shape::lowShelf, 400.0, 12.0) },
        { "low shelf -18 dB, Q 3", band (Shape::lowShelf, 2000.0, -18.0, 3.0) },
        { "high shelf +6 dB, Q 0.2", band (Shape::highShelf, 5000.0, 6.0, 0.2) },
        { "high shelf -24 dB", band (Shape::highShelf, 800.0, -24.0) },
        { "low cut, Q 4", band (Shape::lowCut, 300.0, 0.0, 4.0) },
        { "high cut, Q 0.4", band (Shape::highCut, 7000.0, 0.0, 0.4) },
        { "notch, Q 0.8", band (Shape::notch, 1200.0, 0.0, 0.8) },
        { "band pass, Q 5", band (Shape::bandPass, 2500.0, 0.0, 5.0) },
        { "all pass, Q 1", band (Shape::allPass, 600.0, 0.0, 1.0) },
    };

    for (const double rate : commonRates)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (::testing::Message() << c.name << " at " << rate << " Hz");
            const auto bank = bankOf (rate, { c.settings });
            const auto& s = c.settings;
            for (const double hz : logSweep (5.0, 0.49 * rate, 50))
                EXPECT_NEAR (responseDb (bank, hz), prototypeDb (s.shape, s.gainDb, s.q, s.frequencyHz, hz, rate), 1.0e-8) // rounding
                    << "at " << hz << " Hz";
        }
}

TEST (SidechainResponse, TiltsAreTheirShelvesTogether)
{
    // Tilt shelf: a low shelf of -g/2 and a high shelf of +g/2 at the pivot.
    // Flat tilt: high shelves of g/4 at f x 2^(i - 1.5), i = 0..3, lowered by g/2.
    // Every shelf with Q 1/sqrt 2.
    constexpr double gain = 10.0;
    constexpr double pivot = 1500.0;
    for (const double rate : commonRates)
    {
        SCOPED_TRACE (::testing::Message() << "rate " << rate);
        const auto tilt = bankOf (rate, { band (Shape::tiltShelf, pivot, gain) });
        const auto flat = bankOf (rate, { band (Shape::flatTilt, pivot, gain) });
        for (const double hz : logSweep (5.0, 0.49 * rate, 50))
        {
            const double tiltDb = prototypeDb (Shape::lowShelf, -gain / 2.0, butterworthQ, pivot, hz, rate) +
                                  prototypeDb (Shape::highShelf, gain / 2.0, butterworthQ, pivot, hz, rate);
            double flatDb = -gain / 2.0;
            for (int i = 0; i < 4; ++i)
                flatDb += prototypeDb (Shape::highShelf, gain / 4.0, butterworthQ, pivot * std::pow (2.0, i - 1.5), hz, rate);

            EXPECT_NEAR (responseDb (tilt, hz), tiltDb, 1.0e-8) << "tilt shelf at " << hz << " Hz"; // rounding
            EXPECT_NEAR (responseDb (flat, hz), flatDb, 1.0e-8) << "flat tilt at " << hz << " Hz";
        }
    }
}

TEST (SidechainResponse, AllPassAndNeutralShapesAreFlat)
{
    const struct
    {
        const char* name;
        EQ::Settings settings;
    } cases[] {
        { "all pass, Q 0.1", band (Shape::allPass, 100.0, 0.0, 0.1) }, { "all pass, Q 10", band (Shape::allPass, 5000.0, 0.0, 10.0) },
        { "bell at 0 dB", band (Shape::bell, 1000.0, 0.0, 3.0) },      { "tilt shelf at 0 dB", band (Shape::tiltShelf, 1000.0, 0.0) },
        { "flat tilt at 0 dB", band (Shape::flatTilt, 1000.0, 0.0) },
    };

    for (const double rate : commonRates)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (::testing::Message() << c.name << " at " << rate << " Hz");
            const auto bank = bankOf (rate, { c.settings });
            for (const double hz : logSweep (1.0, 0.5 * rate, 60))
                EXPECT_NEAR (responseDb (bank, hz), 0.0, 1.0e-9) << "at " << hz << " Hz"; // rounding only
        }
}

TEST (SidechainResponse, EllipticCutKeepsItsRippleAndStopband)
{
    // The prototype promises 0.1 dB ripple up to 1 rad/s and at least 160 dB
    // attenuation from 1.234 rad/s; the bilinear transform maps rad/s onto
    // tan(pi f / fs) / tan(pi fc / fs) for the high cut and its inverse for the low cut.
    constexpr double rippleDb = 0.1;
    constexpr double stopbandDb = -160.0;
    constexpr double stopbandEdge = 1.234;

    for (const double rate : commonRates)
        for (const auto cut : { Shape::lowCut, Shape::highCut })
            for (const double cutoff : { 100.0, 1000.0, 10000.0 })
            {
                SCOPED_TRACE (::testing::Message() << "rate " << rate << ", shape " << static_cast<int> (cut) << ", cutoff " << cutoff);
                const auto bank = bankOf (rate, { band (cut, cutoff, 0.0, butterworthQ, 0) });

                // Each section's passband-end gain is set exactly; only the first one lowers it (by 0.1 dB).
                EXPECT_NEAR (responseDb (bank, cut == Shape::highCut ? atDc : atNyquist), -rippleDb, 1.0e-9);

                for (const double hz : logSweep (1.0, 0.5 * rate, 400))
                {
                    const double ratio = std::tan (pi * hz / rate) / std::tan (pi * cutoff / rate);
                    const double prototypeFrequency = cut == Shape::highCut ? ratio : 1.0 / ratio;
                    const double db = responseDb (bank, hz);
                    if (prototypeFrequency <= 1.0)
                    {
                        EXPECT_LE (db, 1.0e-9) << "at " << hz << " Hz";
                        EXPECT_GE (db, -rippleDb - 1.0e-9) << "at " << hz << " Hz";
                    }
                    else if (prototypeFrequency >= stopbandEdge)
                    {
                        // 0.01 dB for the table's 16 digits and rounding deep in the stopband.
                        EXPECT_LE (db, stopbandDb + 0.01) << "at " << hz << " Hz";
                    }
                }
            }
}

TEST (SidechainResponse, EvaluationEdges)
{
    const auto allOff = bankOf (48000.0, {});
    for (const double hz : { 0.0, 20.0, 1000.0, 20000.0, 24000.0 })
        EXPECT_EQ (responseDb (allOff, hz), 0.0) << "at " << hz << " Hz";

    const auto shelf = bankOf (48000.0, { band (Shape::highShelf, 3000.0, 10.0), band (Shape::lowShelf, 200.0, -5.0) });
    EXPECT_EQ (responseDb (shelf, 1.0e9), responseDb (shelf, 24000.0));
    EXPECT_EQ (responseDb (shelf, -500.0), responseDb (shelf, 0.0));

    double untouched = 123.0;
    EXPECT_FALSE (EQ::magnitudeDb (shelf, nan, untouched));
    EXPECT_FALSE (EQ::magnitudeDb (shelf, std::numeric_limits<double>::infinity(), untouched));
    EXPECT_FALSE (EQ::magnitudeDb (EQ::PreparedBank {}, 1000.0, untouched));

    auto broken = shelf;
    broken.slots[0].sections[0].b0 = std::numeric_limits<double>::infinity();
    EXPECT_FALSE (EQ::magnitudeDb (broken, 1000.0, untouched));
    EXPECT_EQ (untouched, 123.0);
}

// Runs a bank's sections as plain transposed direct form II biquads in double
// (y = b0 u + z1; z1 = b1 u - a1 y + z2; z2 = b2 u - a2 y), every band in order.
class CascadeRunner
{
public:
    explicit CascadeRunner (const EQ::PreparedBank& bank)
    {
        for (const auto& slot : bank.slots)
            if (slot.shape != 0)
                for (int i = 0; i <= slot.extraSections; ++i)
                    sections.push_back (slot.sections[static_cast<size_t> (i)]);
    }

    double process (double x)
    {
        for (auto& s : sections)
        {
            const double y = s.b0 * x + s.state[0];
            s.state[0] = s.b1 * x - s.a1 * y + s.state[1];
            s.state[1] = s.b2 * x - s.a2 * y;
            x = y;
        }
        return x;
    }

private:
    std::vector<EQ::Section> sections;
};

// Steady-state gain of the cascade for a unit sine. The tone sits on a bin of a
// window of rate / 10 samples (frequencies in whole 10 Hz), so one DFT bin over
// whole cycles reads its amplitude exactly; one second of run-in lets every
// transient decay (the slowest pole here decays by e^-30 or more).
double measuredGainDb (const EQ::PreparedBank& bank, double hz)
{
    CascadeRunner cascade (bank);
    const double rate = bank.sampleRate;
    const double w = 2.0 * pi * hz / rate;
    const auto settle = static_cast<int> (rate);
    const auto window = static_cast<int> (rate / 10.0);

    std::complex<double> bin {};
    for (int n = 0; n < settle + window; ++n)
    {
        const double y = cascade.process (std::sin (w * n));
        if (n >= settle)
            bin += y * std::polar (1.0, -w * n);
    }
    return 20.0 * std::log10 (2.0 * std::abs (bin) / window);
}

struct MeasuredCase
{
    const char* name;
    std::vector<EQ::Settings> bands;
    double hz;
};

TEST (SidechainResponse, AgreesWithTheMeasuredResponseOfTheCascade)
{
    const MeasuredCase cases[] {
        { "bell beside its centre", { band (Shape::bell, 1000.0, 9.0, 3.0) }, 1130.0 },
        { "low shelf above its corner", { band (Shape::lowShelf, 300.0, -12.0, 2.0) }, 520.0 },
        { "high shelf below its corner", { band (Shape::highShelf, 6000.0, 18.0) }, 4100.0 },
        { "6 dB low cut below its cutoff", { band (Shape::lowCut, 800.0, 0.0, 1.0, 6) }, 330.0 },
        { "18 dB high cut past its cutoff", { band (Shape::highCut, 2000.0, 0.0, 1.0, 18) }, 3170.0 },
        { "96 dB low cut near its cutoff", { band (Shape::lowCut, 1000.0, 0.0, 1.0, 96) }, 910.0 },
        { "12 dB resonant high cut", { band (Shape::highCut, 1500.0, 0.0, 6.0, 12) }, 1470.0 },
        { "elliptic high cut in its ripple", { band (Shape::highCut, 1000.0, 0.0, 1.0, 0) }, 990.0 },
        { "elliptic low cut in its transition", { band (Shape::lowCut, 1000.0, 0.0, 1.0, 0) }, 920.0 },
        { "notch beside its centre", { band (Shape::notch, 2000.0, 0.0, 5.0) }, 2010.0 },
        { "band pass above its centre", { band (Shape::bandPass, 700.0, 0.0, 2.0) }, 1250.0 },
        { "all pass at its centre", { band (Shape::allPass, 500.0, 0.0, 4.0) }, 500.0 },
        { "tilt shelf below its pivot", { band (Shape::tiltShelf, 2500.0, 10.0) }, 1200.0 },
        { "flat tilt above its centre", { band (Shape::flatTilt, 800.0, -16.0) }, 2300.0 },
        { "six bands together",
          { band (Shape::lowCut, 80.0, 0.0, 1.0, 24), band (Shape::bell, 400.0, -6.0, 1.5), band (Shape::notch, 3000.0, 0.0, 8.0),
            band (Shape::highShelf, 5000.0, 4.0), band (Shape::flatTilt, 1000.0, 6.0), band (Shape::highCut, 12000.0, 0.0, 1.0, 48) },
          2890.0 },
    };

    for (const double rate : commonRates)
        for (const auto& c : cases)
        {
            SCOPED_TRACE (::testing::Message() << c.name << " at " << rate << " Hz");
            const auto bank = bankOf (rate, c.bands);
            const double expected = responseDb (bank, c.hz);
            ASSERT_GT (expected, -100.0); // deeper values would need a longer run-in
            // 1e-6 dB: what remains of the transients after a second, and rounding.
            EXPECT_NEAR (measuredGainDb (bank, c.hz), expected, 1.0e-6);
        }
}

} // namespace
