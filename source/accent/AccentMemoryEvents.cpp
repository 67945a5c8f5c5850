// The accent memory's events: scheduling a treated hit and the envelope they
// add up to.

#include "accent/AccentMemory.h"

#include <algorithm>
#include <cmath>

namespace varncomp::accent
{
namespace
{
constexpr double sixteenthOfQuarter = 0.25;

std::int64_t endOf (const AccentMemory::AccentEvent& event, std::int64_t rampSamples) noexcept
{
    return event.startSample + rampSamples + event.holdSamples + event.releaseSamples;
}

// A trapezoid: ramp up to the amount, hold it, release linearly so that the
// last sample is 0.
float valueOf (const AccentMemory::AccentEvent& event, std::int64_t n, std::int64_t rampSamples) noexcept
{
    const std::int64_t d = n - event.startSample;
    if (d < 0)
        return 0.0f;
    if (d < rampSamples)
        return static_cast<float> (d + 1) * event.amount / static_cast<float> (rampSamples);
    if (d < rampSamples + event.holdSamples)
        return event.amount;
    const auto intoRelease = static_cast<float> (d - rampSamples - event.holdSamples + 1);
    return event.amount * (1.0f - intoRelease / static_cast<float> (event.releaseSamples));
}
} // namespace

void AccentMemory::scheduleEvent (std::int64_t onsetSample, double msPerQuarter, float amount) noexcept
{
    const double lengthMs = std::max (std::min (msPerQuarter * sixteenthOfQuarter, maxEnvelopeMs), minEnvelopeMs);
    const std::int64_t length = std::max<std::int64_t> (rampSamples + 2, std::llround (lengthMs * sampleRate / 1000.0));
    std::int64_t release = std::llround (static_cast<double> (length) * releaseShare);
    if (release < 2)
        release = 1;

    AccentEvent event;
    // The ramp ends where the delayed audio reaches the onset.
    event.startSample = onsetSample + delaySamples - rampSamples;
    event.amount = amount;
    event.holdSamples = std::max<std::int64_t> (0, length - rampSamples - release);
    event.releaseSamples = release;

    if (eventCount < maxEvents)
    {
        events[eventCount++] = event;
        return;
    }

    // Full: the event that ends first gives way, but only to one that ends later.
    auto* first =
        std::min_element (events, events + eventCount,
                          [this] (const AccentEvent& a, const AccentEvent& b) { return endOf (a, rampSamples) < endOf (b, rampSamples); });
    if (endOf (*first, rampSamples) < endOf (event, rampSamples))
        *first = event;
}

float AccentMemory::envelopeAt (std::int64_t n) noexcept
{
    float value = 0.0f;
    int e = 0;
    while (e < eventCount)
    {
        if (n >= endOf (events[e], rampSamples))
        {
            events[e] = events[--eventCount];
            continue;
        }
        value = std::max (value, valueOf (events[e], n, rampSamples));
        ++e;
    }
    return value;
}

} // namespace varncomp::accent
