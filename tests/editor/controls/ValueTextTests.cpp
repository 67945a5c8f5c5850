/*
 * Checks the knobs' value texts on a ControlRig. Each case sets a parameter through the rig in its
 * own units, reads the knob's text box with boxText, and then uses typeInto to feed text back and
 * see what the knob makes of it. The tests cover four things: texts read back to the value they
 * show, a new panel shows each default, a double-click restores a default, and the KnobWords
 * readers turn the knobs' own words into numbers before any other parser sees them. Knobs are
 * found by component name among the panel's direct children, so every name in these tables must be
 * a child's name.
 */
#include "ControlRig.h"

#include "editor/controls/KnobWordReaders.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using varntest::boxText;
using varntest::ControlRig;
using varntest::typeInto;

// Only the panel's direct children are scanned, and if two share a name the last one wins. A
// missing name, or a match that is not a Slider (the dynamic_cast gives null), throws, and gtest
// reports that as a failed test rather than a crash.
juce::Slider& knobNamed (ControlRig& rig, const juce::String& name)
{
    juce::Slider* slider = nullptr;
    for (auto* child : rig.panel.getChildren())
        if (child->getName() == name)
            slider = dynamic_cast<juce::Slider*> (child);
    if (slider == nullptr)
        throw std::runtime_error ("no knob named " + name.toStdString());
    return *slider;
}

// The 2 before the last argument is the click count. The event names the slider as both its source
// component and its target, at position zero, and mouseDoubleClick is called directly, so no
// window or desktop dispatch is involved.
void doubleClick (juce::Slider& slider)
{
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider,
                                  juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 2, false);
    slider.mouseDoubleClick (event);
}

// One row per case: the knob's component name, the parameter id in rig.tree, the value in the
// parameter's own units (not normalised 0..1), and the exact text the box must show.
struct KnobText
{
    const char* knob;
    const char* parameter;
    float value;
    const char* text;
};

// The value texts of the Parts, worked by hand: n decimals are fixed
// decimals; frequencies print six significant digits; Surprise rounds
// |x| x 100 to the nearest integer, ties to even (12.5 gives 12).
const KnobText knobTexts[] {
    { "ATTACK", "attack_ms", 0.005f, "0.005 ms" },
    { "ATTACK", "attack_ms", 0.999f, "0.999 ms" },
    { "ATTACK", "attack_ms", 1.0f, "1.0 ms" },
    { "ATTACK", "attack_ms", 250.0f, "250.0 ms" },
    { "THRESHOLD", "threshold_db", -18.0f, "-18.0 dB" },
    { "WET", "wet_db", -60.0f, "Mute" },
    { "WET", "wet_db", -59.9f, "-59.9 dB" },
    { "DRY", "dry_db", -60.0f, "Mute" },
    { "RATIO", "ratio", 20.0f, "20.00:1" },
    { "RELEASE", "release_ms", 2500.0f, "2500.0 ms" },
    { "Stereo Link", "stereo_link", 100.0f, "100.0%" },
    { "Band 1 freq", "sc_1_freq", 1000.0f, "1000 Hz" },
    { "Band 1 freq", "sc_1_freq", 1000.5f, "1000.5 Hz" },
    { "Band 1 gain", "sc_1_gain", -3.5f, "-3.5 dB" },
    { "Band 1 q", "sc_1_q", 0.707f, "0.707" },
    { "Accent Surprise", "accent_surprise", 0.004f, "Off" },
    { "Accent Surprise", "accent_surprise", -0.004f, "Off" },
    { "Accent Surprise", "accent_surprise", -0.5f, "Controlled 50%" },
    { "Accent Surprise", "accent_surprise", 0.25f, "Expressive 25%" },
    { "Accent Surprise", "accent_surprise", 0.125f, "Expressive 12%" },
    { "Accent Surprise", "accent_surprise", 1.0f, "Expressive 100%" },
    { "Accent Memory Bars", "accent_memory_bars", 8.0f, "8 bars" },
    { "Accent Depth", "accent_depth", 12.0f, "12.0 dB" },
    { "Accent Tolerance", "accent_tolerance", 50.0f, "50%" },
    { "Accent Tolerance", "accent_tolerance", 12.5f, "12%" },
};

