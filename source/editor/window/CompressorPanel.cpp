/*
 * Builds and tears down the editor panel and keeps the style menu in step with the "style"
 * parameter. The constructor loads images, claims the history and marker collectors, sets the look
 * and feel and configures every control group. It then clears suppressUsedMarks and only then
 * starts the refresh timer. The destructor undoes this in reverse: it ends any drag, stops the
 * timer and the spectrum worker, detaches the interaction tracker and attachments, releases the
 * claims and clears the look and feel. showStoredStyle copies the parameter to the menu, and
 * handleStyleChange copies a user pick back to it.
 */
#include "editor/window/CompressorPanel.h"

#include "BinaryData.h"
#include "editor/controls/BandControls.h"
#include "editor/controls/ControlProperties.h"
#include "editor/look/Palette.h"
#include "editor/refresh/MarkerDrain.h"
#include "editor/window/TypedValueGuard.h"

#include <algorithm>

namespace varncomp
{

namespace
{
using namespace controlProperty;

// Shown for stored styles that have no menu item.
const juce::String legacyStyleText { "Legacy style hidden" };
const juce::Colour toggleBody { 0xff293b48 };
const juce::Colour autoGainOn { 0xffffd329 };

// A linear search over the five style menu ids.
bool isStyleMenuId (int id) noexcept
{
    return std::find (CompressorPanel::styleMenuIds.begin(), CompressorPanel::styleMenuIds.end(), id) !=
           CompressorPanel::styleMenuIds.end();
}

// Makes the box draw no background or outline of its own and sets its text to ink; the property
// tags it for the code that reads it.
void makeFrameInteriorComboBox (juce::ComboBox& box)
{
    box.getProperties().set (varnFrameInterior, true);
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    box.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    box.setColour (juce::ComboBox::textColourId, ink);
}

// Clicking flips the toggle state. When on, the body takes onColour and the text turns black.
void makeToggle (juce::TextButton& button, const juce::String& tooltip, juce::Colour onColour)
{
    button.setTooltip (tooltip);
    button.setClickingTogglesState (true);
    button.setColour (juce::TextButton::buttonColourId, toggleBody);
    button.setColour (juce::TextButton::buttonOnColourId, onColour);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
}
} // namespace

CompressorPanel::CompressorPanel (juce::AudioProcessorValueTreeState& state, std::atomic<float>& gainReduction,
                                  std::atomic<float>& inputPeak, std::atomic<float>& outputPeak, std::atomic<float>& accentInPeak,
                                  std::atomic<float>& accentOutPeak, HistoryCollector<1024>& history,
                                  accent::VisualMarkerCollector<1024>& markers, DetectorSpectrum& spectrum,
                                  std::function<void (bool)> setBypass, std::function<bool()> isBypassed,
                                  std::function<void()> requestForget, std::function<accent::VisualSnapshot()> readSnapshot)
    : valueTreeState (state), gainReductionDb (gainReduction), inputPeakDb (inputPeak), outputPeakDb (outputPeak),
      accentInPeakDb (accentInPeak), accentOutPeakDb (accentOutPeak), historyCollector (history), markerCollector (markers),
      detectorSpectrum (spectrum), setAccentBypass (std::move (setBypass)), isAccentBypassed (std::move (isBypassed)),
      requestAccentForget (std::move (requestForget)), readAccentSnapshot (std::move (readSnapshot))
{
    // The displayed spectrum starts at silence until real data arrives.
    spectrumDisplayDb.fill (DetectorSpectrum::silenceDb);
    loadImages();
    // The claims are taken before the timer starts, so the first tick already holds them.
    claimCollectors();
    // The look and feel is set before any child is added, so the controls are built under it.
    setLookAndFeel (&steelLookAndFeel);

    configurePresetSelector();
    configureStyleBox();
    configureSaturationControls();
    configurePanelToggles();
    configurePresetButtons();
    addAccentControls();
    addSidechainControls();
    addMainRotaries();

    // Marking stays off while the controls are configured, so values written by attachments during
    // setup do not mark controls as used.
    suppressUsedMarks = false;
    startTimerHz (refreshRateHz);
}

CompressorPanel::~CompressorPanel()
{
    // The drag is ended and the timer stopped before anything is torn down, so no tick runs on
    // half-destroyed members. The spectrum worker is stopped next, while its data is still alive.
    finishGraphDrag();
    stopTimer();
    stopSpectrumWorker();

    // Undoes registerInteractiveControl on the direct children.
    for (auto* child : getChildren())
        child->removeMouseListener (&interactionTracker);

    // Attachments are reset while the controls they bind still exist.
    for (auto& band : bandSliderAttachments)
        for (auto& attachment : band)
            attachment.reset();
    for (auto& attachment : bandSlopeAttachments)
        attachment.reset();
    saturationAmountAttachment.reset();
    saturationAttachment.reset();
    autoGainAttachment.reset();
    externalSidechainAttachment.reset();
    accentHoldAttachment.reset();
    accentBarsAttachment.reset();
    accentSurpriseAttachment.reset();
    accentDepthAttachment.reset();
    accentToleranceAttachment.reset();

    releaseCollectorClaims();

    for (auto& attachment : mainAttachments)
        attachment.reset();

    // A LookAndFeel must not be destroyed while a component still uses it, so the panel lets go of
    // the member one.
    setLookAndFeel (nullptr);
}

void CompressorPanel::claimCollectors()
{
    // The claim skips what was queued before this editor opened: the panel
    // shows only what happens while it is open.
    tryTakeClaim (historyCollector, historyClaim);
    // Reserving first means later appending up to markerListCapacity markers does not reallocate.
    visualMarkers.reserve (markerListCapacity);
    tryTakeClaim (markerCollector, markerClaim);
}

void CompressorPanel::releaseCollectorClaims()
{
    releaseClaim (historyCollector, historyClaim);
    releaseClaim (markerCollector, markerClaim);
}

void CompressorPanel::stopSpectrumWorker()
{
    spectrumWorker.stop();
}

void CompressorPanel::configurePresetSelector()
{
    presetSelector.setName ("Presets");
    makeFrameInteriorComboBox (presetSelector);
    presetSelector.setColour (juce::ComboBox::arrowColourId, ink);
    presetSelector.setTooltip ("Browse your saved presets. Save, load and choose folders from this menu.");
    presetSelector.setTextWhenNothingSelected ("Choose a preset");
    // The preset browser is installed before the box is shown.
    installPresetBrowser();
    addAndMakeVisible (presetSelector);
    registerInteractiveControl (presetSelector);
}

void CompressorPanel::configureStyleBox()
{
    styleBox.setName ("Compressor Style");
    makeFrameInteriorComboBox (styleBox);
    styleBox.setTextWhenNothingSelected (legacyStyleText);
    // Item ids are the style index + 1, so ids 4, 5, 8, 11 and 12 stand for the stored indexes 3,
    // 4, 7, 10 and 11; other indexes have no item.
    styleBox.addItem ("Punch", 4);
    styleBox.addItem ("Upward", 5);
    styleBox.addItem ("Vari-Mu", 8);
    styleBox.addItem ("Vocal", 11);
    styleBox.addItem ("Mastering", 12);
    styleBox.setTooltip ("Choose Punch, Upward, Vari-Mu, Vocal or Mastering");
    styleBox.onChange = [this] { handleStyleChange(); };
    addAndMakeVisible (styleBox);
    registerInteractiveControl (styleBox);

    auto* style = valueTreeState.getParameter ("style");
    // The default normalised value is turned back into an index; a missing parameter gives index
    // 0. The index is stored as a menu id (index + 1).
    const int defaultIndex = style != nullptr ? juce::roundToInt (style->convertFrom0to1 (style->getDefaultValue())) : 0;
    styleBox.getProperties().set (varnDefaultChoiceId, defaultIndex + 1);

    showStoredStyle();
    if (auto* raw = valueTreeState.getRawParameterValue ("style"))
    {
        const int index = juce::roundToInt (raw->load());
        // A stored style that is neither 0 nor the default marks the box as used when the editor
        // opens.
        if (index > 0 && index != defaultIndex)
            styleBox.getProperties().set (varnUsed, true);
    }
}

void CompressorPanel::showStoredStyle()
{
    const auto* raw = valueTreeState.getRawParameterValue ("style");
    // A stored index of 7 gives id 8, "Vari-Mu". A missing parameter gives id 0, which is no menu
    // item and so shows the legacy text.
    const int id = raw != nullptr ? juce::roundToInt (raw->load()) + 1 : 0;
    // Returns if the parameter has not moved since the last sync; see styleIdInStep.
    if (styleIdInStep == id)
        return;
    styleIdInStep = id;
    // Styles without an item are shown as text, not as an empty selection,
    // so that choosing nothing can never write the parameter.
    if (isStyleMenuId (id))
    {
        // No notification is sent, so syncing the menu never calls handleStyleChange and writes
        // the parameter back.
        if (styleBox.getSelectedId() != id)
            styleBox.setSelectedId (id, juce::dontSendNotification);
    }
    else if (styleBox.getSelectedId() != 0 || styleBox.getText() != legacyStyleText)
    {
        styleBox.setText (legacyStyleText, juce::dontSendNotification);
    }
}

void CompressorPanel::handleStyleChange()
{
    if (! suppressUsedMarks)
        markControlUsed (&styleBox);

    const int id = styleBox.getSelectedId();
    // With the legacy text shown the selected id is 0, so nothing is written.
    if (! isStyleMenuId (id))
        return;
    if (auto* style = valueTreeState.getParameter ("style"))
    {
        // The single write is wrapped in one gesture, so the host records one change.
        style->beginChangeGesture();
        // Id 11 becomes index 10, which is then converted to the parameter's 0..1 range.
        style->setValueNotifyingHost (style->convertTo0to1 (static_cast<float> (id - 1)));
        style->endChangeGesture();
    }
}

void CompressorPanel::configureSaturationControls()
{
    makeToggle (saturationButton, "Colour the compressed wet signal using Tessel saturation. Amount controls the strength.", activeYellow);
    saturationButton.setColour (juce::TextButton::textColourOffId, ink);
    saturationButton.onClick = [this] { repaint(); };
    addAndMakeVisible (saturationButton);
    saturationAttachment = std::make_unique<ButtonAttachment> (valueTreeState, "saturation_enabled", saturationButton);

    saturationAmountSlider.setName ("Saturation Amount");
    saturationAmountSlider.setTooltip ("Saturation amount. Zero is clean. Double-click for 25 percent.");
    saturationAmountSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    saturationAmountSlider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 62, 18);
    // A double-click returns the knob to 25 percent.
    saturationAmountSlider.setDoubleClickReturnValue (true, 25.0);
    saturationAmountSlider.setTextValueSuffix (" %");
    saturationAmountSlider.onValueChange = [this]
    {
        if (! suppressUsedMarks)
            markControlUsed (&saturationAmountSlider);
        repaint();
    };
    addAndMakeVisible (saturationAmountSlider);
    // The text box is rebuilt only on a look-and-feel change, which adding a child does not send.
    saturationAmountSlider.sendLookAndFeelChange();
    registerInteractiveControl (saturationAmountSlider);
    saturationAmountAttachment = attachKnob (valueTreeState, "saturation_amount", saturationAmountSlider);

