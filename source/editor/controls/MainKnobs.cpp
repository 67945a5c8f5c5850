#include "editor/controls/MainKnobs.h"

#include "editor/controls/MainKnobColumns.h"
#include "editor/controls/ValueTexts.h"
#include "editor/look/Palette.h"
#include "editor/presets/PresetCodec.h"

#include <array>

namespace varncomp
{

namespace
{
// The captions of the main knobs, in column order.
constexpr std::array<const char*, PresetCodec::mainControlCount> names {
    "THRESHOLD", "RATIO", "KNEE", "RANGE", "ATTACK", "RELEASE", "HOLD", "WET", "DRY", "INPUT", "OUTPUT", "LINK",
};

// The last caption is short for the room above the knob; the knob itself
// keeps the full name for tooltips and accessibility readers.
juce::String componentName (std::size_t column)
{
    return column == linkColumn ? "Stereo Link" : names[column];
}

KnobWords wordsOf (std::size_t column)
{
    return column == wetColumn || column == dryColumn ? KnobWords::mute : KnobWords::none;
}

void configureCaption (juce::Label& caption, std::size_t column, juce::Component& panel)
{
    caption.setText (names[column], juce::dontSendNotification);
    caption.setJustificationType (juce::Justification::centred);
    caption.setColour (juce::Label::textColourId, muted);
    caption.setFont (juce::Font (11.0f, juce::Font::bold));
    panel.addAndMakeVisible (caption);
}
} // namespace

std::unique_ptr<SliderAttachment> configureMainKnob (std::size_t column, juce::Slider& knob, juce::Label& caption,
                                                     juce::AudioProcessorValueTreeState& tree, const ControlHost& host)
{
    const juce::String id = PresetCodec::ids[column];

    makeRotaryWithTextBox (knob, 92, 24);
    knob.setName (componentName (column));
    knob.setTitle (names[column]);
    knob.setTooltip (componentName (column) + ": drag or enter a value");
    knob.setDoubleClickReturnValue (true, parameterDefault (tree, id));
    host.addTracked (knob, true);
    // JUCE 7.0.5 builds the text box when the look and feel changes; now that
    // the knob sits on the panel, rebuild it with the panel's look.
    knob.sendLookAndFeelChange();
    configureCaption (caption, column, host.panel);

    auto attachment = attachWithValueText (
        tree, id, knob, [column] (double value) { return mainKnobValueText (column, value); }, wordsOf (column));
    knob.onValueChange = host.markingHandler (knob);
    return attachment;
}

} // namespace varncomp
