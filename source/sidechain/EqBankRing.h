#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace varncomp
{

// The 36 equaliser parameter values a bank is built from.
using EqSnapshot = std::array<float, 36>;

// Stand-in for the worker-to-audio hand-over of prepared banks: it carries the
// sample rate and generation the processor publishes, and nothing is handed over.
struct EqBankRing
{
    std::atomic<double> sampleRate { 0.0 };
    std::atomic<std::uint64_t> generation { 0 };
    std::atomic<std::uint64_t> rebuildRequests { 0 };
    EqSnapshot appliedKey {};
    bool applied = false;
    bool lastNonRealtime = false;
};

} // namespace varncomp
