#pragma once

#include <cstdint>

namespace varncomp
{

// Moves value one step towards target; lands on target exactly when the last
// step is taken, so a finished ramp carries no rounding drift.
inline void advanceLinearRamp (double& value, double target, double step, std::uint64_t& remaining) noexcept
{
    if (remaining == 0)
        return;

    value += step;
    if (--remaining == 0)
        value = target;
}

// A control that glides linearly over a fixed number of samples. Retargeted
// once per block, advanced once per sample before its value is used. Audio
// thread only.
struct LinearRamp
{
    double current = 0.0;
    double target = 0.0;
    double step = 0.0;
    std::uint64_t remaining = 0; // samples left; 0 = at rest
    bool initialised = false;

    // The first value after construction or a reset applies at once; later
    // changes start a new ramp from wherever the running one has got to.
    void retarget (double value, std::uint64_t length) noexcept
    {
        if (! initialised)
        {
            current = target = value;
            step = 0.0;
            remaining = 0;
            initialised = true;
            return;
        }

        if (value == target)
            return;

        target = value;
        remaining = length;
        step = (value - current) / static_cast<double> (length);
    }

    double advance() noexcept
    {
        advanceLinearRamp (current, target, step, remaining);
        return current;
    }
};

// Moves ramps on by `samples` steps whose values nobody reads (an engine in
// EngineOutput::stateOnly); the same steps as advance(), so no drift. A ramp
// at rest stays as it is, so only moving ones take steps.
template <typename... Ramps>
void advanceRamps (int samples, Ramps&... ramps) noexcept
{
    const auto advanceRamp = [samples] (LinearRamp& ramp)
    {
        for (int i = 0; i < samples && ramp.remaining > 0; ++i)
            ramp.advance();
    };
    (advanceRamp (ramps), ...);
}

} // namespace varncomp
