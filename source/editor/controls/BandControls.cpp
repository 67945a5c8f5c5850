/*
 * Builds the sidechain EQ's per-band controls: selector buttons, shape and slope menus, three
 * knobs per band, captions and the External SC switch. Every control is added to the panel hidden;
 * menus and knobs are also registered with the host's tracker. updateBandControls later shows a
 * band and enables its knobs from bandEnablement. The shape menu stands for two parameters, so it
 * writes them by hand through writeBandShapeChoice, while the slope menu and knobs use ordinary
 * attachments. Menu item i of each text table gets id i + 1.
 */
#include "editor/controls/BandControls.h"

#include "editor/controls/BandEnablement.h"
#include "editor/controls/BandShapes.h"
#include "editor/controls/ControlProperties.h"
#include "editor/controls/ParameterStart.h"
#include "editor/controls/ValueTexts.h"
#include "editor/look/Palette.h"

#include <algorithm>
#include <array>

namespace varncomp
{

namespace
{
// Index i is shape menu id i + 1, and lastShapeId sizes the array to one text for each id 1..11.
constexpr std::array<const char*, lastShapeId> shapeItems {
    "Off", "Bell", "Low Cut", "High Cut", "Low Shelf", "High Shelf", "Notch", "Band Pass", "All Pass", "Tilt Shelf", "Flat Tilt",
};

// Slope texts in dB per octave; id 2, the "12" entry, is adjustableQSlopeId.
constexpr std::array slopeItems { "6", "12", "18", "24", "36", "48", "72", "96" };

// Indexed by knob: 0 frequency, 1 gain, 2 Q. The suffix names both the slider and its parameter,
// so band 0 knob 0 is sc_1_freq.
constexpr std::array<const char*, bandKnobCount> bandParameterSuffixes { "freq", "gain", "q" };
constexpr std::array<const char*, bandKnobCount> bandKnobUnits { " Hz", " dB", "" };

constexpr std::array<const char*, sidechainLabelCount> sidechainLabelTexts { "SHAPE", "FREQUENCY", "GAIN", "Q", "dB/oct" };

juce::String bandNumber (std::size_t band)
{
    // Bands are 0-based in code and 1-based in names and ids, so band 0 shows as "1".
    return juce::String (static_cast<int> (band) + 1);
}

void addItems (juce::ComboBox& menu, std::span<const char* const> texts)
{
    // Ids start at 1 because a JUCE ComboBox reserves id 0 for no selection.
    for (std::size_t i = 0; i < texts.size(); ++i)
        menu.addItem (texts[i], static_cast<int> (i) + 1);
}
} // namespace

std::unique_ptr<ButtonAttachment> configureExternalSidechainButton (juce::TextButton& button, juce::AudioProcessorValueTreeState& tree,
                                                                    const ControlHost& host)
{
    button.setButtonText ("External SC");
    button.setName ("External SC");
    button.setTooltip ("Use the external sidechain input. Route a source in your host.");
    button.setClickingTogglesState (true);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff293b48));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffffd329));
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    // The switch's state goes only through its attachment; the click just repaints the panel.
    button.onClick = [&panel = host.panel] { panel.repaint(); };
    host.panel.addChildComponent (button);
    // Without the parameter the switch still toggles but stores nothing, and a null attachment is
    // returned.
    if (tree.getParameter ("sidechain_external") == nullptr)
        return {};
    return std::make_unique<ButtonAttachment> (tree, "sidechain_external", button);
}

void configureBandButton (std::size_t band, juce::TextButton& button, const ControlHost& host, std::function<void (std::size_t)> selectBand)
{
    button.setButtonText (bandNumber (band));
    button.setName (bandNumber (band));
    // Not toggling on click leaves the lit state to showSelectedBand alone.
    button.setClickingTogglesState (false);
    button.setTooltip ("Select sidechain EQ band " + bandNumber (band));
    // An empty selectBand makes the click do nothing.
    button.onClick = [band, selectBand = std::move (selectBand)]
    {
        if (selectBand != nullptr)
            selectBand (band);
    };
    host.panel.addChildComponent (button);
}

