#include "ControlRig.h"

#include "editor/controls/KnobWordReaders.h"
#include "editor/controls/ParameterEventRecorder.h"
#include "editor/support/EditorRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
using varncomp::KnobWords;
using varncomp::test::EditorRig;
using varntest::boxText;
using varntest::ParameterEventRecorder;
using varntest::typeInto;

// Every knob with a text box, its parameter's range (from the parameter
// layout) and a start value that no row below gives, so that a row that
// changes nothing is told apart from one that sets a value.
struct Knob
{
    std::string name;
    std::string id;
    double low, high;
    double start;
    KnobWords words = KnobWords::none;
};

std::vector<Knob> everyKnobWithATextBox()
{
    std::vector<Knob> knobs {
        { "THRESHOLD", "threshold_db", -60.0, 0.0, -33.0 },
        { "RATIO", "ratio", 1.0, 20.0, 2.5 },
        { "KNEE", "knee_db", 0.0, 72.0, 17.0 },
        { "RANGE", "range_db", 0.0, 60.0, 21.0 },
        { "ATTACK", "attack_ms", 0.005, 250.0, 3.0 },
        { "RELEASE", "release_ms", 10.0, 2500.0, 333.0 },
        { "HOLD", "hold_ms", 0.0, 500.0, 77.0 },
        { "WET", "wet_db", -60.0, 36.0, -7.0, KnobWords::mute },
        { "DRY", "dry_db", -60.0, 12.0, -21.0, KnobWords::mute },
        { "INPUT", "input_gain_db", -24.0, 24.0, 3.0 },
        { "OUTPUT", "output_gain_db", -24.0, 24.0, -5.0 },
        { "Stereo Link", "stereo_link", 0.0, 100.0, 66.0 },
        { "Saturation Amount", "saturation_amount", 0.0, 100.0, 41.0 },
        { "Accent Memory Bars", "accent_memory_bars", 1.0, 8.0, 3.0 },
        { "Accent Surprise", "accent_surprise", -1.0, 1.0, -0.3, KnobWords::surprise },
        { "Accent Depth", "accent_depth", 0.0, 12.0, 2.5 },
        { "Accent Tolerance", "accent_tolerance", 0.0, 100.0, 73.0 },
    };
    for (int band = 1; band <= 6; ++band)
    {
        const auto n = std::to_string (band);
        knobs.push_back ({ "Band " + n + " freq", "sc_" + n + "_freq", 10.0, 20000.0, 3000.0 });
        knobs.push_back ({ "Band " + n + " gain", "sc_" + n + "_gain", -24.0, 24.0, -7.0 });
        knobs.push_back ({ "Band " + n + " q", "sc_" + n + "_q", 0.1, 10.0, 2.5 });
    }
    return knobs;
}

constexpr double huge = std::numeric_limits<double>::infinity();

// A typed text and what it says, in the knob's own units: for most knobs,
// for WET and DRY, and for Surprise. No value: the text says no number, so
// the knob keeps its value.
struct Typed
{
    const char* text;
    std::optional<double> plain, wetDry, surprise;
};

const Typed typedTexts[] {
    { "", {}, {}, {} },
    { " ", {}, {}, {} },
    { "abc", {}, {}, {} },
    { "off", {}, {}, 0.0 },
    { "Off", {}, {}, 0.0 },
    { "-", {}, {}, {} },
    { "+", {}, {}, {} },
    { ".", {}, {}, {} },
    { "e", {}, {}, {} },
    { "nan", {}, {}, {} },
    { "inf", {}, {}, {} },
    { "-inf", {}, {}, {} },
    { "Mute", {}, -60.0, {} },
    { "Controlled 50%", {}, {}, -0.5 },
    { "Expressive 25%", {}, {}, 0.25 },
    { "Expressive 12,5%", {}, {}, 0.125 },
    { "Controlled", {}, {}, {} },
    { "+50%", 50.0, 50.0, 0.5 },
    { "12,5%", 12.5, 12.5, 0.125 },
    { "30 %", 30.0, 30.0, 0.3 },
    { "1e400", huge, huge, huge },
    { "-1e400", -huge, -huge, -huge },
    { "1e1", 10.0, 10.0, 10.0 },
    { ".5", 0.5, 0.5, 0.5 },
    { "-0.75", -0.75, -0.75, -0.75 },
    { "-12 dB", -12.0, -12.0, -12.0 },
    { "4:1", 4.0, 4.0, 4.0 },
    { "0.5 ms", 0.5, 0.5, 0.5 },
    { "1000 Hz", 1000.0, 1000.0, 1000.0 },
    { "8 bars", 8.0, 8.0, 8.0 },
};

// Words the knob shows read as their values; plain numbers set
// themselves, and Surprise reads "N%" as N / 100.
std::optional<double> said (const Typed& typed, KnobWords words)
{
    switch (words)
    {
        case KnobWords::mute:
            return typed.wetDry;
        case KnobWords::surprise:
            return typed.surprise;
        case KnobWords::none:
            break;
    }
    return typed.plain;
}

juce::Slider& knobNamed (varncomp::CompressorPanel& panel, const std::string& name)
{
    for (auto* child : panel.getChildren())
        if (child->getName() == juce::String (name))
            if (auto* slider = dynamic_cast<juce::Slider*> (child))
                return *slider;
    throw std::runtime_error ("no knob named " + name);
}

} // namespace

// Each text typed into each knob's box, committed as pressing return does:
// a text that says a number sets it (held to the range; every number here
// lies on its knob's step grid), a knob's own word sets its value, and any
// other text changes nothing: no value, no gesture, and the box shows the
// knob's text again.
TEST (TypedKnobText, SetsTheValueItSaysOrChangesNothing)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    const auto knobs = everyKnobWithATextBox();

    int knobsWithABox = 0;
    for (auto* child : panel.getChildren())
        knobsWithABox += dynamic_cast<juce::Slider*> (child) != nullptr ? 1 : 0;
    ASSERT_EQ (knobsWithABox, static_cast<int> (knobs.size())) << "the table covers every knob";

    for (const auto& knob : knobs)
        for (const auto& typed : typedTexts)
        {
            SCOPED_TRACE (knob.name + " <- \"" + typed.text + "\"");
            auto& slider = knobNamed (panel, knob.name);
            rig.setRawValue (knob.id, static_cast<float> (knob.start));
            const auto shownBefore = boxText (slider);
            ParameterEventRecorder heard (*rig.processor);

            typeInto (slider, typed.text);

            const double now = rig.rawValue (knob.id);
            if (const auto value = said (typed, knob.words))
            {
                const double expected = std::clamp (*value, knob.low, knob.high);
                EXPECT_NEAR (now, expected, 1.0e-4 * std::max (1.0, std::abs (expected)));
            }
            else
            {
                EXPECT_NEAR (now, knob.start, 1.0e-4 * std::max (1.0, std::abs (knob.start)));
                EXPECT_TRUE (heard.events().empty()) << "the host hears nothing";
                EXPECT_EQ (boxText (slider), shownBefore);
            }
        }
}