// Each text, typed into the box after the knob was moved away, gives back the
// value it shows, so the box reads the same text again.
TEST (KnobValueTexts, ShowEachValueByTheKnobsRuleAndReadItBack)
{
    ControlRig rig;
    for (const auto& row : knobTexts)
    {
        // Labels every failure inside this iteration with its knob and value, because one test
        // runs all the rows.
        SCOPED_TRACE (juce::String (row.knob) + " at " + juce::String (row.value));
        auto& knob = knobNamed (rig, row.knob);
        rig.setParameter (row.parameter, row.value);
        EXPECT_EQ (boxText (knob), row.text);

        const auto* parameter = rig.tree.getParameter (row.parameter);
        // Picks the end of the range opposite the value, measured against the value at normalised
        // 0.5. That middle need not be the arithmetic middle on a skewed range. For example,
        // ATTACK at 250 ms lies above the middle, so far is 0 and the knob drops to its minimum. A
        // value exactly at the middle goes to 1.
        const auto far = row.value > parameter->convertFrom0to1 (0.5f) ? 0.0f : 1.0f;
        rig.setParameter (row.parameter, parameter->convertFrom0to1 (far));
        // Guards the round trip: if the text had not changed, the typed text below would seem to
        // read back even if typing did nothing.
        ASSERT_NE (boxText (knob), row.text);
        // Typing the shown text must restore the value, so the box prints the identical string
        // again. For ATTACK, "0.999 ms" must not round to "1.0 ms".
        typeInto (knob, row.text);
        EXPECT_EQ (boxText (knob), row.text);
    }
}

// A new set of controls shows every parameter's default.
TEST (KnobValueTexts, ANewPanelShowsTheDefaults)
{
    ControlRig rig;
    const std::pair<const char*, const char*> defaults[] {
        { "THRESHOLD", "-18.0 dB" },
        { "RATIO", "4.00:1" },
        { "KNEE", "6.0 dB" },
        { "RANGE", "60.0 dB" },
        { "ATTACK", "10.0 ms" },
        { "RELEASE", "100.0 ms" },
        { "HOLD", "0.0 ms" },
        { "WET", "0.0 dB" },
        { "DRY", "Mute" },
        { "INPUT", "0.0 dB" },
        { "OUTPUT", "0.0 dB" },
        { "Stereo Link", "100.0%" },
        { "Band 1 freq", "1000 Hz" },
        { "Band 6 gain", "0.0 dB" },
        { "Band 3 q", "0.707" },
        { "Accent Memory Bars", "4 bars" },
        { "Accent Surprise", "Off" },
        { "Accent Depth", "6.0 dB" },
        { "Accent Tolerance", "50%" },
    };
    // A name missing from the panel throws inside knobNamed, so this also checks that each listed
    // knob exists.
    for (const auto& [name, text] : defaults)
        EXPECT_EQ (boxText (knobNamed (rig, name)), text) << name;
}

// A double-click returns each knob to its parameter's default.
TEST (KnobValueTexts, DoubleClickReturnsEachKnobToItsDefault)
{
    ControlRig rig;
    rig.bandShapeBoxes[1].setSelectedId (2, juce::sendNotificationSync); // Bell: a disabled knob ignores the mouse
    const std::tuple<const char*, const char*, float> defaults[] {
        { "THRESHOLD", "threshold_db", -18.0f },
        { "RATIO", "ratio", 4.0f },
        { "KNEE", "knee_db", 6.0f },
        { "RANGE", "range_db", 60.0f },
        { "ATTACK", "attack_ms", 10.0f },
        { "RELEASE", "release_ms", 100.0f },
        { "HOLD", "hold_ms", 0.0f },
        { "WET", "wet_db", 0.0f },
        { "DRY", "dry_db", -60.0f },
        { "INPUT", "input_gain_db", 0.0f },
        { "OUTPUT", "output_gain_db", 0.0f },
        { "Stereo Link", "stereo_link", 100.0f },
        { "Band 2 freq", "sc_2_freq", 1000.0f },
        { "Band 2 gain", "sc_2_gain", 0.0f },
        { "Band 2 q", "sc_2_q", 0.707f },
        { "Accent Memory Bars", "accent_memory_bars", 4.0f },
        { "Accent Surprise", "accent_surprise", 0.0f },
        { "Accent Depth", "accent_depth", 6.0f },
        { "Accent Tolerance", "accent_tolerance", 50.0f },
    };
    for (const auto& [name, id, expected] : defaults)
    {
        auto* parameter = rig.tree.getParameter (id);
        // Moves the parameter to the end of its range far from the default before double-clicking,
        // so the default has to be restored rather than merely left in place. For example, DRY's
        // default of -60 is not above the middle value, so it is first set to normalised 1, its
        // top.
        rig.setParameter (id, parameter->convertFrom0to1 (expected > parameter->convertFrom0to1 (0.5f) ? 0.0f : 1.0f));
        doubleClick (knobNamed (rig, name));
        // getValue gives the normalised value; convertFrom0to1 turns it back into units so it can
        // be compared with the default within 1e-4.
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), expected, 1.0e-4f) << name;
    }
}

