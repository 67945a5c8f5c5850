/*
 * Checks two routines on float rows. Each swap path this CPU can run must exchange exactly the run
 * of floats it is handed. The ring delay must hold back every row by the ring's size, however the
 * samples are split into chunks. The ring test passes each call's returned position into the next
 * call, so the calls depend on their order.
 */
#include "engines/RingRuns.h"
#include "engines/RowSwapPaths.h"
#include "support/InstructionSetPaths.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using SwapFloats = void (*) (float*, float*, int) noexcept;

TEST (RingRuns, EverySwapPathTradesExactlyTheRunsItIsGiven)
{
    for (const auto& path : varntest::pathsThisCpuRuns<SwapFloats> (varncomp::swapFloatsSse2, varncomp::swapFloatsAvx2))
        for (const int count : { 0, 1, 3, 7, 8, 9, 17, 256 })
            for (const int offset : { 0, 1, 3 })
            {
                SCOPED_TRACE (testing::Message() << path.name << ", " << count << " floats from " << offset);
                std::vector<float> a (300), b (300);
                for (size_t i = 0; i < a.size(); ++i)
                {
                    a[i] = static_cast<float> (i);
                    // b holds -i - 0.5, which never equals a's value i, so any slot traded by
                    // mistake, or missed, shows.
                    b[i] = -static_cast<float> (i) - 0.5f;
                }
                path.run (a.data() + offset, b.data() + offset, count);
                for (int i = 0; i < 300; ++i)
                {
                    // Only slots offset to offset + count - 1 may change. For example, 9 floats
                    // from 3 trade slots 3 to 11, and the slots after them show whether the path
                    // writes past its run.
                    const bool traded = i >= offset && i < offset + count;
                    ASSERT_EQ (a[static_cast<size_t> (i)], traded ? -static_cast<float> (i) - 0.5f : static_cast<float> (i))
                        << "slot " << i;
                    ASSERT_EQ (b[static_cast<size_t> (i)], traded ? static_cast<float> (i) : -static_cast<float> (i) - 0.5f)
                        << "slot " << i;
                }
            }
}

// A ring of 5 slots delays by 5 samples, however the samples arrive.
TEST (RingRuns, RowsComeOutDelayedByTheRingWhateverTheChunks)
{
    constexpr int size = 5;
    for (const int chunk : { 1, 3, 5, 7, 16 })
    {
        SCOPED_TRACE (chunk);
        std::vector<float> ringA (size), ringB (size);
        float* ringRows[] { ringA.data(), ringB.data() };
        std::vector<float> outA, outB;
        int position = 0;
        for (int start = 0; start < 40; start += chunk)
        {
            std::vector<float> a, b;
            for (int n = start; n < start + chunk; ++n)
            {
                a.push_back (static_cast<float> (n + 1));
                b.push_back (static_cast<float> (-n - 1));
            }
            float* rows[] { a.data(), b.data() };
            // The returned position is the ring's index for the next call, and feeding it back
            // lets chunk edges fall anywhere.
            position = varncomp::delayRowsThroughRing (rows, ringRows, 2, chunk, size, position);
            ASSERT_GE (position, 0);
            ASSERT_LT (position, size);
            outA.insert (outA.end(), a.begin(), a.end());
            outB.insert (outB.end(), b.begin(), b.end());
        }
        for (size_t n = 0; n < outA.size(); ++n)
        {
            // Input sample n holds n + 1, so output n must be input n - 5, which holds n - 4. For
            // example, sample 7 expects 3, and the first 5 samples are the ring's zeros.
            const float expected = n < size ? 0.0f : static_cast<float> (n - size + 1);
            ASSERT_EQ (outA[n], expected) << "sample " << n;
            ASSERT_EQ (outB[n], -expected) << "sample " << n;
        }
    }
}

} // namespace
