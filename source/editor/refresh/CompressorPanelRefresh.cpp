// The panel's 30 Hz tick: it pulls what the editor shows from the processor
// without ever making the audio thread wait, brings the controls that are
// not attached back in step with their parameters, and repaints.

#include "editor/controls/BandShapes.h"
#include "editor/presets/PresetParameters.h"
#include "editor/refresh/ControlStates.h"
#include "editor/refresh/HistoryDrain.h"
#include "editor/refresh/MarkerDrain.h"
#include "editor/refresh/PresetBaseline.h"
#include "editor/window/CompressorPanel.h"

namespace varncomp
{

static_assert (CompressorPanel::numPresetParameters == PresetCodec::presetValueCount);

void CompressorPanel::timerCallback()
{
    refreshAccentState();
    showStoredStyle();
    refreshPresetMark();
    refreshGraphDrag();
    refreshBandShapeMenus();
    refreshSpectrum();
    drainMarkers (markerCollector, markerClaim, visualMarkers);
    // A refused history claim leaves the history view on its message; the
    // claim is asked for again next tick.
    drainHistory (historyCollector, historyClaim, accentHistory);
    repaintAfterTick();
}

// The live displays (meters, history, curve, accent views, spectrum and
// response) change with every tick and are repainted at every tick. Outside
// them a tick can only change what the controls' states decide (the halos,
// frames, captions and lit knobs); when none of them changed, those pixels
// are already as a repaint would draw them and are left alone, which spares
// most of the window's painting at every tick.
void CompressorPanel::repaintAfterTick()
{
    collectControlStates (*this, controlStatesNow);
    // The preset frame glows after a load or save; the band halos follow the selected band.
    controlStatesNow.push_back (presetName.isNotEmpty() ? 1 : 0);
    controlStatesNow.push_back (static_cast<int> (selectedBand));
    if (controlStatesNow != controlStatesAtLastTick)
    {
        std::swap (controlStatesNow, controlStatesAtLastTick);
        repaint();
        return;
    }
    // Each display is repainted from a little left of it to the window's
    // right edge, with a margin around it for its anti-aliased edges. JUCE's
    // renderer draws an anti-aliased shape or text that crosses a clip's edge
    // a shade differently in the column at that edge, so an area ends only at
    // the window's own right edge and begins where only the panels' flat
    // backgrounds and textures lie, which keeps the lower panels' controls,
    // left of their displays, out of it.
    const auto repaintAround = [this] (juce::Rectangle<float> area)
    {
        const auto around = area.getSmallestIntegerContainer().expanded (2);
        repaint (around.withRight (getWidth()));
    };
    repaintAround (mainDisplayBounds());
    if (accentOpen)
    {
        repaintAround (accentHistoryBounds());
        repaintAround (accentGrooveBounds());
    }
    if (sidechainOpen)
        repaintAround (sidechainGraphBounds());
}

void CompressorPanel::refreshAccentState()
{
    if (readAccentSnapshot != nullptr)
        accentSnapshot = readAccentSnapshot();
    if (isAccentBypassed != nullptr)
        accentBypassButton.setToggleState (isAccentBypassed(), juce::dontSendNotification);
}

void CompressorPanel::refreshPresetMark()
{
    if (! presetBaselineValid || ! presetValuesDiffer (currentPresetValues (valueTreeState), presetBaseline))
        return;
    // The mark stays until the next load or save, even when the value returns.
    presetBaselineValid = false;
    presetDisplayText = changedPresetText (presetName);
    presetSelector.setSelectedId (0, juce::dontSendNotification);
    presetSelector.setText (presetDisplayText, juce::dontSendNotification);
}

void CompressorPanel::refreshGraphDrag()
{
    if (graphDrag.armed && (! isShowing() || currentBandShape (graphDrag.band) != graphDrag.shapeId))
        finishGraphDrag();
}

void CompressorPanel::refreshBandShapeMenus()
{
    for (std::size_t band = 0; band < numBands; ++band)
    {
        if (valueTreeState.getParameter (bandParameterId (band, "shape")) == nullptr ||
            valueTreeState.getParameter (bandParameterId (band, "shape_ext")) == nullptr)
            continue;
        const int id = currentBandShape (band);
        if (bandShapeIdsInStep[band] == id)
            continue;
        bandShapeIdsInStep[band] = id;
        if (bandShapeBoxes[band].getSelectedId() == id)
            continue;
        bandShapeBoxes[band].setSelectedId (id, juce::dontSendNotification);
        updateSidechainControls();
    }
}

void CompressorPanel::refreshSpectrum()
{
    if (! sidechainOpen)
        return;
    // A refused start (another editor analyses) is tried again next tick;
    // the bins that editor publishes are shown meanwhile.
    if (! spectrumWorker.isRunning())
        spectrumWorker.start (valueTreeState.processor.getSampleRate());
    detectorSpectrum.copySpectrum (spectrumDisplayDb);
}

} // namespace varncomp
