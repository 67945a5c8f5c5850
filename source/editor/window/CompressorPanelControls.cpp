// The panel's knobs, band and accent controls: added, named and bound here
// so the layout can place them.

#include "editor/window/CompressorPanel.h"

#include "editor/window/TypedValueGuard.h"

namespace varncomp
{

namespace
{
// Entries in names and mainParameterIds are paired by index: knob j gets the caption names[j] and
// is bound to mainParameterIds[j]. Reordering one array without the other binds a knob to the
// wrong parameter.
const std::array<const char*, CompressorPanel::numMainControls> names { "THRESHOLD", "RATIO", "KNEE", "RANGE", "ATTACK", "RELEASE",
                                                                        "HOLD",      "WET",   "DRY",  "INPUT", "OUTPUT", "LINK" };
const std::array<const char*, CompressorPanel::numMainControls> mainParameterIds { "threshold_db",  "ratio",          "knee_db",
                                                                                   "range_db",      "attack_ms",      "release_ms",
                                                                                   "hold_ms",       "wet_db",         "dry_db",
                                                                                   "input_gain_db", "output_gain_db", "stereo_link" };
// The order here matches the second index of bandSliders. Each suffix is used twice: in the
// parameter id and in the knob's name.
const std::array<const char*, CompressorPanel::numBandKnobs> bandParameterSuffixes { "freq", "gain", "q" };
const std::array<const char*, CompressorPanel::numSidechainLabels> sidechainLabelTexts { "SHAPE", "FREQUENCY", "GAIN", "Q", "dB/oct" };
// Items are added in this order with ids 1 to 8, so the order of entries in each slope box follows
// this array.
const std::array<const char*, 8> slopeTexts { "6", "12", "18", "24", "36", "48", "72", "96" };

// Bands are counted from 1 in ids, so band 0 with suffix "freq" gives "sc_1_freq".
juce::String bandParameterId (std::size_t band, const char* suffix)
{
    return "sc_" + juce::String (band + 1) + "_" + suffix;
}
} // namespace

void CompressorPanel::addMainRotaries()
{
    for (std::size_t j = 0; j < numMainControls; ++j)
    {
        auto& knob = mainSliders[j];
        // The component name for index 11 differs from its visible caption "LINK". Every other
        // knob uses the caption as its name too.
        knob.setName (j == 11 ? juce::String ("Stereo Link") : juce::String (names[j]));
        addAndMakeVisible (knob);
        registerInteractiveControl (knob);
        mainLabels[j].setText (names[j], juce::dontSendNotification);
        addAndMakeVisible (mainLabels[j]);
        // attachKnob also replaces the knob's text parser with the reader from typedTextReader.
        mainAttachments[j] = attachKnob (valueTreeState, mainParameterIds[j], knob);
    }
}

void CompressorPanel::addAccentControls()
{
    const std::array<const char*, 4> knobNames { "Accent Memory Bars", "Accent Surprise", "Accent Depth", "Accent Tolerance" };
    const std::array<const char*, 4> knobIds { "accent_memory_bars", "accent_surprise", "accent_depth", "accent_tolerance" };
    // These point at the attachment members, so the loop can store each new attachment in its own
    // member. Their order must match knobNames, knobIds and the order that accentKnobs returns.
    const std::array<std::unique_ptr<SliderAttachment>*, 4> attachments { &accentBarsAttachment, &accentSurpriseAttachment,
                                                                          &accentDepthAttachment, &accentToleranceAttachment };
    const auto knobs = accentKnobs();
    for (std::size_t k = 0; k < knobs.size(); ++k)
    {
        knobs[k]->setName (knobNames[k]);
        // The knob is added hidden. Only updateAccentControls shows it, and only while the accent
        // panel is open and tall enough.
        addChildComponent (*knobs[k]);
        registerInteractiveControl (*knobs[k]);
        *attachments[k] = attachKnob (valueTreeState, knobIds[k], *knobs[k]);
    }

    accentHoldButton.setName ("Accent Hold");
    accentForgetButton.setName ("Accent Forget");
    accentBypassButton.setName ("Accent Bypass");
    // The three buttons are added hidden, and only the hold button is bound to a parameter here.
    for (auto* button : accentButtons())
        addChildComponent (*button);
    accentHoldAttachment = std::make_unique<ButtonAttachment> (valueTreeState, "accent_hold", accentHoldButton);
    // This runs once so the hidden children match the current flags and height.
    updateAccentControls();
}

void CompressorPanel::addSidechainControls()
{
    // Each band gets its own number button, shape box, slope box and knobs, all added hidden.
    // updateSidechainControls later shows just the selected band's set.
    for (std::size_t b = 0; b < numBands; ++b)
    {
        const juce::String number (b + 1);
        bandButtons[b].setButtonText (number);
        addChildComponent (bandButtons[b]);

        bandShapeBoxes[b].setName ("Band " + number + " shape");
        addChildComponent (bandShapeBoxes[b]);
        registerInteractiveControl (bandShapeBoxes[b]);

        auto& slope = bandSlopeBoxes[b];
        slope.setName ("Band " + number + " cut slope");
        for (std::size_t i = 0; i < slopeTexts.size(); ++i)
            slope.addItem (slopeTexts[i], static_cast<int> (i) + 1);
        addChildComponent (slope);
        registerInteractiveControl (slope);
        // The items are added before the attachment is made, so the box already holds every choice
        // when the attachment sets its selection.
        bandSlopeAttachments[b] = std::make_unique<ComboBoxAttachment> (valueTreeState, bandParameterId (b, "slope"), slope);

        for (std::size_t i = 0; i < numBandKnobs; ++i)
        {
            auto& knob = bandSliders[b][i];
            knob.setName ("Band " + number + " " + bandParameterSuffixes[i]);
            addChildComponent (knob);
            registerInteractiveControl (knob);
            // For example, band 1 with suffix "gain" binds to "sc_2_gain".
            bandSliderAttachments[b][i] = attachKnob (valueTreeState, bandParameterId (b, bandParameterSuffixes[i]), knob);
        }
    }

    for (std::size_t i = 0; i < numSidechainLabels; ++i)
    {
        sidechainLabels[i].setText (sidechainLabelTexts[i], juce::dontSendNotification);
        addChildComponent (sidechainLabels[i]);
    }
    updateSidechainControls();
}

std::array<juce::Slider*, 4> CompressorPanel::accentKnobs() noexcept
{
    return { &accentBarsSlider, &accentSurpriseSlider, &accentDepthSlider, &accentToleranceSlider };
}

std::array<juce::Button*, 3> CompressorPanel::accentButtons() noexcept
{
    return { &accentHoldButton, &accentForgetButton, &accentBypassButton };
}

// Marks the component and each ancestor below this panel with the "varnUsed" property and repaints
// each one, then repaints the panel itself. A null pointer does nothing. A component outside the
// panel is walked up to the top of its own hierarchy.
void CompressorPanel::markControlUsed (juce::Component* component)
{
    if (component == nullptr)
        return;
    for (auto* c = component; c != nullptr && c != this; c = c->getParentComponent())
    {
        c->getProperties().set ("varnUsed", true);
        c->repaint();
    }
    repaint();
}

} // namespace varncomp
