/*
 * Sets up the accent panel's four knobs and three buttons. configureAccentKnobs walks the sliders
 * from inOrder and the entries of accentKnobSetups by the same index, so entry k of each must
 * describe the same control. It names, tracks and styles each knob, sets its double-click value,
 * and returns one attachment per knob with its value text. configureAccentButtons styles the
 * buttons and attaches only Hold to a parameter. It wires Forget and Bypass to the processor
 * callbacks, any of which may be empty.
 */
#include "editor/controls/AccentControls.h"

#include "editor/controls/ValueTexts.h"
#include "editor/look/Palette.h"

namespace varncomp
{

namespace
{
// One knob's fixed set-up: its captions, its parameter id, the value a double-click returns to,
// and how its value is shown as text.
struct AccentKnobSetup
{
    const char* name;
    const char* tooltip;
    const char* parameterId;
    double doubleClickValue;
    juce::String (*valueText) (double);
    KnobWords words;
};

// Entries follow inOrder(): bars, surprise, depth, tolerance. Reordering either one alone attaches
// knobs to the wrong parameters and captions.
const std::array<AccentKnobSetup, 4> accentKnobSetups { {
    { "Accent Memory Bars", "Number of complete bars remembered for groove comparison", "accent_memory_bars", 4.0, accentBarsText,
      KnobWords::none },
    { "Accent Surprise", "Negative values control unusual hits. Positive values make unusual hits more expressive.", "accent_surprise", 0.0,
      accentSurpriseText, KnobWords::surprise },
    { "Accent Depth", "How far Surprise lifts or lowers a surprising hit, up to 12 dB", "accent_depth", 6.0, accentDepthText,
      KnobWords::none },
    { "Accent Tolerance", "How different a hit must be before Accent Memory responds", "accent_tolerance", 50.0, accentToleranceText,
      KnobWords::none },
} };

std::array<juce::Slider*, 4> inOrder (const AccentKnobs& knobs)
{
    return { &knobs.bars, &knobs.surprise, &knobs.depth, &knobs.tolerance };
}

void styleAccentButton (juce::TextButton& button, const char* caption, const char* name, const char* tooltip, bool toggles)
{
    button.setButtonText (caption);
    button.setName (name);
    button.setClickingTogglesState (toggles);
    button.setTooltip (tooltip);
    // Dark fill when off; activeYellow with black text when on.
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff293b48));
    button.setColour (juce::TextButton::buttonOnColourId, activeYellow);
    button.setColour (juce::TextButton::textColourOffId, ink);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
}
} // namespace

std::array<std::unique_ptr<SliderAttachment>, 4> configureAccentKnobs (const AccentKnobs& knobs, juce::AudioProcessorValueTreeState& tree,
                                                                       const ControlHost& host)
{
    const auto sliders = inOrder (knobs);
    for (std::size_t k = 0; k < sliders.size(); ++k)
    {
        auto& knob = *sliders[k];
        knob.setName (accentKnobSetups[k].name);
        knob.setTitle (accentKnobSetups[k].name);
        knob.setTooltip (accentKnobSetups[k].tooltip);
        makeRotaryWithTextBox (knob, 100, 22);
        knob.onValueChange = host.markingHandler (knob);
        host.addTracked (knob, true);
        // JUCE 7.0.5 builds the text box when the look and feel changes.
        knob.sendLookAndFeelChange();
    }
    // Double-click values are set only after every knob has been named, styled and tracked, and
    // before any attachment is made.
    for (std::size_t k = 0; k < sliders.size(); ++k)
        sliders[k]->setDoubleClickReturnValue (true, accentKnobSetups[k].doubleClickValue);

    std::array<std::unique_ptr<SliderAttachment>, 4> attachments;
    for (std::size_t k = 0; k < sliders.size(); ++k)
        attachments[k] = attachWithValueText (tree, accentKnobSetups[k].parameterId, *sliders[k], accentKnobSetups[k].valueText,
                                              accentKnobSetups[k].words);
    return attachments;
}

std::unique_ptr<ButtonAttachment> configureAccentButtons (const AccentButtons& buttons, juce::AudioProcessorValueTreeState& tree,
                                                          const ControlHost& host, const AccentCallbacks& callbacks,
                                                          std::vector<accent::VisualMarker>& visualMarkers)
{
    styleAccentButton (buttons.hold, "Hold", "Accent Hold", "Freeze the learned groove and include it in the session state", true);
    styleAccentButton (buttons.forget, "Forget", "Accent Forget", "Clear the learned groove and begin listening again", false);
    styleAccentButton (buttons.bypass, "Bypass", "Accent Bypass", "Bypass Accent Memory while leaving the base compressor unchanged", true);
    for (auto* button : { &buttons.hold, &buttons.forget, &buttons.bypass })
        host.panel.addAndMakeVisible (*button);

    std::unique_ptr<ButtonAttachment> holdAttachment;
    // Without accent_hold in the tree, Hold still toggles but stores nothing, and the returned
    // pointer is null.
    if (tree.getParameter ("accent_hold") != nullptr)
        holdAttachment = std::make_unique<ButtonAttachment> (tree, "accent_hold", buttons.hold);

    auto& panel = host.panel;
    // Hold's state reaches the processor only through its attachment; the click itself just
    // repaints.
    buttons.hold.onClick = [&panel] { panel.repaint(); };
    // The callbacks are copied into the lambdas, but panel and visualMarkers are captured by
    // reference and must outlive the buttons.
    buttons.forget.onClick = [&panel, &visualMarkers, requestForget = callbacks.requestAccentForget]
    {
        // The shown markers are dropped before the request, so the display empties even when
        // requestAccentForget is empty.
        visualMarkers.clear();
        if (requestForget != nullptr)
            requestForget();
        panel.repaint();
    };

    // Bypass is not a parameter, so its toggle is seeded from the processor here, without
    // notification so onClick does not echo it back. With no query callback it starts off.
    const bool bypassed = callbacks.isAccentBypassed != nullptr && callbacks.isAccentBypassed();
    buttons.bypass.setToggleState (bypassed, juce::dontSendNotification);
    buttons.bypass.onClick = [&panel, &bypass = buttons.bypass, setBypass = callbacks.setAccentBypass]
    {
        // The toggle has already flipped when onClick runs, so the new state is what gets sent.
        if (setBypass != nullptr)
            setBypass (bypass.getToggleState());
        panel.repaint();
    };
    return holdAttachment;
}

} // namespace varncomp