// An empty value means the reader must decline the text, leaving it for the next reader.
struct TypedWords
{
    varncomp::KnobWords words;
    const char* text;
    std::optional<double> value;
};

// The knobs' own words, read before the parameter's parser (which would read
// every word as 0).
TEST (KnobWords, ReadTheWordsTheKnobsShow)
{
    using varncomp::KnobWords;
    // The rows pin down the rules. Mute ignores case and surrounding spaces but must be the whole
    // word ("Muted" fails). "Controlled" makes the percentage negative and "Expressive" keeps it
    // positive, and a bare signed percentage is taken as written. A comma works as the decimal
    // point. The reader does not clamp: 150% gives 1.5. A bare number without % is declined, and
    // with KnobWords::none every word is declined.
    const TypedWords cases[] {
        { KnobWords::mute, "Mute", -60.0 },
        { KnobWords::mute, " mUTE ", -60.0 },
        { KnobWords::mute, "Muted", std::nullopt },
        { KnobWords::mute, "-12 dB", std::nullopt },
        { KnobWords::surprise, "Off", 0.0 },
        { KnobWords::surprise, "OFF", 0.0 },
        { KnobWords::surprise, "Controlled 50%", -0.5 },
        { KnobWords::surprise, "controlled 7", -0.07 },
        { KnobWords::surprise, "Expressive 12%", 0.12 },
        { KnobWords::surprise, "Expressive 150%", 1.5 },
        { KnobWords::surprise, "50%", 0.5 },
        { KnobWords::surprise, "-25%", -0.25 },
        { KnobWords::surprise, "+50%", 0.5 },
        { KnobWords::surprise, "12,5%", 0.125 },
        { KnobWords::surprise, "Expressive 12,5%", 0.125 },
        { KnobWords::surprise, "Controlled +50%", -0.5 },
        { KnobWords::surprise, "Expressive -5%", std::nullopt },
        { KnobWords::surprise, "Controlled", std::nullopt },
        { KnobWords::surprise, "0.5", std::nullopt },
        { KnobWords::surprise, "nan%", std::nullopt },
        { KnobWords::surprise, "Mute", std::nullopt },
        { KnobWords::none, "Mute", std::nullopt },
        { KnobWords::none, "Off", std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto read = varncomp::readKnobWords (c.words, c.text);
        // Asserting on presence first stops the row before *c.value could be dereferenced while
        // empty.
        ASSERT_EQ (read.has_value(), c.value.has_value()) << c.text;
        if (read)
            EXPECT_NEAR (*read, *c.value, 1.0e-12) << c.text;
    }
}

// readingKnobWordsFirst answers its own words and passes any other text to the given reader. That
// reader returns 42 for everything but "-6 dB", so the result shows which path answered: "MUTE"
// giving -60 rather than 42 proves the words are read first.
TEST (KnobWords, HandOtherTextToTheNextReader)
{
    const auto reader = varncomp::readingKnobWordsFirst (varncomp::KnobWords::mute,
                                                         [] (const juce::String& text) { return text == "-6 dB" ? -6.0 : 42.0; });
    EXPECT_EQ (reader ("MUTE"), -60.0);
    EXPECT_EQ (reader ("-6 dB"), -6.0);
    EXPECT_EQ (reader ("anything"), 42.0);
}

// Typed into the boxes: "Mute" silences DRY rather than giving it 0 dB, and
// Surprise reads its words and percentages, clamped to its range.
TEST (KnobWords, TypedIntoTheBoxesSetTheValueTheyName)
{
    ControlRig rig;
    const std::tuple<const char*, const char*, float, const char*, float> cases[] {
        { "DRY", "dry_db", 0.0f, "Mute", -60.0f },
        { "WET", "wet_db", 0.0f, "mute", -60.0f },
        { "Accent Surprise", "accent_surprise", 0.5f, "Off", 0.0f },
        { "Accent Surprise", "accent_surprise", 0.0f, "Controlled 50%", -0.5f },
        { "Accent Surprise", "accent_surprise", 0.0f, "50%", 0.5f },
        { "Accent Surprise", "accent_surprise", 0.0f, "Expressive 150%", 1.0f },
    };
    // Each "before" value differs from the expected result, so a box that ignored the typed text
    // would fail. "Expressive 150%" reads as 1.5 but ends at 1.0, because the parameter clamps it
    // to its range.
    for (const auto& [name, id, before, typed, expected] : cases)
    {
        rig.setParameter (id, before);
        typeInto (knobNamed (rig, name), typed);
        const auto* parameter = rig.tree.getParameter (id);
        EXPECT_NEAR (parameter->convertFrom0to1 (parameter->getValue()), expected, 1.0e-4f) << name << " <- " << typed;
    }
}
} // namespace
