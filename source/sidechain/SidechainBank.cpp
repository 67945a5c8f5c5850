#include "sidechain/BandLimits.h"
#include "sidechain/SidechainEQ.h"

namespace varncomp
{

bool SidechainEQ::prepareBank (double sampleRate, const std::array<Settings, numBands>& settings, PreparedBank& out) noexcept
{
    if (! isUsableSampleRate (sampleRate))
        return false;

    // Built aside so that a rejected band leaves the caller's bank as it was.
    PreparedBank local;
    local.sampleRate = sampleRate;
    for (size_t band = 0; band < settings.size(); ++band)
        if (! configureSlot (local.slots[band], sampleRate, settings[band]))
            return false;

    local.valid = true;
    out = local;
    return true;
}

} // namespace varncomp
