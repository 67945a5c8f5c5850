/*
 * Checks the fixed setup of the panel's controls through a fresh ControlRig in each test: the
 * twelve main knobs and their captions, the six sidechain EQ bands with their buttons, menus,
 * knobs and column labels, and the accent knobs and buttons. Every property is compared against a
 * table in the test, and SCOPED_TRACE or a streamed name marks which row failed. The helpers
 * itemsOf and numbered put a menu and an expected list of texts into the same "id text" form, so a
 * whole menu is checked in one comparison.
 */
#include "ControlRig.h"

#include "editor/look/Palette.h"

#include <gtest/gtest.h>

namespace
{
using varntest::ControlRig;

// One row per main knob. The caption is both the label's text and the knob's title, and the name
// is the component name and the start of the tooltip. Only LINK has a name that differs from its
// caption.
struct MainKnobRow
{
    const char* caption;
    const char* name;
};

// The main knobs' captions, component names and titles, column by column.
TEST (ControlTable, MainKnobsAndCaptions)
{
    // The rows must follow the order of rig.mainSliders and rig.mainLabels, index by index. The
    // loop reads exactly 12 rows, so adding a knob means growing this table and that count
    // together.
    const MainKnobRow rows[] {
        { "THRESHOLD", "THRESHOLD" }, { "RATIO", "RATIO" },      { "KNEE", "KNEE" }, { "RANGE", "RANGE" }, { "ATTACK", "ATTACK" },
        { "RELEASE", "RELEASE" },     { "HOLD", "HOLD" },        { "WET", "WET" },   { "DRY", "DRY" },     { "INPUT", "INPUT" },
        { "OUTPUT", "OUTPUT" },       { "LINK", "Stereo Link" },
    };
    ControlRig rig;
    for (std::size_t j = 0; j < 12; ++j)
    {
        SCOPED_TRACE (rows[j].caption);
        auto& knob = rig.mainSliders[j];
        const auto& caption = rig.mainLabels[j];
        EXPECT_EQ (knob.getName(), rows[j].name);
        EXPECT_EQ (knob.getTitle(), rows[j].caption);
        // The tooltip is built from the name, not the caption, so LINK must read "Stereo Link:
        // drag or enter a value".
        EXPECT_EQ (knob.getTooltip(), juce::String (rows[j].name) + ": drag or enter a value");
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::TextBoxBelow);
        EXPECT_TRUE (knob.isTextBoxEditable());
        EXPECT_EQ (knob.getTextBoxWidth(), 92);
        EXPECT_EQ (knob.getTextBoxHeight(), 24);
        EXPECT_TRUE (knob.isVisible());
        EXPECT_EQ (caption.getText(), rows[j].caption);
        EXPECT_EQ (caption.getJustificationType(), juce::Justification (juce::Justification::centred));
        // In a fresh rig every caption has the palette's muted colour; the panel tests show a
        // caption changing colour once its knob is marked as used.
        EXPECT_EQ (caption.findColour (juce::Label::textColourId), varncomp::muted);
        EXPECT_EQ (caption.getFont(), juce::Font (11.0f, juce::Font::bold));
        EXPECT_TRUE (caption.isVisible());
        // The captions are children of the panel itself, not of their knobs.
        EXPECT_EQ (caption.getParentComponent(), &rig.panel);
    }
}

// A menu's items as "id text" lines.
juce::StringArray itemsOf (const juce::ComboBox& menu)
{
    // Each item becomes its id, a space and its text, for example "1 Off". The id comes from the
    // item's position, so gaps or reordered ids show up in the comparison.
    juce::StringArray items;
    for (int i = 0; i < menu.getNumItems(); ++i)
        items.add (juce::String (menu.getItemId (i)) + " " + menu.getItemText (i));
    return items;
}

// The texts numbered from id 1 in order.
juce::StringArray numbered (const juce::StringArray& texts)
{
    // For example {"Off", "Bell"} becomes "1 Off" and "2 Bell". Compared with itemsOf, this
    // requires ids that start at 1 and run without gaps in the listed order.
    juce::StringArray items;
    for (int i = 0; i < texts.size(); ++i)
        items.add (juce::String (i + 1) + " " + texts[i]);
    return items;
}

