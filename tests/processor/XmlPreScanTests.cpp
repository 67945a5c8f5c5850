#include "processor/XmlPreScan.h"
#include "support/HostileXmlTexts.h"
#include "support/LargeStates.h"
#include "support/StateLoadFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using varncomp::session::maximumXmlDepth;
using varncomp::session::passesXmlPreScan;

std::string nested (int depth, const std::string& innermost = "")
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += innermost;
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

// A held state as a person might write it: declaration, comment, both quote
// styles, self-closing tags, attribute values holding '>' and '/', and the
// four levels root, accent element, bar, hit.
const std::string handWrittenState = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- saved by hand; a > b / c -->
<VarnCompState varncomp_schema="1" note="a/b > c" other='x "y" /> z'>
  <PARAM id="accent_hold" value="1"/>
  <PARAM id="threshold_db" value=" -18 " />
  <AccentMemoryState version="1" hold="1" ready="1" bars="1">
    <BAR age="0" number="12" length="4" hits="2">
      <HIT position="0" lane="0" level="-6.5" prominence="1"/>
      <HIT position="1.5" lane="2" level="-12" prominence="0.25"></HIT>
    </BAR>
  </AccentMemoryState>
</VarnCompState>
)";

struct ScanCase
{
    const char* name;
    std::string text;
    bool passes;
};

