#pragma once

// Byte sequences that are not well-formed UTF-8, and documents that carry
// them where a reader might let them through: before the root element,
// inside an attribute value and inside the root's text. JUCE's UTF-8 decoder
// turns overlong forms into the characters they spell, so a check that reads
// bytes and a parser that reads characters would see different markup.

#include "support/StateDocuments.h"

#include <string>
#include <vector>

namespace varntest::hostile
{

struct Sequence
{
    std::string name;
    std::string bytes;
};

// The two-, three- and four-byte overlong forms of an ASCII character.
inline std::string overlong (char c, int length)
{
    const auto code = static_cast<unsigned char> (c);
    const auto low = static_cast<char> (0x80 | (code & 0x3f));
    const auto high = static_cast<char> (0x80 | (code >> 6));
    if (length == 2)
        return { static_cast<char> (0xc0 | (code >> 6)), low };
    if (length == 3)
        return { '\xe0', high, low };
    return { '\xf0', '\x80', high, low };
}

inline std::vector<Sequence> malformedSequences()
{
    std::vector<Sequence> sequences;
    const std::pair<char, const char*> spelled[] { { '<', "less-than" },   { '>', "greater-than" }, { '&', "ampersand" }, { '"', "quote" },
                                                   { '\'', "apostrophe" }, { '!', "exclamation" },  { '?', "question" },  { '\0', "NUL" } };
    for (const auto& [c, name] : spelled)
        for (int length = 2; length <= 4; ++length)
            sequences.push_back ({ std::to_string (length) + "-byte overlong " + name, overlong (c, length) });

    const Sequence others[] {
        { "overlong of a two-byte character (U+07FF in three bytes)", "\xe0\x9f\xbf" },
        { "overlong of a three-byte character (U+FFFF in four bytes)", "\xf0\x8f\xbf\xbf" },
        { "first high surrogate U+D800", "\xed\xa0\x80" },
        { "last low surrogate U+DFFF", "\xed\xbf\xbf" },
        { "surrogate pair in CESU-8", "\xed\xa0\xbd\xed\xb8\x80" },
        { "U+110000, past the last code point", "\xf4\x90\x80\x80" },
        { "largest four-byte value", "\xf7\xbf\xbf\xbf" },
        { "five-byte form", "\xf8\x88\x80\x80\x80" },
        { "six-byte form", "\xfc\x84\x80\x80\x80\x80" },
        { "bytes FE and FF", "\xfe\xff" },
        { "lone continuation byte", "\x80" },
        { "two-byte lead cut short", "\xc3" },
        { "three-byte lead cut after one", "\xe2\x82" },
        { "four-byte lead cut after two", "\xf0\x9d\x84" },
        { "lead followed by ASCII", "\xc3(" },
    };
    sequences.insert (sequences.end(), std::begin (others), std::end (others));
    return sequences;
}

// Characters at the edges of each length and around the surrogates: every
// one must still be accepted wherever text may stand.
inline std::vector<Sequence> wellFormedSequences()
{
    return {
        { "U+0080", "\xc2\x80" },          { "U+07FF", "\xdf\xbf" },          { "U+0800", "\xe0\xa0\x80" },
        { "U+D7FF", "\xed\x9f\xbf" },      { "U+E000", "\xee\x80\x80" },      { "U+FFFD", "\xef\xbf\xbd" },
        { "U+10000", "\xf0\x90\x80\x80" }, { "U+1D11E", "\xf0\x9d\x84\x9e" }, { "U+10FFFF", "\xf4\x8f\xbf\xbf" },
    };
}

enum class Place
{
    beforeRoot,
    attributeValue,
    rootText
};

inline const char* nameOf (Place place)
{
    return place == Place::beforeRoot ? "before the root" : place == Place::attributeValue ? "in an attribute value" : "in the root's text";
}

inline constexpr Place everyPlace[] { Place::beforeRoot, Place::attributeValue, Place::rootText };

// A document with the marks where a sequence can stand.
struct Template
{
    static constexpr const char* beforeRootMark = "{BEFORE-ROOT}";
    static constexpr const char* attributeMark = "{ATTRIBUTE}";
    static constexpr const char* textMark = "{TEXT}";

    std::string text;

    static void replace (std::string& text, const std::string& mark, const std::string& with)
    {
        const auto at = text.find (mark);
        if (at != std::string::npos)
            text.replace (at, mark.size(), with);
    }

    // The document with `bytes` at one place and nothing at the others.
    std::string with (Place place, const std::string& bytes) const
    {
        auto result = text;
        replace (result, beforeRootMark, place == Place::beforeRoot ? bytes : "");
        replace (result, attributeMark, place == Place::attributeValue ? bytes : "");
        replace (result, textMark, place == Place::rootText ? bytes : "");
        return result;
    }