    makeToggle (autoGainButton, "Automatically add gain to the compressed signal", autoGainOn);
    autoGainButton.onClick = [this] { repaint(); };
    addAndMakeVisible (autoGainButton);
    // The circular property is set on both toggles.
    saturationButton.getProperties().set (varnCircular, true);
    autoGainButton.getProperties().set (varnCircular, true);
    autoGainAttachment = std::make_unique<ButtonAttachment> (valueTreeState, "auto_gain", autoGainButton);
}

void CompressorPanel::configurePanelToggles()
{
    externalSidechainAttachment = configureExternalSidechainButton (externalSidechainButton, valueTreeState, controlHost());

    const auto configure = [this] (juce::TextButton& toggle, const juce::String& tooltip)
    {
        toggle.setTooltip (tooltip);
        toggle.setClickingTogglesState (true);
        toggle.getProperties().set (varnFrameInterior, true);
        toggle.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
        toggle.setColour (juce::TextButton::buttonColourId, toggleBody);
        addAndMakeVisible (toggle);
    };
    configure (sideChainButton, "Show or hide the sidechain controls. This does not change processing.");
    configure (accentMemoryButton, "Show or hide Accent Memory. Opening it does not enable Surprise.");
    // The toggle state opens or closes that lower panel.
    sideChainButton.onClick = [this] { setSidechainOpen (sideChainButton.getToggleState()); };
    accentMemoryButton.onClick = [this] { setAccentOpen (accentMemoryButton.getToggleState()); };
}

