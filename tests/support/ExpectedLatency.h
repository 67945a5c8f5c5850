#pragma once

#include "engines/SaturationTestSignals.h"

#include <cmath>

namespace varntest
{

// The accent look-ahead: a 1.5 ms envelope ramp plus a 10 ms detector window,
// each rounded to whole samples (552 at 48 kHz, 507 at 44.1 kHz).
inline int accentLookahead (double sampleRate)
{
    return static_cast<int> (std::llround (0.0015 * sampleRate) + std::llround (0.010 * sampleRate));
}

// What the plug-in reports: the look-ahead plus the saturation stage's
// oversampler delay (61 samples at every rate; its working is beside
// oversamplerLatency).
inline int expectedLatency (double sampleRate)
{
    return accentLookahead (sampleRate) + varncomp::test::oversamplerLatency;
}

} // namespace varntest
