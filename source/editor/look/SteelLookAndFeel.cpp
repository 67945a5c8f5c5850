/*
 * Supplies the steel look for buttons, combo boxes, text editors, labels and rotary sliders. Each
 * drawing callback reads the component's state and its property flags (frame interior, circular,
 * slider readout, used). It hands the result to the shared painters for capsules, round toggles,
 * knobs and shadowed text. Labels are sorted by their parent: a slider's text box, a detached
 * readout and a combo box's text each get their own capsule and text colours, and any other label
 * falls back to the base drawing. createSliderTextBox flags each new text box and installs the
 * callback that marks use when its editor opens.
 */
#include "editor/look/SteelLookAndFeel.h"

#include "editor/controls/ControlProperties.h"
#include "editor/look/GraphicsScopes.h"
#include "editor/look/Palette.h"
#include "editor/look/RoundToggle.h"
#include "editor/look/ShadowedText.h"
#include "editor/look/SteelKnob.h"
#include "editor/look/UsedState.h"
#include "editor/look/VarnCapsule.h"

#include <algorithm>

namespace varncomp
{

namespace
{
// This name is compared with ComboBox::getName to give the style box its two-line fit and its
// smaller font.
const juce::String styleBoxName { "Compressor Style" };

const juce::Colour litText { 0xfffff5d8 };
const juce::Colour litShadow = juce::Colour (0xff1a0502).withAlpha (0.88f);
const juce::Colour editorText { 0xfffff6de };

// A missing property reads as false, so a control without the flag gets the default drawing.
bool hasFlag (const juce::Component& component, const juce::Identifier& property)
{
    return static_cast<bool> (component.getProperties().getWithDefault (property, false));
}

// The inset every capsule of a control keeps from the control's edges.
juce::Rectangle<float> capsuleBounds (int width, int height, float insetX, float insetY)
{
    // With insets 1.5 and 1, a 100 x 24 control gives a capsule at (1.5, 1) measuring 97 x 22. A
    // side shorter than twice its inset clamps to 0.
    return { insetX, insetY, std::max (0.0f, static_cast<float> (width) - 2.0f * insetX),
             std::max (0.0f, static_cast<float> (height) - 2.0f * insetY) };
}

juce::Rectangle<int> insetArea (juce::Rectangle<int> bounds, int insetX, int insetY)
{
    // Applies the same inset in whole pixels to bounds that need not start at the origin. An inset
    // larger than the size clamps the width or height to 0 rather than going negative.
    return { bounds.getX() + insetX, bounds.getY() + insetY, std::max (0, bounds.getWidth() - 2 * insetX),
             std::max (0, bounds.getHeight() - 2 * insetY) };
}

bool isMenuOpen (const juce::ComboBox& box)
{
    return box.isPopupActive();
}

// These are the inputs to a readout's capsule. used or active lights the readout when it is
// enabled, and hover is passed on to the capsule painter.
struct ReadoutState
{
    bool used = false;
    bool active = false;
    bool hover = false;
    bool enabled = true;
};

ReadoutState sliderReadoutState (const juce::Label& label, const juce::Slider& slider)
{
    // A slider's own text box counts as active while any mouse button is down anywhere, the same
    // test that lights the knobs. used and hover count if either the label or its slider has them,
    // and the box is enabled only while both are.
    return { isControlUsed (label) || isControlUsed (slider),
             label.isBeingEdited() || label.isMouseButtonDown() || juce::Component::isMouseButtonDownAnywhere(),
             label.isMouseOver() || slider.isMouseOverOrDragging(), label.isEnabled() && slider.isEnabled() };
}

ReadoutState detachedReadoutState (const juce::Label& label)
{
    // A readout outside a slider answers only to its own state: there is no global mouse test and
    // no slider to consult.
    return { isControlUsed (label), label.isBeingEdited() || label.isMouseButtonDown(), label.isMouseOver(), label.isEnabled() };
}

juce::Colour readoutTextColour (bool lit, bool enabled)
{
    // Lit text uses the warm colour at full strength. Otherwise the text is ink at 96 %, or at 42
    // % when disabled.
    return lit ? litText : ink.withAlpha (enabled ? 0.96f : 0.42f);
}

void drawReadout (juce::Graphics& g, juce::Label& label, const ReadoutState& state)
{
    paintVarnCapsule (g, capsuleBounds (label.getWidth(), label.getHeight(), 1.5f, 1.0f), state.active, state.used, state.hover,
                      state.enabled, 5.5f);
    // While the editor is open, the capsule is still drawn behind it but the label's own text is
    // skipped, so the two texts never overlap.
    if (label.isBeingEdited())
        return;

    // A lit readout needs the control to be enabled, so a used but disabled readout draws its text
    // unlit. Lit text is also a little larger and gets the dark shadow.
    const bool lit = (state.used || state.active) && state.enabled;
    g.setFont (juce::Font (lit ? 12.2f : 11.8f, juce::Font::bold));
    // The text stays 4 pixels clear of the sides and 1 of the top and bottom, on one line, and may
    // be squeezed to 85 % of its width to fit.
    drawShadowedText (g, label.getText(), insetArea (label.getLocalBounds(), 4, 1), { label.getJustificationType(), 1, 0.85f },
                      readoutTextColour (lit, state.enabled), lit ? std::optional (litShadow) : std::nullopt);
}

void drawComboBoxText (juce::Graphics& g, juce::Label& label, juce::ComboBox& box, juce::LookAndFeel& lookAndFeel)
{
    if (label.isBeingEdited())
        return;

    const bool enabled = box.isEnabled();
    // The combo box's text is lit while the box is used or its menu is open, and only while the
    // box is enabled.
    const bool lit = (isComboBoxUsed (box) || isMenuOpen (box)) && enabled;
    const bool isStyleBox = box.getName() == styleBoxName;
    // The style box may wrap onto two lines and squeeze to 70 %. Every other box stays on one line
    // at 85 %.
    const FittedText fit { label.getJustificationType(), isStyleBox ? 2 : 1, isStyleBox ? 0.7f : 0.85f };

    g.setFont (lookAndFeel.getComboBoxFont (box));
    const auto bounds = label.getLocalBounds();
    // The text keeps 3 pixels clear on each side, and its width clamps at 0 for a very narrow
    // label.
    drawShadowedText (g, label.getText(), { bounds.getX() + 3, bounds.getY(), std::max (0, bounds.getWidth() - 6), bounds.getHeight() },
                      fit, readoutTextColour (lit, enabled), lit ? std::optional (litShadow) : std::nullopt);
}

// Two captions get short forms for the small round toggles, one of them split by a newline for the
// two-line fit. Any other caption is only upper-cased.
juce::String roundToggleText (const juce::String& buttonText)
{
    if (buttonText == "Auto Gain")
        return "AUTO\nGAIN";
    if (buttonText == "Saturation")
        return "SAT";
    return buttonText.toUpperCase();
}

void strokeChevron (juce::Graphics& g, const juce::Path& chevron, juce::Colour colour, float thickness)
{
    g.setColour (colour);
    g.strokePath (chevron, roundedPen (thickness));
}

juce::Path comboBoxChevron (int width, int height)
{
    const auto w = static_cast<float> (width);
    // The arrow is 28 % of the box's width, at most 22 pixels, with a 2-pixel right margin. A
    // 60-wide box gives aw 16.8 and cx 49.6, and the V then spans 8.4 pixels across and 4.2 down,
    // centred vertically.
    const auto aw = std::min (0.28f * w, 22.0f);
    const auto cx = w - aw - 2.0f + aw / 2.0f;
    const auto cy = static_cast<float> (height) / 2.0f;

    juce::Path chevron;
    chevron.startNewSubPath (cx - 4.2f, cy - 1.8f);
    chevron.lineTo (cx, cy + 2.4f);
    chevron.lineTo (cx + 4.2f, cy - 1.8f);
    return chevron;
}

// The callback a slider's text box runs when the user opens its editor: the
// slider and its box count as used from then on, and the editor shows the
// text it took over in the readout's own bold face, centred.
std::function<void()> markAndStyleOnEditorShow (juce::Slider& slider, juce::Label& label)
{
    // Both objects are captured by reference. The label is the text box that createSliderTextBox
    // made for this slider.
    return [&slider, &label]
    {
        // Setting varnUsed on both keeps the knob and its readout lit together from the first edit
        // on.
        slider.getProperties().set (controlProperty::varnUsed, true);
        label.getProperties().set (controlProperty::varnUsed, true);
        if (auto* editor = label.getCurrentTextEditor())
        {
            editor->setJustification (juce::Justification::centred);
            // setFont alone would only reach text typed from now on.
            editor->applyFontToAllText (juce::Font (12.0f, juce::Font::bold));
            // A transparent fill and transparent outlines leave the readout's capsule as the
            // editor's only frame.
            editor->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
            editor->setColour (juce::TextEditor::textColourId, editorText);
            editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
            editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
        }
        // Both are repainted so the new used state shows at once.
        slider.repaint();
        label.repaint();
    };
}
} // namespace

SteelLookAndFeel::SteelLookAndFeel()
{
    // Sets defaults for parts drawn by the base look. Text-box and combo outlines are transparent
    // so the capsules are the only frames, and the popup menu takes dark panel colours with an
    // orange highlight.
    setColour (juce::Slider::textBoxTextColourId, ink);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
    setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xffff6a18).withAlpha (0.58f));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff0e1822));
    setColour (juce::PopupMenu::textColourId, ink);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xffb83c0e));
    setColour (juce::PopupMenu::highlightedTextColourId, juce::Colour (0xfffff5dc));
}

void SteelLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool isMouseOverButton,
                                             bool isButtonDown)
{
    // A button inside a frame draws no background of its own; only its text is drawn.
    if (hasFlag (button, controlProperty::varnFrameInterior))
        return;

    const bool enabled = button.isEnabled();
    // A disabled button never draws as on, even when it is toggled or held down.
    const bool on = enabled && (isButtonDown || button.getToggleState());
    if (hasFlag (button, controlProperty::varnCircular))
        paintRoundToggle (g, button.getLocalBounds().toFloat(), on, isMouseOverButton, enabled);
    else
        paintVarnCapsule (g, capsuleBounds (button.getWidth(), button.getHeight(), 1.5f, 1.0f), on, on, isMouseOverButton, enabled, 6.0f);
}

void SteelLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool isButtonDown)
{
    const bool enabled = button.isEnabled();
    const bool lit = enabled && (isButtonDown || button.getToggleState());
    // Lit text is near-white. Otherwise the text is ink, at 45 % when disabled.
    const auto colour = lit ? juce::Colour (0xfffff6df) : ink.withAlpha (enabled ? 1.0f : 0.45f);

    if (hasFlag (button, controlProperty::varnCircular))
    {
        // Round toggles use a tiny fixed bold face and allow two lines, so a caption from
        // roundToggleText breaks at its newline.
        g.setFont (juce::Font (7.6f, juce::Font::bold));
        drawShadowedText (g, roundToggleText (button.getButtonText()), insetArea (button.getLocalBounds(), 2, 2),
                          { juce::Justification::centred, 2, 0.0f }, colour, lit ? std::optional (litShadow) : std::nullopt);
        return;
    }
    // The font is 54 % of the button's height, capped at 12.5: a 20-pixel button gets 10.8, and a
    // 30-pixel button gets 12.5 instead of 16.2.
    g.setFont (juce::Font (std::min (0.54f * static_cast<float> (button.getHeight()), 12.5f), juce::Font::bold));
    drawShadowedText (g, button.getButtonText(), insetArea (button.getLocalBounds(), 6, 1), { juce::Justification::centred, 1, 0.0f },
                      colour, lit ? std::optional (juce::Colour (0xff1c0602).withAlpha (0.88f)) : std::nullopt);
}

void SteelLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    // The editor's background is always drawn as active, used and hovered, so an open editor
    // stands out. Only the enabled state follows the editor.
    paintVarnCapsule (g, capsuleBounds (width, height, 1.0f, 0.5f), true, true, true, editor.isEnabled(), 5.5f);
}

void SteelLookAndFeel::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&)
{
    // The capsule drawn as the background is the whole frame.
}

void SteelLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int, juce::ComboBox& box)
{
    const bool used = isComboBoxUsed (box);
    const bool enabled = box.isEnabled();
    // The box counts as active while it is pressed or its menu is open, and never when it is
    // disabled.
    const bool active = enabled && (isButtonDown || isMenuOpen (box));
    const bool hover = box.isMouseOverOrDragging (false);

    // A box inside a frame skips the capsule and draws only its chevron.
    if (! hasFlag (box, controlProperty::varnFrameInterior))
        paintVarnCapsule (g, capsuleBounds (width, height, 1.5f, 1.0f), active, used, hover, enabled, 5.5f);

    const auto chevron = comboBoxChevron (width, height);
    const juce::Colour pale { 0xffffe48f };
    // A used or open box gets a pale chevron. When the box is enabled, a wider orange stroke goes
    // down first, so the pale stroke sits on a glow.
    if (active || used)
    {
        if (enabled)
        {
            strokeChevron (g, chevron, juce::Colour (0xffff5500).withAlpha (0.45f), 2.8f);
            strokeChevron (g, chevron, pale, 1.65f);
        }
        else
        {
            strokeChevron (g, chevron, pale.withAlpha (0.4f), 1.65f);
        }
        return;
    }
    strokeChevron (g, chevron, enabled ? ink : ink.withAlpha (0.4f), 1.65f);
}

