// The panel's 30 Hz tick: it pulls what the editor shows from the processor
// without ever making the audio thread wait, brings the controls that are
// not attached back in step with their parameters, and repaints.

#include "editor/controls/BandShapes.h"
#include "editor/presets/PresetParameters.h"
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
    repaint();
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
