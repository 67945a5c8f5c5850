#include "editor/controls/BandEnablement.h"

namespace varncomp
{

BandEnablement bandEnablement (int shapeId, int slopeId)
{
    switch (shapeId)
    {
        case 2: // Bell
        case 5: // Low Shelf
        case 6: // High Shelf
            return { .frequency = true, .gain = true, .q = true };
        case 3: // Low Cut
        case 4: // High Cut
            return { .frequency = true, .q = slopeId == adjustableQSlopeId, .slope = true };
        case 7: // Notch
        case 8: // Band Pass
        case 9: // All Pass
            return { .frequency = true, .q = true };
        case 10: // Tilt Shelf
        case 11: // Flat Tilt
            return { .frequency = true, .gain = true };
        default: // nothing selected, or Off
            return {};
    }
}

} // namespace varncomp