void configureShapeMenu (std::size_t band, juce::ComboBox& menu, juce::AudioProcessorValueTreeState& tree, const ControlHost& host,
                         BandMenuHooks hooks)
{
    menu.setName ("Band " + bandNumber (band) + " shape");
    addItems (menu, shapeItems);
    menu.setTooltip ("An extended shape overrides the legacy shape until Off, Bell or Low Cut is selected.");
    // host and hooks are copied into the lambda, while menu and tree are captured by reference and
    // must outlive it.
    menu.onChange = [band, &menu, &tree, host, hooks]
    {
        host.markUnlessSuppressed (menu);
        // The drag is ended before the shape parameters change, and the sidechain controls are
        // updated only after the write, so they see the new shape.
        if (hooks.finishGraphDragOnBand != nullptr)
            hooks.finishGraphDragOnBand (band);
        writeBandShapeChoice (tree, band, menu.getSelectedId());
        if (hooks.updateSidechainControls != nullptr)
            hooks.updateSidechainControls();
        host.panel.repaint();
    };
    host.addTracked (menu, false);
    // Shows the stored shape without calling onChange, so setup neither writes parameters nor
    // marks the menu as used.
    menu.setSelectedId (currentBandShape (tree, band), juce::dontSendNotification);
}

std::unique_ptr<ComboBoxAttachment> configureSlopeMenu (std::size_t band, juce::ComboBox& menu, juce::AudioProcessorValueTreeState& tree,
                                                        const ControlHost& host, BandMenuHooks hooks)
{
    menu.setName ("Band " + bandNumber (band) + " cut slope");
    menu.setTooltip ("Cut slope in dB per octave. Q is adjustable at 12 dB/oct.");
    addItems (menu, slopeItems);
    menu.onChange = [&menu, host, hooks]
    {
        host.markUnlessSuppressed (menu);
        if (hooks.updateSidechainControls != nullptr)
            hooks.updateSidechainControls();
        host.panel.repaint();
    };
    host.addTracked (menu, false);

    const auto id = bandParameterId (band, "slope");
    const auto* slope = tree.getParameter (id);
    // A missing slope parameter leaves the menu filled but unattached, and null is returned.
    if (slope == nullptr)
        return {};
    // 12 dB/oct: a cut band nobody has touched is not drawn as used.
    setDefaultChoiceId (menu, defaultChoiceMenuId (*slope));
    auto attachment = std::make_unique<ComboBoxAttachment> (tree, id, menu);
    showParameterChoice (menu, *slope);
    return attachment;
}

std::unique_ptr<SliderAttachment> configureBandKnob (std::size_t band, std::size_t knob, juce::Slider& slider,
                                                     juce::AudioProcessorValueTreeState& tree, const ControlHost& host)
{
    makeRotaryWithTextBox (slider, 90, 22);
    slider.setName ("Band " + bandNumber (band) + " " + bandParameterSuffixes[knob]);
    slider.setTextValueSuffix (bandKnobUnits[knob]);
    slider.onValueChange = host.markingHandler (slider);
    host.addTracked (slider, false);
    // JUCE 7.0.5 builds the text box when the look and feel changes; rebuild
    // it with the panel's look now that the knob sits on the panel.
    slider.sendLookAndFeelChange();
    // The lambda captures knob by value, so each slider formats its own quantity.
    return attachWithValueText (tree, bandParameterId (band, bandParameterSuffixes[knob]), slider,
                                [knob] (double value) { return bandKnobValueText (knob, value); });
}

void configureSidechainLabel (std::size_t index, juce::Label& label, juce::Component& panel)
{
    label.setText (sidechainLabelTexts[index], juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, muted);
    label.setFont (juce::Font (10.0f, juce::Font::bold));
    label.setJustificationType (juce::Justification::centred);
    panel.addChildComponent (label);
}

void updateBandControls (const BandControls& band, bool visible)
{
    // Enablement comes from the menus' selected ids, so it follows what the menus show.
    const auto enabled = bandEnablement (band.shapeMenu.getSelectedId(), band.slopeMenu.getSelectedId());
    const std::array knobEnabled { enabled.frequency, enabled.gain, enabled.q };

    band.shapeMenu.setVisible (visible);
    band.slopeMenu.setVisible (visible);
    // Example: Low Cut at 24 dB/oct enables frequency and slope but not Q; at 12 dB/oct Q is
    // enabled too.
    band.slopeMenu.setEnabled (enabled.slope);
    for (std::size_t i = 0; i < bandKnobCount; ++i)
    {
        band.knobs[i].setVisible (visible);
        band.knobs[i].setEnabled (knobEnabled[i]);
    }
}

std::size_t clampedBandIndex (std::size_t band)
{
    // Example: with 6 bands, a request for 9 selects index 5.
    return std::min (band, sidechainBandCount - 1);
}

void showSelectedBand (std::span<juce::TextButton> buttons, std::size_t selected)
{
    // Every button is set, so the one lit before goes dark. A selected index past the end lights
    // none.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i].setToggleState (i == selected, juce::dontSendNotification);
}

} // namespace varncomp
