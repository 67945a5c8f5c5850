#pragma once

#include <juce_graphics/juce_graphics.h>

namespace varncomp
{

struct MainDisplayLayout;

// The number under a peak meter: "-inf" at or below -60 dB (and for values
// that are not numbers), otherwise one decimal with "+" above 0 dB.
juce::String meterReadoutText (float levelDb);

// The meter column: its heading, the dB scale and the IN and OUT meters.
void paintMeterColumn (juce::Graphics& g, const MainDisplayLayout& layout, float inputPeakDb, float outputPeakDb);

} // namespace varncomp
