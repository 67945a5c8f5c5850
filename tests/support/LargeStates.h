#pragma once

// Well-formed stored states and preset texts that hold far more of one thing
// than the plug-in ever writes: attributes on one element, elements, long
// values full of characters that JUCE's writer escapes. Written by hand from
// a plain state, so that tests and benchmarks load the same texts.

#include "processor/ParameterLayout.h"
#include "support/StateDocuments.h"

#include <string>
#include <string_view>
#include <vector>

namespace varntest::large
{

inline constexpr int manyAttributes = 174000;
inline constexpr int manyChildren = 250000;
inline constexpr int manyQuotes = 175000;
inline constexpr int manyTabs = 250000;
inline constexpr int manyFourByteCharacters = 100000;

// The attribute name at `index` among the 199,888 three-character names
// (a letter, then two letters or digits), in ascending byte order.
inline std::string threeCharacterName (int index)
{
    constexpr std::string_view letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    constexpr std::string_view letterOrDigit = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const auto base = static_cast<int> (letterOrDigit.size());
    return { letters[static_cast<size_t> (index / (base * base))], letterOrDigit[static_cast<size_t> (index / base % base)],
             letterOrDigit[static_cast<size_t> (index % base)] };
}

// `count` distinct attributes with empty values, written without blanks
// between them (six bytes each, as both JUCE's parser and ours take them),
// their names ascending or descending.
inline std::string distinctAttributes (int count, bool ascending)
{
    std::string text;
    text.reserve (static_cast<size_t> (count) * 6);
    for (int i = 0; i < count; ++i)
        text += threeCharacterName (ascending ? i : count - 1 - i) + "=\"\"";
    return text;
}

inline std::string repeated (std::string_view piece, int count)
{
    std::string text;
    text.reserve (piece.size() * static_cast<size_t> (count));
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// documentValues() with Accent Hold on, in layout order.
inline std::vector<float> heldValues()
{
    auto values = documentValues();
    values[static_cast<size_t> (varncomp::param::accentHold)] = 1.0f;
    return values;
}

// The held groove every state below carries.
inline varncomp::accent::GrooveMemory::Snapshot plainGroove()
{
    return heldGroove (12, 2);
}

// A state as the plug-in writes it, on one line: heldValues() and the held
// groove of plainGroove().
inline std::string plainStateText()
{
    auto document = stateDocument (heldValues());
    addXml (*document, heldGrooveText (12, 2));
    return document->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
}

inline std::string replacedOnce (std::string text, std::string_view from, std::string_view to)
{
    const auto at = text.find (from);
    if (at != std::string::npos)
        text.replace (at, from.size(), to);
    return text;
}

inline std::string withChild (const std::string& state, const std::string& child)
{
    return replacedOnce (state, "</VarnCompState>", child + "</VarnCompState>");
}

inline std::string withRootAttributes (const std::string& state, const std::string& attributes)
{
    return replacedOnce (state, "<VarnCompState ", "<VarnCompState " + attributes + " ");
}

// Inserts `attributes` after the value of the "PARAM" named `id`.
inline std::string withParamAttributes (const std::string& state, const std::string& id, const std::string& attributes)
{
    const auto param = state.find ("id=\"" + id + "\"");
    const auto end = state.find ("/>", param);
    auto text = state;
    text.insert (end, " " + attributes);
    return text;
}

// The value of the "PARAM" named `id` with `before` and `after` around it.
inline std::string withValueAround (const std::string& state, const std::string& id, const std::string& before, const std::string& after)
{
    const auto valueStart = state.find ("value=\"", state.find ("id=\"" + id + "\"")) + 7;
    const auto valueEnd = state.find ('"', valueStart);
    auto text = state;
    text.insert (valueEnd, after);
    text.insert (valueStart, before);
    return text;
}

struct StateRow
{
    std::string name;
    std::string text;
    bool taken; // loads whole; otherwise refused whole
    varncomp::accent::GrooveMemory::Snapshot groove = plainGroove();
};

// 1e-39, a subnormal float.
inline float subnormalFloat()
{
    return static_cast<float> (1e-39);
}

inline std::vector<StateRow> stateRows()
{
    const auto plain = plainStateText();
    const auto unknownChildWith = [&] (const std::string& attributes) { return withChild (plain, "<Unknown " + attributes + "/>"); };
    const auto unknownValue = [&] (const std::string& value) { return withChild (plain, "<Unknown v='" + value + "'/>"); };

    std::vector<StateRow> rows;
    for (const bool ascending : { true, false })
    {
        const auto order = std::string (ascending ? ", names ascending" : ", names descending");
        const auto attributes = distinctAttributes (manyAttributes, ascending);
        rows.push_back ({ "174,000 distinct attributes on an unknown child" + order, unknownChildWith (attributes), false });
        rows.push_back ({ "174,000 distinct attributes on a PARAM" + order, withParamAttributes (plain, "ratio", attributes), false });
        rows.push_back ({ "174,000 distinct attributes on the root" + order, withRootAttributes (plain, attributes), false });
    }
    rows.push_back ({ "250,000 unknown children", withChild (plain, repeated ("<a/>", manyChildren)), false });
    rows.push_back ({ "175,000 quotes in a value", unknownValue (std::string (manyQuotes, '"')), true });
    rows.push_back ({ "250,000 tabs in a value", unknownValue (std::string (manyTabs, '\t')), true });
    rows.push_back ({ "250,000 tabs around a parameter's value",
                      withValueAround (plain, "ratio", std::string (manyTabs / 2, '\t'), std::string (manyTabs / 2, '\t')), true });
    rows.push_back ({ "100,000 4-byte characters in a value", unknownValue (repeated ("\xF0\x9F\x98\x80", manyFourByteCharacters)), true });

    // A bar of subnormal length (its hit moved to its start, so the hit
    // fits) is no bar the block could restore.
    rows.push_back ({ "held groove with a subnormal bar length",
                      replacedOnce (replacedOnce (plain, "length=\"4\"", "length=\"1e-39\""), "position=\"1\"", "position=\"0\""), false });

    auto subnormalPosition = plainGroove();
    subnormalPosition.bars[0].hits[0].position = subnormalFloat();
    rows.push_back ({ "held groove with a subnormal hit position", replacedOnce (plain, "position=\"1\"", "position=\"1e-39\""), true,
                      subnormalPosition });

    auto subnormalLevel = plainGroove();
    subnormalLevel.bars[0].hits[0].levelDb = -subnormalFloat();
    rows.push_back (
        { "held groove with a subnormal level", replacedOnce (plain, "level=\"-12\"", "level=\"-1e-39\""), true, subnormalLevel });
    return rows;
}

// The largest state the plug-in writes: every parameter and a full groove of
// eight bars of 128 hits, as one line.
inline std::string fullGrooveStateText()
{
    juce::String groove = "<AccentMemoryState version=\"1\" hold=\"1\" ready=\"1\" bars=\"8\">";
    for (int k = 0; k < 8; ++k)
    {
        groove += "<BAR age=\"" + juce::String (k) + "\" number=\"" + juce::String (-1234567890123 - k) +
                  "\" length=\"15.999999046325684\" hits=\"128\">";
        for (int i = 0; i < 128; ++i)
            groove += "<HIT position=\"" + juce::String (i * 0.12345678901234567, 17) + "\" lane=\"" + juce::String (i % 4) +
                      "\" level=\"-" + juce::String (12.3456789012345 + i, 15) + "\" prominence=\"0.12345679104328156\"/>";
        groove += "</BAR>";
    }
    groove += "</AccentMemoryState>";
    auto document = stateDocument (heldValues());
    addXml (*document, groove);
    return document->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
}

} // namespace varntest::large
