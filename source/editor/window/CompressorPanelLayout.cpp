// Placement of every control and the two lower panels.

#include "editor/window/CompressorPanel.h"

namespace varncomp
{

// A snapshot of the four values that every layout helper takes, so the panel's geometry depends
// only on its size and the two open flags.
layout::PanelState CompressorPanel::layoutState() const noexcept
{
    return { getWidth(), getHeight(), sidechainOpen, accentOpen };
}

int CompressorPanel::effectiveLowerPanelHeight() const noexcept
{
    return layout::effectiveLowerPanelHeight (layoutState());
}

bool CompressorPanel::sidechainControlsFit() const noexcept
{
    return layout::sidechainControlsFit (layoutState());
}

juce::Rectangle<int> CompressorPanel::controlsBounds() const noexcept
{
    return layout::controlsBounds (layoutState());
}

juce::Rectangle<float> CompressorPanel::mainDisplayBounds() const noexcept
{
    return layout::mainDisplayBounds (layoutState());
}

juce::Rectangle<int> CompressorPanel::sidechainBounds() const noexcept
{
    return layout::sidechainBounds (layoutState());
}

juce::Rectangle<float> CompressorPanel::accentHistoryBounds() const noexcept
{
    return layout::accentHistoryBounds (layoutState());
}

juce::Rectangle<float> CompressorPanel::accentGrooveBounds() const noexcept
{
    return layout::accentGrooveBounds (layoutState());
}

juce::Rectangle<int> CompressorPanel::varnControlBounds (juce::Rectangle<float> frame) noexcept
{
    return layout::varnControlBounds (frame);
}

// Visibility is updated before any bounds are set. Accent bounds are set only when the accent
// controls fit; otherwise the controls keep their old bounds but are hidden. Sidechain bounds are
// set every time, even when those controls are hidden.
void CompressorPanel::resized()
{
    finishGraphDrag();
    updateSidechainControls();
    updateAccentControls();
    layoutHeader();
    layoutMainRotaries();
    if (layout::accentControlsFit (layoutState()))
        layoutAccentControls();
    layoutSidechainControls();
}

void CompressorPanel::layoutHeader()
{
    const auto header = layout::headerLayout (getWidth());
    presetFrame = header.presetFrame;
    styleFrame = header.styleFrame;
    sideChainFrame = header.sideChainFrame;
    accentFrame = header.accentFrame;

    presetSelector.setBounds (header.presetSelector);
    sideChainButton.setBounds (header.sideChainButton);
    accentMemoryButton.setBounds (header.accentMemoryButton);
    saveButton.setBounds (header.saveButton);
    loadButton.setBounds (header.loadButton);
    saturationAmountSlider.setBounds (header.saturationAmountSlider);
    // The text box is reset to a fixed 64 by 18 on each layout.
    saturationAmountSlider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 64, 18);
    saturationButton.setBounds (header.saturationButton);
    styleBox.setBounds (header.styleBox);
    autoGainButton.setBounds (header.autoGainButton);
}

void CompressorPanel::layoutMainRotaries()
{
    const auto cells = layout::rotaryCells (controlsBounds());
    for (std::size_t j = 0; j < numMainControls; ++j)
    {
        mainLabels[j].setBounds (cells[j].caption);
        mainSliders[j].setBounds (cells[j].knob);
        // The text box is as wide as the knob but never wider than 92 pixels.
        mainSliders[j].setTextBoxStyle (juce::Slider::TextBoxBelow, false, std::min (cells[j].knob.getWidth(), 92), 24);
    }
}

void CompressorPanel::layoutAccentControls()
{
    const auto controls = layout::accentControlsLayout (layoutState());
    const auto knobs = accentKnobs();
    for (std::size_t k = 0; k < knobs.size(); ++k)
    {
        knobs[k]->setBounds (controls.knobs[k]);
        knobs[k]->setTextBoxStyle (juce::Slider::TextBoxBelow, false, controls.knobs[k].getWidth(), 22);
    }
    accentHoldButton.setBounds (controls.hold);
    accentForgetButton.setBounds (controls.forget);
    accentBypassButton.setBounds (controls.bypass);
}

