// Hooks whose real work belongs to other parts of the editor (the refresh
// tick, painting); each keeps the panel's contract until that part replaces it.

#include "editor/window/CompressorPanel.h"

#include "editor/look/Palette.h"

namespace varncomp
{

void CompressorPanel::timerCallback()
{
    repaint();
}

void CompressorPanel::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

} // namespace varncomp
