#pragma once

#include <cmath>

namespace varncomp
{

// Whether a preset may use a style value: within 1e-4 of a style index that
// exists and is not one of the two styles that can no longer be chosen
// ("Ve-Va (Unavailable)" 6, "Classic (Unavailable)" 8). "RXL (Unavailable)"
// still runs, so presets keep it.
inline bool isPresetStyleAvailable (float style)
{
    const auto nearest = std::round (static_cast<double> (style));
    if (! (std::abs (static_cast<double> (style) - nearest) <= 1.0e-4))
        return false;
    return nearest >= 0.0 && nearest <= 13.0 && nearest != 6.0 && nearest != 8.0;
}

} // namespace varncomp
