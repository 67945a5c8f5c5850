#pragma once

// Stored-state documents for tests, written by hand from the parameter table
// so that tests do not depend on the plug-in's own writer.

#include "accent/GrooveMemory.h"
#include "support/ExpectedParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <memory>
#include <vector>

namespace varntest
{

// A plain value inside every parameter's range: a float at `fraction` of its
// range, snapped to its interval; a choice index; a switch.
inline float valueInRange (const ExpectedParameter& row, double fraction, float choiceIndex, bool switchOn)
{
    if (row.kind == Kind::boolean)
        return switchOn ? 1.0f : 0.0f;
    if (row.kind == Kind::choice)
        return choiceIndex < 0.0f ? row.end : choiceIndex;

    const double raw = row.start + fraction * (row.end - row.start);
    if (row.interval <= 0.0f)
        return static_cast<float> (raw);
    return static_cast<float> (row.start + row.interval * std::round ((raw - row.start) / row.interval));
}

// Values unlike every default: floats at a fifth of their range, switches on,
// choices at their last entry.
inline std::vector<float> earlierValues()
{
    std::vector<float> values;
    for (const auto& row : expectedParameters())
        values.push_back (valueInRange (row, 0.2, -1.0f, true));
    return values;
}

// Values unlike earlierValues(): floats at 0.7 of their range, switches off
// (Accent Hold too, so no held element is needed), choices at index 1.
inline std::vector<float> documentValues()
{
    std::vector<float> values;
    for (const auto& row : expectedParameters())
        values.push_back (valueInRange (row, 0.7, 1.0f, false));
    return values;
}

// What a missing value loads as. These equal the parameters' own defaults
// except for the style, which loads as 0 ("Clean") while a new instance
// starts at 3 ("Punch").
inline std::vector<float> ruleDefaults()
{
    std::vector<float> values;
    for (const auto& row : expectedParameters())
        values.push_back (row.id == "style" ? 0.0f : row.defaultValue);
    return values;
}

// A document as the current version writes it: schema "1" and one "PARAM"
// per parameter with `values` (in layout order).
inline std::unique_ptr<juce::XmlElement> stateDocument (const std::vector<float>& values)
{
    auto root = std::make_unique<juce::XmlElement> ("VarnCompState");
    root->setAttribute ("varncomp_schema", "1");
    const auto rows = expectedParameters();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto* param = root->createNewChildElement ("PARAM");
        param->setAttribute ("id", rows[i].id);
        param->setAttribute ("value", static_cast<double> (values[i]));
    }
    return root;
}

inline juce::XmlElement* paramNamed (juce::XmlElement& document, const juce::String& id)
{
    for (auto* child : document.getChildIterator())
        if (child->getTagName() == "PARAM" && child->getStringAttribute ("id") == id)
            return child;
    return nullptr;
}

inline void addXml (juce::XmlElement& parent, const juce::String& childText)
{
    parent.addChildElement (juce::parseXML (childText).release());
}

// A held accent element without bars, written by hand.
inline juce::String heldElementText (int hold = 1, int ready = 1)
{
    return "<AccentMemoryState version=\"1\" hold=\"" + juce::String (hold) + "\" ready=\"" + juce::String (ready) + "\" bars=\"0\"/>";
}

// A held groove of `bars` bars of 4 quarters, the newest numbered `newest`
// and each older one a bar earlier, each with one hit on its second quarter;
// as the groove memory lists it and as a held element written by hand.
inline varncomp::accent::GrooveMemory::Snapshot heldGroove (std::int64_t newest, int bars)
{
    varncomp::accent::GrooveMemory::Snapshot groove;
    groove.count = bars;
    for (int k = 0; k < bars; ++k)
    {
        auto& bar = groove.bars[k];
        bar.number = newest - k;
        bar.lengthQuarters = 4.0f;
        bar.hitCount = 1;
        bar.hits[0] = { 1.0f, 2, -12.0f, 0.5f };
    }
    return groove;
}

inline juce::String heldGrooveText (std::int64_t newest, int bars)
{
    juce::String text = "<AccentMemoryState version=\"1\" hold=\"1\" ready=\"0\" bars=\"" + juce::String (bars) + "\">";
    for (int k = 0; k < bars; ++k)
        text += "<BAR age=\"" + juce::String (k) + "\" number=\"" + juce::String (newest - k) +
                "\" length=\"4\" hits=\"1\"><HIT position=\"1\" lane=\"2\" level=\"-12\" prominence=\"0.5\"/></BAR>";
    return text + "</AccentMemoryState>";
}

// A document with `values`, Accent Hold on and that held groove.
inline std::unique_ptr<juce::XmlElement> heldGrooveDocument (const std::vector<float>& values, std::int64_t newest, int bars)
{
    auto document = stateDocument (values);
    paramNamed (*document, "accent_hold")->setAttribute ("value", 1);
    addXml (*document, heldGrooveText (newest, bars));
    return document;
}

// A state with documentValues(), Accent Hold on and that held groove.
inline juce::MemoryBlock heldGrooveState (std::int64_t newest, int bars)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*heldGrooveDocument (documentValues(), newest, bars), blob);
    return blob;
}

inline juce::MemoryBlock blobOf (const juce::XmlElement& document)
{
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (document, blob);
    return blob;
}

// JUCE's binary XML framing around a text that need not parse: the magic
// number, the text's length, the text and a terminating zero.
inline juce::MemoryBlock framedText (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

inline std::vector<float> rawValuesOf (juce::AudioProcessorValueTreeState& tree)
{
    std::vector<float> values;
    for (const auto& row : expectedParameters())
        values.push_back (tree.getRawParameterValue (row.id)->load());
    return values;
}

// Single-precision round trips through a parameter's 0..1 mapping (skew and
// snapping in float) move a value by a few parts in ten million of its range;
// ten parts in a million leaves room while staying far below any difference
// the tests look for.
inline float loadTolerance (const ExpectedParameter& row)
{
    return 1.0e-5f * (row.end - row.start);
}

} // namespace varntest
