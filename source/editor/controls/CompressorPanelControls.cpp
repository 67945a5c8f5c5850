// The panel's knobs, band and accent controls: set up, marked and enabled
// by the controls layer, in the order the panel's constructor needs.

#include "editor/window/CompressorPanel.h"

#include "editor/controls/AccentControls.h"
#include "editor/controls/BandControls.h"
#include "editor/controls/BandShapes.h"
#include "editor/controls/MainKnobs.h"
#include "editor/controls/UsedMarking.h"

namespace varncomp
{

// The mark lambda captures this, so a host must not outlive the panel.
ControlHost CompressorPanel::controlHost()
{
    return { *this, interactionTracker, suppressUsedMarks, [this] (juce::Component* touched) { markControlUsed (touched); } };
}

void CompressorPanel::addMainRotaries()
{
    const auto host = controlHost();
    // Attachments are stored by index, so mainSliders, mainLabels and mainAttachments must share
    // one order.
    for (std::size_t j = 0; j < numMainControls; ++j)
        mainAttachments[j] = configureMainKnob (j, mainSliders[j], mainLabels[j], valueTreeState, host);
}

void CompressorPanel::addAccentControls()
{
    const auto host = controlHost();
    const AccentKnobs knobs { accentBarsSlider, accentSurpriseSlider, accentDepthSlider, accentToleranceSlider };
    auto attachments = configureAccentKnobs (knobs, valueTreeState, host);
    // Indices follow the order configureAccentKnobs returns: bars, surprise, depth, tolerance.
    accentBarsAttachment = std::move (attachments[0]);
    accentSurpriseAttachment = std::move (attachments[1]);
    accentDepthAttachment = std::move (attachments[2]);
    accentToleranceAttachment = std::move (attachments[3]);

    // Empty processor callbacks leave Forget clearing only the shown markers and Bypass only
    // repainting.
    accentHoldAttachment = configureAccentButtons ({ accentHoldButton, accentForgetButton, accentBypassButton }, valueTreeState, host,
                                                   { setAccentBypass, isAccentBypassed, requestAccentForget }, visualMarkers);
    updateAccentControls();
}

void CompressorPanel::addSidechainControls()
{
    const auto host = controlHost();
    // Both hooks capture this; the menus call them on each change.
    const BandMenuHooks hooks { [this] (std::size_t band) { finishGraphDragOnBand (band); }, [this] { updateSidechainControls(); } };
    for (std::size_t b = 0; b < numBands; ++b)
    {
        configureBandButton (b, bandButtons[b], host, [this] (std::size_t band) { selectSidechainBand (band); });
        configureShapeMenu (b, bandShapeBoxes[b], valueTreeState, host, hooks);
        bandSlopeAttachments[b] = configureSlopeMenu (b, bandSlopeBoxes[b], valueTreeState, host, hooks);
        for (std::size_t i = 0; i < numBandKnobs; ++i)
            bandSliderAttachments[b][i] = configureBandKnob (b, i, bandSliders[b][i], valueTreeState, host);
    }
    for (std::size_t i = 0; i < numSidechainLabels; ++i)
        configureSidechainLabel (i, sidechainLabels[i], *this);
    // Every band was added hidden, so selecting band 0 last lights its button and lays out its
    // controls.
    selectSidechainBand (0);
}

std::array<juce::Slider*, 4> CompressorPanel::accentKnobs() noexcept
{
    return { &accentBarsSlider, &accentSurpriseSlider, &accentDepthSlider, &accentToleranceSlider };
}

std::array<juce::Button*, 3> CompressorPanel::accentButtons() noexcept
{
    return { &accentHoldButton, &accentForgetButton, &accentBypassButton };
}

void CompressorPanel::markControlUsed (juce::Component* component)
{
    varncomp::markControlUsed (component, *this, { mainSliders, mainLabels });
}

void CompressorPanel::clearAllUsedStates()
{
    varncomp::clearAllUsedStates (*this, { &accentBarsSlider, &accentSurpriseSlider, &accentDepthSlider, &accentToleranceSlider },
                                  mainLabels);
}

int CompressorPanel::currentBandShape (std::size_t band) const
{
    return varncomp::currentBandShape (valueTreeState, band);
}

void CompressorPanel::selectSidechainBand (std::size_t band)
{
    // Clamped so that a request beyond the last band selects the last band.
    selectedBand = clampedBandIndex (band);
    showSelectedBand (bandButtons, selectedBand);
    updateSidechainControls();
    // Lays the panel out again for the new band before repainting.
    resized();
    repaint();
}

void CompressorPanel::finishGraphDragOnBand (std::size_t band)
{
    // Only a drag armed on the band whose shape changed is finished; drags on other bands carry
    // on.
    if (graphDrag.armed && graphDrag.band == band)
        finishGraphDrag();
}

} // namespace varncomp
