#include "sidechain/OverlappedSections.h"

#include "sidechain/SectionArithmetic.h"

#include <xsimd/xsimd.hpp>

namespace varncomp
{
namespace
{
using namespace section_arithmetic;

constexpr int maxRunningSections = SidechainEQ::numBands * SidechainEQ::maxSections;

// The running sections of a bank in signal order: coefficients and states
// copied into flat arrays, the channels of each side by side.
template <std::size_t channels>
struct SectionChain
{
    SidechainEQ::Section* sections[maxRunningSections] {};
    double b0[maxRunningSections] {}, b1[maxRunningSections] {}, b2[maxRunningSections] {};
    double a1[maxRunningSections] {}, a2[maxRunningSections] {};
    double z1[maxRunningSections][channels] {};
    double z2[maxRunningSections][channels] {};
    // Each section's last output, kept as the float the next section hears.
    // Held in memory on purpose: GCC 12 folds a vectorised double -> float
    // -> double round trip into nothing.
    float carried[maxRunningSections][channels] {};
    int count = 0;
    bool anyBandRunning = false;

    explicit SectionChain (SidechainEQ::Bank& bank) noexcept
    {
        for (auto& slot : bank)
        {
            if (slot.shape == 0)
                continue;
            anyBandRunning = true;
            for (std::size_t s = 0; s < slot.sectionsInUse(); ++s)
            {
                auto& section = slot.sections[s];
                b0[count] = section.b0;
                b1[count] = section.b1;
                b2[count] = section.b2;
                a1[count] = section.a1;
                a2[count] = section.a2;
                for (std::size_t c = 0; c < channels; ++c)
                {
                    z1[count][c] = section.state[2 * c];
                    z2[count][c] = section.state[2 * c + 1];
                }
                sections[count++] = &section;
            }
        }
    }

    void storeStates() const noexcept
    {
        for (int j = 0; j < count; ++j)
            for (std::size_t c = 0; c < channels; ++c)
            {
                sections[j]->state[2 * c] = z1[j][c];
                sections[j]->state[2 * c + 1] = z2[j][c];
            }
    }

    // Section j on input u, per channel; two channels share one register.
    void step (int j, const double* u) noexcept
    {
        if constexpr (channels == 2)
            stepPair (j, u);
        else
            stepEach (j, u);
    }

    void stepPair (int j, const double* u) noexcept
    {
        using Pair = xsimd::batch<double, xsimd::sse2>;
        const auto x = Pair::load_unaligned (u);
        const auto y = Pair (b0[j]) * x + Pair::load_unaligned (z1[j]);
        const auto nextZ1 = Pair (b1[j]) * x - Pair (a1[j]) * y + Pair::load_unaligned (z2[j]);
        const auto nextZ2 = Pair (b2[j]) * x - Pair (a2[j]) * y;
        keptPair (nextZ1).store_unaligned (z1[j]);
        keptPair (nextZ2).store_unaligned (z2[j]);

        const auto finite = xsimd::abs (y) <= Pair (largestDouble);
        const auto limited = xsimd::min (xsimd::max (y, Pair (-largestFloat)), Pair (largestFloat));
        double output[2];
        xsimd::select (finite, limited, Pair (0.0)).store_unaligned (output);
        for (std::size_t c = 0; c < 2; ++c)
            carried[j][c] = static_cast<float> (output[c]);
    }

    template <typename Pair>
    static Pair keptPair (Pair value) noexcept
    {
        const auto size = xsimd::abs (value);
        return xsimd::select (size > Pair (stateFloor) && size <= Pair (largestDouble), value, Pair (0.0));
    }

    void stepEach (int j, const double* u) noexcept
    {
        for (std::size_t c = 0; c < channels; ++c)
        {
            const double y = b0[j] * u[c] + z1[j][c];
            const double nextZ1 = b1[j] * u[c] - a1[j] * y + z2[j][c];
            const double nextZ2 = b2[j] * u[c] - a2[j] * y;
            z1[j][c] = keptState (nextZ1);
            z2[j][c] = keptState (nextZ2);
            carried[j][c] = toFloatSample (y);
        }
    }
};

template <std::size_t channels>
void runChain (SidechainEQ::Bank& bank, float* const* audio, int numSamples) noexcept
{
    SectionChain<channels> chain (bank);
    if (! chain.anyBandRunning)
        return;

    // A running band has at least one section.
    const int last = chain.count - 1;

    // Descending j: section j takes section j - 1's output of the step before.
    for (int t = 0; t < numSamples + last; ++t)
    {
        const int highest = std::min (last, t);
        const int lowest = std::max (1, t - numSamples + 1);
        for (int j = highest; j >= lowest; --j)
        {
            double u[channels];
            for (std::size_t c = 0; c < channels; ++c)
                u[c] = static_cast<double> (chain.carried[j - 1][c]);
            chain.step (j, u);
        }

        if (t < numSamples)
        {
            // The first running band hears a non-finite sample as silence; the
            // later ones only ever hear finite section outputs.
            double u[channels];
            for (std::size_t c = 0; c < channels; ++c)
                u[c] = std::isfinite (audio[c][t]) ? static_cast<double> (audio[c][t]) : 0.0;
            chain.step (0, u);
        }

        if (t >= last)
            for (std::size_t c = 0; c < channels; ++c)
                audio[c][t - last] = chain.carried[last][c];
    }
    chain.storeStates();
}
} // namespace

void runSectionsOverlapped (SidechainEQ::Bank& bank, float* const* channels, int numChannels, int numSamples) noexcept
{
    if (numChannels == 2)
        runChain<2> (bank, channels, numSamples);
    else
        runChain<1> (bank, channels, numSamples);
}

} // namespace varncomp