juce::Font SteelLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // The style box's longest choice only fits a narrow frame one size smaller.
    const bool narrowStyleBox = box.getName() == styleBoxName && box.getWidth() < 85;
    return { narrowStyleBox ? 11.0f : 12.0f, juce::Font::bold };
}

void SteelLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Room for the arrow is a third of the width, at most 22 pixels. A 90 x 24 box gives a label
    // at (6, 1) measuring 60 x 22. The floors of 9 and 3 keep the label at least 1 pixel wide and
    // high.
    const auto arrow = std::min (box.getWidth() / 3, 22);
    label.setBounds (6, 1, std::max (box.getWidth() - arrow, 9) - 8, std::max (box.getHeight(), 3) - 2);
    // The font is set again on each layout, so the 85-pixel test in getComboBoxFont follows the
    // box's current width.
    label.setFont (getComboBoxFont (box));
    label.setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
}

void SteelLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // The order of the tests matters. A text box inside its slider uses the slider's state, one
    // with the readout flag but another parent uses only its own state, then comes combo box text,
    // and any other label draws as LookAndFeel_V2 draws it.
    auto* parent = label.getParentComponent();
    if (auto* slider = dynamic_cast<juce::Slider*> (parent))
        drawReadout (g, label, sliderReadoutState (label, *slider));
    else if (hasFlag (label, controlProperty::isSliderReadout))
        drawReadout (g, label, detachedReadoutState (label));
    else if (auto* box = dynamic_cast<juce::ComboBox*> (parent))
        drawComboBoxText (g, label, *box, *this);
    else
        juce::LookAndFeel_V2::drawLabel (g, label);
}

void SteelLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle,
                                         float rotaryEndAngle, juce::Slider& slider)
{
    // Any pressed button lights every knob, so the whole row answers a drag.
    const bool lit = isControlUsed (slider) || juce::Component::isMouseButtonDownAnywhere();
    // The knob is centred in the slider's rotary area, and it is enabled exactly when the slider
    // is.
    paintSteelKnob (g, juce::Rectangle<int> (x, y, width, height).toFloat(),
                    { sliderPos, rotaryStartAngle, rotaryEndAngle, lit, slider.isEnabled() });
}

juce::Label* SteelLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The base text box is created first and then flagged as a readout. drawLabel checks that flag
    // when the label's parent is not a slider.
    auto* label = juce::LookAndFeel_V4::createSliderTextBox (slider);
    label->getProperties().set (controlProperty::isSliderReadout, true);

    // Editor colours are set on the label, which passes them on to the editor it creates.
    // Transparent backgrounds and outlines leave the capsule as the only frame.
    label->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::textColourId, ink);
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    label->setColour (juce::TextEditor::textColourId, editorText);
    label->setColour (juce::TextEditor::highlightColourId, juce::Colour (0xffff6a18).withAlpha (0.62f));
    label->setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    label->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);

    // This replaces whatever onEditorShow the base text box had. The new callback marks the slider
    // and its box as used and restyles the editor when it opens.
    label->onEditorShow = markAndStyleOnEditorShow (slider, *label);
    return label;
}

} // namespace varncomp