    std::string plain() const { return with (Place::rootText, ""); }
};

// Makes a template from a document of one root element: `rootOpening` is the
// root's start tag as it stands in `document` (up to but not including its
// '>'), to which the attribute with its mark is added; the text mark goes
// just inside the root and the before-root mark after the declaration.
inline Template templateOf (std::string document, const std::string& rootOpening)
{
    const auto at = document.find (rootOpening);
    document.replace (at, rootOpening.size(), rootOpening + " note=\"a" + Template::attributeMark + "b\"");
    const auto close = document.find ('>', at);
    if (document.compare (close - 1, 1, "/") == 0)
    {
        // A self-closing root is opened so that it can hold text.
        const auto tag = rootOpening.substr (1, rootOpening.find (' ') - 1);
        document.replace (close - 1, 2, std::string (">") + Template::textMark + "</" + tag + ">");
    }
    else
    {
        document.insert (close + 1, Template::textMark);
    }
    const auto declarationEnd = document.find ("?>");
    document.insert (declarationEnd == std::string::npos ? 0 : declarationEnd + 2, Template::beforeRootMark);
    return { document };
}

// The text of an attribute's value in a document replaced by `value`: the
// first value after `anchor`.
inline std::string withValueAfter (std::string document, const std::string& anchor, const std::string& value)
{
    const auto at = document.find (anchor);
    const auto open = document.find ('"', at + anchor.size()) + 1;
    const auto close = document.find ('"', open);
    return document.replace (open, close - open, value);
}

// The attacks seen in the field, written with overlong characters so that
// the markup is invisible to a reader of bytes.
struct Attack
{
    std::string name;
    std::string document;
};

inline std::string overlongMarkup (const std::string& markup)
{
    std::string result;
    for (const char c : markup)
        result += (c == '<' || c == '&' || c == '"') ? overlong (c, 3) : std::string (1, c);
    return result;
}

// `rootTag` names the document's root; `valueAnchor` finds the attribute
// whose value an entity would set, such as threshold_db.
inline std::vector<Attack> attacksOn (const Template& document, const std::string& rootTag, const std::string& valueAnchor,
                                      std::size_t largestDocument)
{
    const auto doctype = [&rootTag] (const std::string& entity, const std::string& value)
    { return overlongMarkup ("<!DOCTYPE " + rootTag + " [<!ENTITY " + entity + " \"" + value + "\">]>"); };

    std::vector<Attack> attacks;
    {
        auto text = document.text;
        // JUCE's parser takes a nested entity's name from the third
        // character of the value on, so "&xa;" names "a" itself.
        Template::replace (text, Template::beforeRootMark, doctype ("a", overlongMarkup ("&xa;")));
        Template::replace (text, Template::attributeMark, "");
        Template::replace (text, Template::textMark, overlongMarkup ("&a;"));
        attacks.push_back ({ "recursive entity", text });
    }
    attacks.push_back (
        { "processing instruction and text inside the root", document.with (Place::rootText, overlongMarkup ("<") + "?pi?>text") });
    attacks.push_back ({ "quote ending a value early, then an instruction and text",
                         document.with (Place::attributeValue, overlongMarkup ("\"") + "><?pi?>text") });

    {
        const std::string entityText (20000, 'x');
        const auto reference = overlongMarkup ("&e;");
        auto text = document.text;
        Template::replace (text, Template::beforeRootMark, doctype ("e", entityText));
        Template::replace (text, Template::attributeMark, "");
        std::string references;
        while (text.size() + references.size() + reference.size() <= largestDocument)
            references += reference;
        Template::replace (text, Template::textMark, references);
        attacks.push_back ({ "one large entity referenced thousands of times", text });
    }
    {
        auto text = withValueAfter (document.plain(), valueAnchor, overlongMarkup ("&t;"));
        const auto declarationEnd = text.find ("?>") + 2;
        text.insert (declarationEnd, doctype ("t", "-42"));
        attacks.push_back ({ "internal entity setting a value", text });
    }
    return attacks;
}

// Both readers take files of this size; the large-entity attack is built up
// to it.
inline constexpr std::size_t largestHostileDocument = 63000;

struct Case
{
    std::string name;
    std::string document;
};

// Every malformed sequence at every place, a document cut inside a
// character, and the attacks.
inline std::vector<Case> casesFor (const Template& document, const std::string& rootTag, const std::string& valueAnchor)
{
    std::vector<Case> cases;
    for (const auto& sequence : malformedSequences())
        for (const auto place : everyPlace)
            cases.push_back ({ sequence.name + " " + nameOf (place), document.with (place, sequence.bytes) });
    cases.push_back ({ "three-byte lead cut by the end of the document", document.plain() + "\xe2\x82" });
    for (const auto& attack : attacksOn (document, rootTag, valueAnchor, largestHostileDocument))
        cases.push_back ({ attack.name, attack.document });
    return cases;
}

// A stored state as the current version writes it, with documentValues().
inline Template stateTemplate()
{
    const auto document = stateDocument (documentValues());
    const auto text = document->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader()).toStdString();
    return templateOf ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text, "<VarnCompState");
}

inline std::vector<Case> stateCases()
{
    return casesFor (stateTemplate(), "VarnCompState", "id=\"threshold_db\"");
}

} // namespace varntest::hostile