void CompressorPanel::configurePresetButtons()
{
    saveButton.setName ("Save");
    saveButton.setTooltip ("Save current settings to a user preset file");
    // true asks for a file to save to, and false for one to load.
    saveButton.onClick = [this] { choosePresetFile (true); };
    addAndMakeVisible (saveButton);

    loadButton.setName ("Load");
    loadButton.setTooltip ("Load a saved compressor preset file");
    loadButton.onClick = [this] { choosePresetFile (false); };
    addAndMakeVisible (loadButton);
}

void CompressorPanel::loadImages()
{
    // The image cache shares the decoded images between editors open at the same time.
    wordmarkImage = juce::ImageCache::getFromMemory (BinaryData::QuennetWordmark_png, BinaryData::QuennetWordmark_pngSize);
    emblemImage = juce::ImageCache::getFromMemory (BinaryData::VarnEmblem_png, BinaryData::VarnEmblem_pngSize);
    borderImage = juce::ImageCache::getFromMemory (BinaryData::VarnBorder_png, BinaryData::VarnBorder_pngSize);
    textureImage = juce::ImageCache::getFromMemory (BinaryData::BlueGreyTexture_png, BinaryData::BlueGreyTexture_pngSize);
}

void CompressorPanel::registerInteractiveControl (juce::Component& control)
{
    // true also routes events from the control's nested children, such as a slider's text box, to
    // the tracker.
    control.addMouseListener (&interactionTracker, true);
}

} // namespace varncomp
