#pragma once

#include <cstdint>

namespace varncomp
{

// Stand-in: collects no history.
template <int capacity>
class HistoryCollector
{
public:
    void resetProducer (double) noexcept {}
    void accumulate (const float (&)[4], float, float, float, float) noexcept {}
};

// Stand-in: publishes no detector samples.
class DetectorSpectrum
{
public:
    void setSampleRate (double) noexcept {}
    void push (const float* const*, int, int) noexcept {}
};

} // namespace varncomp