void CompressorPanel::layoutSidechainControls()
{
    const auto controls = layout::sidechainControlsLayout (layoutState());
    externalSidechainButton.setBounds (controls.externalButton);
    for (std::size_t k = 0; k < numBands; ++k)
        bandButtons[k].setBounds (controls.bandButtons[k]);
    for (std::size_t i = 0; i < numSidechainLabels; ++i)
        sidechainLabels[i].setBounds (controls.labels[i]);
    for (std::size_t b = 0; b < numBands; ++b)
    {
        bandShapeBoxes[b].setBounds (controls.shapeMenu);
        bandSlopeBoxes[b].setBounds (controls.slopeMenu);
        for (std::size_t i = 0; i < numBandKnobs; ++i)
            bandSliders[b][i].setBounds (controls.knobs[i]);
    }
}

void CompressorPanel::updateSidechainControls()
{
    // The controls show only when the sidechain panel is open and the panel is at least 630 tall.
    const bool shown = sidechainControlsFit();
    externalSidechainButton.setVisible (shown);
    for (auto& button : bandButtons)
        button.setVisible (shown);
    for (auto& label : sidechainLabels)
        label.setVisible (shown);
    for (std::size_t b = 0; b < numBands; ++b)
    {
        // Only selectedBand's controls are visible. If selectedBand is not below numBands, no
        // band's controls are shown.
        const bool bandShown = shown && b == selectedBand;
        bandShapeBoxes[b].setVisible (bandShown);
        bandSlopeBoxes[b].setVisible (bandShown);
        for (auto& knob : bandSliders[b])
            knob.setVisible (bandShown);
    }
}

void CompressorPanel::updateAccentControls()
{
    const bool shown = layout::accentControlsFit (layoutState());
    for (auto* knob : accentKnobs())
        knob->setVisible (shown);
    for (auto* button : accentButtons())
        button->setVisible (shown);
}

void CompressorPanel::setSidechainOpen (bool open)
{
    // The height is taken before the flags change, so that reportLowerPanelChange can compare the
    // old height with the new one.
    const int oldHeight = layout::lowerPanelHeight (sidechainOpen, accentOpen);
    if (open)
    {
        // Opening the sidechain panel closes the accent panel, so at most one of the two is open.
        accentOpen = false;
        accentMemoryButton.setToggleState (false, juce::dontSendNotification);
        sidechainOpen = true;
        sideChainButton.setToggleState (true, juce::dontSendNotification);
    }
    else
    {
        closeSidechainPanel();
    }
    finishLowerPanelChange (oldHeight);
}

void CompressorPanel::setAccentOpen (bool open)
{
    const int oldHeight = layout::lowerPanelHeight (sidechainOpen, accentOpen);
    // Opening the accent panel closes the sidechain panel first. Closing the accent panel leaves
    // the sidechain flag as it was.
    if (open && sidechainOpen)
        closeSidechainPanel();
    accentOpen = open;
    accentMemoryButton.setToggleState (open, juce::dontSendNotification);
    finishLowerPanelChange (oldHeight);
}

void CompressorPanel::closeSidechainPanel()
{
    // The graph's gestures end and the spectrum thread stops with the panel that shows them.
    finishGraphDrag();
    sidechainOpen = false;
    sideChainButton.setToggleState (false, juce::dontSendNotification);
    stopSpectrumWorker();
}

void CompressorPanel::finishLowerPanelChange (int oldHeight)
{
    // Visibility is updated first, then the change is reported, which may resize the window
    // through the callback. resized then runs even when no callback fires or the size stays the
    // same, because the flags alone change the layout.
    updateSidechainControls();
    updateAccentControls();
    reportLowerPanelChange (oldHeight);
    resized();
    repaint();
}

void CompressorPanel::reportLowerPanelChange (int oldHeight)
{
    // Taken from both flags: closing the panel that is not open leaves the
    // open one, and its height, in place.
    const int newHeight = layout::lowerPanelHeight (sidechainOpen, accentOpen);
    // The callback fires only on a real change. For example, closing the accent panel while only
    // the sidechain panel is open keeps 220 both before and after, so nothing is reported.
    if (onLowerPanelChanged != nullptr && oldHeight != newHeight)
        onLowerPanelChanged (oldHeight, newHeight);
}

void CompressorPanel::visibilityChanged()
{
    // A drag on the graph is ended whenever the panel stops showing.
    if (! isShowing())
        finishGraphDrag();
}

} // namespace varncomp