TEST (XmlPreScan, AcceptsValidStatesAndRefusesWhatCouldHarmTheParser)
{
    const ScanCase cases[] {
        { "hand-written state four deep", handWrittenState, true },
        { "processing instruction and CDATA", "<?pi x?><A><![CDATA[ <B> ]]></A>", true },
        { "character references", "<A v=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x41;\">&amp;&#12345678;</A>", true },
        { "text holding '>'", "<A>1 > 0</A>", true },
        { "closing tag with a blank", "<A></A >", true },
        { "multi-byte characters", "<A v=\"\xc3\xa9\xe2\x82\xac\">\xf0\x9d\x84\x9e</A>", true },
        { "nesting at the bound", nested (maximumXmlDepth), true },

        { "nesting one beyond the bound", nested (maximumXmlDepth + 1), false },
        // JUCE's parser skips the instruction, then rewinds to read text and
        // skips it again, without end.
        { "processing instruction inside an element", "<A><?pi x?>text</A>", false },
        { "DOCTYPE", "<!DOCTYPE A [<!ENTITY e \"x\">]><A>&e;</A>", false },
        { "DOCTYPE after the declaration", "<?xml version=\"1.0\"?><!DOCTYPE A SYSTEM \"/etc/passwd\"><A/>", false },
        { "entity declaration", "<A><!ENTITY e \"x\"></A>", false },
        { "reference to a named entity", "<A>&e;</A>", false },
        { "named entity in an attribute", "<A v=\"&e;\"/>", false },
        { "bare ampersand", "<A>a & b</A>", false },
        { "empty numeric reference", "<A>&#;</A>", false },
        { "numeric reference too long", "<A>&#x123456789;</A>", false },
        { "unterminated comment", "<A><!-- x</A>", false },
        { "unterminated processing instruction", "<?xml version=\"1.0\"<A/>", false },
        { "unterminated attribute value", "<A v=\"x/>", false },
        { "unterminated CDATA", "<A><![CDATA[ x</A>", false },
        { "element never closed", "<A><B/>", false },
        { "closing tag without an element", "</A>", false },
        { "quoted text where an attribute belongs", "<A \"<B><B>\">", false },
        { "comment inside a tag", "<A <!-- c --> v=\"1\"/>", false },
        { "attribute without a value", "<A v/>", false },
        { "unquoted attribute value", "<A v=1/>", false },
        { "blank after '<'", "< A/>", false },
        { "lone continuation byte", "<A>\x80</A>", false },
        { "sequence cut short at the end", "<A/>\xe2\x82", false },
        { "overlong lead byte", "<A>\xc0\xaf</A>", false },
        { "NUL character", std::string ("<A>\0</A>", 8), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (passesXmlPreScan (c.text), c.passes);
    }
}

// The bounds on how much a document may hold, each at the bound and one
// beyond it; the largest state the plug-in writes passes.
TEST (XmlPreScan, BoundsElementsAttributesAndDistinctNames)
{
    using namespace varncomp::session;
    using varntest::large::distinctAttributes;
    using varntest::large::repeated;

    const auto elementsInsideTheRoot = [] (int count) { return "<A>" + repeated ("<a/>", count) + "</A>"; };
    // Attributes named by the same few names, so only their number counts.
    const auto attributesOnOne = [] (int count)
    {
        std::string attributes;
        for (int i = 0; i < count; ++i)
            attributes += " a" + std::to_string (i % 8) + "=\"\"";
        return "<A" + attributes + "/>";
    };
    // One attribute on each element, each with a name of its own.
    const auto distinctNames = [] (int count)
    {
        std::string text = "<A>";
        for (int i = 0; i < count - 1; ++i)
            text += "<a " + varntest::large::threeCharacterName (i) + "=\"\"/>";
        return text + "</A>";
    };

    const ScanCase cases[] {
        { "the largest state written", varntest::large::fullGrooveStateText(), true },
        // The root, then the rest; the root's own tag is a name too.
        { "elements at the bound", elementsInsideTheRoot (maximumXmlElements - 1), true },
        { "elements beyond the bound", elementsInsideTheRoot (maximumXmlElements), false },
        { "attributes on one element at the bound", attributesOnOne (maximumXmlAttributesPerElement), true },
        { "attributes on one element beyond the bound", attributesOnOne (maximumXmlAttributesPerElement + 1), false },
        // "A" and "a" are two of them.
        { "distinct names at the bound", distinctNames (maximumXmlDistinctNames - 1), true },
        { "distinct names beyond the bound", distinctNames (maximumXmlDistinctNames), false },
        { "distinct names beyond the bound on one element", "<A " + distinctAttributes (maximumXmlDistinctNames, true) + "/>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (passesXmlPreScan (c.text), c.passes);
    }
}

class HostileStates : public varntest::StateLoadTest
{
};

// Each of these would make JUCE's parser expand entities, recurse until the
// stack runs out or loop forever; they must be ignored like any other bad
// state.
TEST_F (HostileStates, AreIgnoredWithoutReachingTheParser)
{
    // Apart from what is added, each document is a valid state.
    const auto valid = varntest::stateDocument (varntest::documentValues())
                           ->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader())
                           .toStdString();
    const auto closing = valid.rfind ("</VarnCompState>");
    const auto withInside = [&] (const std::string& inside) { return valid.substr (0, closing) + inside + valid.substr (closing); };

    const std::string laughs = R"(<!DOCTYPE VarnCompState [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">)"
                               R"(<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;">]>)";
    const ScanCase documents[] {
        { "DOCTYPE with nested entities", laughs + withInside ("<x>&d;&d;&d;</x>"), false },
        { "DOCTYPE naming a file", R"(<!DOCTYPE VarnCompState SYSTEM "/etc/hostname">)" + valid, false },
        { "50,000 nested elements", withInside (nested (50000)), false },
        { "processing instruction followed by text", withInside ("<?pi?>text"), false },
    };

    for (const auto& d : documents)
    {
        SCOPED_TRACE (d.name);
        loadEarlierState();
        const auto before = values();
        load (varntest::framedText (d.text));
        expectEarlierStateKept (before);
    }
}

} // namespace

namespace
{
using varncomp::session::isWellFormedUtf8WithoutNul;

// Every malformed sequence is refused alone, between letters and at the end
// of a text; every character at the edges of each length is accepted.
TEST (XmlPreScan, KnowsWellFormedUtf8AsUnicodeDefinesIt)
{
    for (const auto& sequence : varntest::hostile::malformedSequences())
        for (const auto& text : { sequence.bytes, "a" + sequence.bytes + "b", "ab" + sequence.bytes })
            EXPECT_FALSE (isWellFormedUtf8WithoutNul (text)) << sequence.name;

    for (const auto& sequence : varntest::hostile::wellFormedSequences())
        for (const auto& text : { sequence.bytes, "a" + sequence.bytes + "b", "ab" + sequence.bytes })
            EXPECT_TRUE (isWellFormedUtf8WithoutNul (text)) << sequence.name;

    EXPECT_TRUE (isWellFormedUtf8WithoutNul (""));
    EXPECT_FALSE (isWellFormedUtf8WithoutNul (std::string ("a\0b", 3)));
}
} // namespace
