#pragma once

namespace varncomp
{

// A control that moves to a new value in a straight line over a fixed number
// of samples. The first value after construction or clear() is taken at once,
// so a freshly prepared engine starts at its controls rather than ramping from
// zero. The engines differ in the width of the sample count, hence the
// template argument.
template <typename Count>
struct CountedRamp
{
    double current = 0.0;
    double target = 0.0;
    double step = 0.0;
    Count remaining = 0;
    bool initialised = false;

    // Once per block. An unchanged value leaves a running ramp alone; a new one
    // starts from wherever the value is now. NaN on either side counts as new.
    void retarget (double value, Count length) noexcept
    {
        if (!initialised)
        {
            current = target = value;
            step = 0.0;
            remaining = 0;
            initialised = true;
            return;
        }

        if (!(value == target))
        {
            target = value;
            remaining = length;
            step = (value - current) / static_cast<double> (length);
        }
    }

    // Once per sample, before the value is used; lands exactly on the target.
    double advance() noexcept
    {
        if (remaining > 0)
        {
            current += step;
            --remaining;
            if (remaining == 0)
                current = target;
        }
        return current;
    }

    void clear() noexcept
    {
        current = target = step = 0.0;
        remaining = 0;
        initialised = false;
    }
};

} // namespace varncomp