TEST (ControlTable, BandControls)
{
    ControlRig rig;
    EXPECT_EQ (rig.externalSidechainButton.getButtonText(), "External SC");
    EXPECT_EQ (rig.externalSidechainButton.getTooltip(), "Use the external sidechain input. Route a source in your host.");
    // This button toggles when clicked and has a fixed colour when off and another when on, with
    // black text when on.
    EXPECT_TRUE (rig.externalSidechainButton.getClickingTogglesState());
    EXPECT_EQ (rig.externalSidechainButton.findColour (juce::TextButton::buttonColourId), juce::Colour (0xff293b48));
    EXPECT_EQ (rig.externalSidechainButton.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffffd329));
    EXPECT_EQ (rig.externalSidechainButton.findColour (juce::TextButton::textColourOnId), juce::Colours::black);

    // Eleven shapes, so each shape menu must hold ids 1 to 11 in exactly this order.
    const juce::StringArray shapes { "Off",   "Bell",      "Low Cut",  "High Cut",   "Low Shelf", "High Shelf",
                                     "Notch", "Band Pass", "All Pass", "Tilt Shelf", "Flat Tilt" };
    const juce::StringArray slopes { "6", "12", "18", "24", "36", "48", "72", "96" };
    const char* suffixes[] { "freq", "gain", "q" };
    const char* units[] { " Hz", " dB", "" };
    // Bands are indexed 0 to 5 here but numbered 1 to 6 in every name, tooltip and button text.
    for (std::size_t b = 0; b < 6; ++b)
    {
        const auto n = juce::String (static_cast<int> (b) + 1);
        SCOPED_TRACE ("band " + n);
        EXPECT_EQ (rig.bandButtons[b].getButtonText(), n);
        EXPECT_EQ (rig.bandButtons[b].getTooltip(), "Select sidechain EQ band " + n);
        // Clicking a band button does not toggle it, so a clicked button's toggle state has to be
        // set by something other than the click.
        EXPECT_FALSE (rig.bandButtons[b].getClickingTogglesState());

        EXPECT_EQ (rig.bandShapeBoxes[b].getName(), "Band " + n + " shape");
        EXPECT_EQ (rig.bandShapeBoxes[b].getTooltip(),
                   "An extended shape overrides the legacy shape until Off, Bell or Low Cut is selected.");
        EXPECT_EQ (itemsOf (rig.bandShapeBoxes[b]), numbered (shapes));
        EXPECT_EQ (rig.bandSlopeBoxes[b].getName(), "Band " + n + " cut slope");
        EXPECT_EQ (rig.bandSlopeBoxes[b].getTooltip(), "Cut slope in dB per octave. Q is adjustable at 12 dB/oct.");
        EXPECT_EQ (itemsOf (rig.bandSlopeBoxes[b]), numbered (slopes));

        // The three knobs line up with suffixes and units: index 0 is "freq" with " Hz", 1 is
        // "gain" with " dB", and 2 is "q" with no unit.
        for (std::size_t i = 0; i < 3; ++i)
        {
            auto& knob = rig.bandSliders[b][i];
            EXPECT_EQ (knob.getName(), "Band " + n + " " + suffixes[i]);
            EXPECT_EQ (knob.getTextValueSuffix(), units[i]);
            EXPECT_EQ (knob.getTextBoxWidth(), 90);
            EXPECT_EQ (knob.getTextBoxHeight(), 22);
            EXPECT_TRUE (knob.isTextBoxEditable());
        }
    }

    const char* labels[] { "SHAPE", "FREQUENCY", "GAIN", "Q", "dB/oct" };
    for (std::size_t i = 0; i < 5; ++i)
    {
        const auto& label = rig.sidechainLabels[i];
        EXPECT_EQ (label.getText(), labels[i]);
        EXPECT_EQ (label.findColour (juce::Label::textColourId), varncomp::muted);
        EXPECT_EQ (label.getFont(), juce::Font (10.0f, juce::Font::bold));
        EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centred));
        // All five sidechain column labels start hidden in a fresh rig.
        EXPECT_FALSE (label.isVisible());
    }
}

TEST (ControlTable, AccentControls)
{
    ControlRig rig;
    // Each entry holds the knob, one string used for both its name and its title, and its tooltip.
    const std::tuple<juce::Slider*, const char*, const char*> knobs[] {
        { &rig.accentBarsSlider, "Accent Memory Bars", "Number of complete bars remembered for groove comparison" },
        { &rig.accentSurpriseSlider, "Accent Surprise",
          "Negative values control unusual hits. Positive values make unusual hits more expressive." },
        { &rig.accentDepthSlider, "Accent Depth", "How far Surprise lifts or lowers a surprising hit, up to 12 dB" },
        { &rig.accentToleranceSlider, "Accent Tolerance", "How different a hit must be before Accent Memory responds" },
    };
    for (const auto& [knob, name, tooltip] : knobs)
    {
        EXPECT_EQ (knob->getName(), name);
        EXPECT_EQ (knob->getTitle(), name);
        EXPECT_EQ (knob->getTooltip(), tooltip);
        EXPECT_EQ (knob->getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
        EXPECT_EQ (knob->getTextBoxWidth(), 100);
        EXPECT_EQ (knob->getTextBoxHeight(), 22);
        EXPECT_TRUE (knob->isTextBoxEditable());
    }

    // The last field says whether a click toggles the button. Forget is the only one of the three
    // that does not.
    const std::tuple<juce::TextButton*, const char*, const char*, const char*, bool> buttons[] {
        { &rig.accentHoldButton, "Hold", "Accent Hold", "Freeze the learned groove and include it in the session state", true },
        { &rig.accentForgetButton, "Forget", "Accent Forget", "Clear the learned groove and begin listening again", false },
        { &rig.accentBypassButton, "Bypass", "Accent Bypass", "Bypass Accent Memory while leaving the base compressor unchanged", true },
    };
    for (const auto& [button, caption, name, tooltip, toggles] : buttons)
    {
        EXPECT_EQ (button->getButtonText(), caption);
        EXPECT_EQ (button->getName(), name);
        EXPECT_EQ (button->getTooltip(), tooltip);
        // The name is streamed into the failure message because a structured binding loop gives no
        // trace of its own.
        EXPECT_EQ (button->getClickingTogglesState(), toggles) << name;
        EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), juce::Colour (0xff293b48));
        EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId), varncomp::activeYellow);
        EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), varncomp::ink);
        EXPECT_EQ (button->findColour (juce::TextButton::textColourOnId), juce::Colours::black);
    }
}
} // namespace
