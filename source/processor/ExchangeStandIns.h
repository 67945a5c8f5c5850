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
};

// Stand-in: publishes no detector samples.
class DetectorSpectrum
{
public:
    void setSampleRate (double) noexcept {}
    void push (const float* const*, int, int) noexcept {}
};

} // namespace varncomp
