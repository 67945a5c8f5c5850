/*
 * Expands the 36-value key into six band settings and designs a bank from them through
 * SidechainEQ::prepareBank.
 */
#include "sidechain/EqSnapshot.h"

#include "sidechain/EqBandSelection.h"

namespace varncomp
{

std::array<SidechainEQ::Settings, SidechainEQ::numBands> eqBandSettings (const EqSnapshot& key) noexcept
{
    std::array<SidechainEQ::Settings, SidechainEQ::numBands> settings {};
    for (std::size_t band = 0; band < settings.size(); ++band)
    {
        auto& s = settings[band];
        // Band 2, for example, reads its legacy shape at index 8 and its extended shape at index
        // 26.
        s.shape = shapeForBandChoices (key[eqKeyLegacyShape (band)], key[eqKeyExtendedShape (band)]);
        s.frequencyHz = key[eqKeyFrequency (band)];
        s.gainDb = key[eqKeyGain (band)];
        s.q = key[eqKeyQ (band)];
        // Band 5 reads index 35 here, the last of the 36 values.
        s.slopeDbPerOct = slopeForChoiceValue (key[eqKeySlope (band)]);
    }
    return settings;
}

bool prepareEqBank (double sampleRate, const EqSnapshot& key, SidechainEQ::PreparedBank& bank) noexcept
{
    return SidechainEQ::prepareBank (sampleRate, eqBandSettings (key), bank);
}

} // namespace varncomp
