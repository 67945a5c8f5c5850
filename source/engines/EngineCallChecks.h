#pragma once

#include "engines/EngineParameters.h"

namespace varncomp
{

// Where an accepted engine call's detector listens.
struct DetectorRouting
{
    bool accepted = false;
    bool nothingToDo = false;  // signature B with zero samples: accepted, no work
    bool useSidechain = false; // false: the (sanitised) main channels
    int detectorChannels = 0;  // 1 or 2
};

// Argument checks of the seven signature-A engines (Clean, Opto, Smooth, Punch,
// Bus, Mastering, Pumping). A refused call must change nothing.
DetectorRouting checkSignatureA (float* const* channels, int numChannels, int numSamples, const float* const* sidechain,
                                 const MixFrame* frames, unsigned long frameCapacity, int sidechainChannels) noexcept;

// Argument checks of the signature-B engines (Vocal, Vari-Mu, Upward).
DetectorRouting checkSignatureB (float* const* channels, int numChannels, int numSamples, const float* const* sidechain,
                                 int sidechainChannels) noexcept;

} // namespace varncomp
