/*
 * Checks engine call arguments and decides where the detector listens; a default DetectorRouting,
 * with accepted false, is the refusal. Both signatures want one or two main channels whose
 * pointers are present. Signature A also needs at least one sample and, when frames are passed,
 * room for every sample, while signature B takes zero samples as accepted with nothing to do.
 */
#include "engines/EngineCallChecks.h"

namespace varncomp
{
namespace
{
bool mainChannelsPresent (float* const* channels, int numChannels) noexcept
{
    // For mono only the first pointer is read, so a one-entry array is enough.
    return channels[0] != nullptr && (numChannels == 1 || channels[1] != nullptr);
}
} // namespace

DetectorRouting checkSignatureA (float* const* channels, int numChannels, int numSamples, const float* const* sidechain,
                                 const MixFrame* frames, unsigned long frameCapacity, int sidechainChannels) noexcept
{
    const DetectorRouting refused {};

    if (numSamples <= 0 || channels == nullptr || (numChannels != 1 && numChannels != 2))
        return refused;
    if (! mainChannelsPresent (channels, numChannels))
        return refused;
    if (frames != nullptr && frameCapacity < static_cast<unsigned long> (numSamples))
        return refused;

    // A count of 0 means the same count as the main, for example 2 for a stereo main.
    const int scChannels = sidechainChannels == 0 ? numChannels : sidechainChannels;

    if (scChannels == numChannels)
    {
        if (sidechain == nullptr)
            return { true, false, false, numChannels };
        if (sidechain[0] == nullptr || (numChannels == 2 && sidechain[1] == nullptr))
            return refused;
        return { true, false, true, numChannels };
    }

    // A mono main may listen to a stereo sidechain; nothing else mixes counts.
    if (scChannels == 2 && numChannels == 1 && sidechain != nullptr && sidechain[0] != nullptr && sidechain[1] != nullptr)
        return { true, false, true, 2 };

    return refused;
}

DetectorRouting checkSignatureB (float* const* channels, int numChannels, int numSamples, const float* const* sidechain,
                                 int sidechainChannels) noexcept
{
    const DetectorRouting refused {};

    if (numSamples < 0 || channels == nullptr || (numChannels != 1 && numChannels != 2))
        return refused;
    // Zero samples is accepted before the channel pointers are checked, so their entries are never
    // read.
    if (numSamples == 0)
        return { true, true, false, 0 };
    if (! mainChannelsPresent (channels, numChannels))
        return refused;

    if (sidechain != nullptr && sidechainChannels > 0)
    {
        if (sidechainChannels > 2 || sidechain[0] == nullptr || (sidechainChannels == 2 && sidechain[1] == nullptr))
            return refused;
        return { true, false, true, sidechainChannels };
    }

    return { true, false, false, numChannels };
}

} // namespace varncomp
