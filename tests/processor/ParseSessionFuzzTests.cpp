/*
 * Runs a fixed-seed fuzz loop over saved-state parsing. seedTexts builds starting documents: a
 * current one, one holding an earlier groove, an older one without schema or style, two
 * hand-written markup texts and the hostile cases. mutated applies one to four random edits to a
 * seed. Every seventh input is also wrapped in a frame, and blobOf may corrupt that frame's
 * header. varntest::checkParseSession gets the bytes and the processor's parameter tree, and any
 * text it returns fails the test.
 */
#include "fuzz/SessionFuzzing.h"

#include "processor/PluginProcessor.h"
#include "support/HostileXmlTexts.h"
#include "support/StateDocuments.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
std::string singleLine (const juce::XmlElement& document)
{
    return document.toString (juce::XmlElement::TextFormat().singleLine()).toStdString();
}

std::vector<std::string> seedTexts()
{
    // Three documents are built from the same helpers, so the seeds differ only where the edits
    // below make them differ.
    auto current = varntest::stateDocument (varntest::documentValues());
    auto held = varntest::stateDocument (varntest::earlierValues());
    varntest::addXml (*held, varntest::heldElementText());
    auto older = varntest::stateDocument (varntest::documentValues());
    older->removeAttribute ("varncomp_schema");
    older->removeChildElement (varntest::paramNamed (*older, "style"), true);

    // Runs cycle through this vector by index, so each seed, including each hostile case, is
    // mutated about equally often.
    std::vector<std::string> seeds {
        singleLine (*current),
        singleLine (*held),
        singleLine (*older),
        "<?xml version=\"1.0\"?><!-- c --><VarnCompState varncomp_schema='1'><PARAM id=\"ratio\" value=\" 2 "
        "\"/><x><![CDATA[<>]]>&amp;</x></VarnCompState>",
        "<!DOCTYPE VarnCompState [<!ENTITY e \"x\">]><VarnCompState>&e;</VarnCompState>",
    };
    for (const auto& hostileCase : varntest::hostile::stateCases())
        seeds.push_back (hostileCase.document);
    return seeds;
}

// Pieces that change how a text parses, for the mutator to splice in.
const std::vector<std::string> markupPieces {
    "<",
    ">",
    "/>",
    "</",
    "\"",
    "'",
    "=",
    " ",
    "&",
    "&amp;",
    "&#65;",
    "&e;",
    "<!--",
    "-->",
    "<?",
    "?>",
    "<![CDATA[",
    "]]>",
    "<!DOCTYPE",
    "<a>",
    "</a>",
    "<PARAM id=\"ratio\" value=\"2\"/>",
    "<P id=\"ratio\" value=\"nan\"/>",
    "id=\"style\"",
    "value=\"1e39\"",
    "0x1p3",
    "-",
    ".",
    ",",
    "\xc3",
    "\xe2\x82",
    std::string (1, '\0'),
};

std::string mutated (std::string text, std::mt19937& random)
{
    // A bound of 0 gives 0, because bound - 1 would otherwise wrap to the largest size_t.
    const auto pick = [&random] (std::size_t bound)
    { return bound == 0 ? std::size_t (0) : std::uniform_int_distribution<std::size_t> (0, bound - 1) (random); };
    const int steps = 1 + static_cast<int> (pick (4));
    for (int s = 0; s < steps; ++s)
    {
        // The position ranges over 0 to size inclusive, so an insertion can append at the end.
        const auto at = pick (text.size() + 1);
        switch (pick (5))
        {
            case 0:
                // An empty text skips the byte overwrite, since there is no byte to change.
                if (! text.empty())
                    text[pick (text.size())] = static_cast<char> (pick (256));
                break;
            case 1:
                text.insert (at, markupPieces[pick (markupPieces.size())]);
                break;
            case 2:
                // erase stops at the end of the text, so a count of up to 63 near the end just
                // cuts the tail.
                text.erase (at, pick (64));
                break;
            case 3:
                // Copies up to 255 characters of the text into itself, duplicating tags or
                // attributes; a start equal to the size copies nothing.
                text.insert (at, text.substr (pick (text.size() + 1), pick (256)));
                break;
            default:
                // Truncation never grows the text: with size 10, at 3 and a pick of 2 it keeps 5
                // characters.
                text.resize (std::min (text.size(), at + pick (text.size() + 1)));
                break;
        }
    }
    return text;
}

// A framed copy of a text whose header may lie about the length.
std::string blobOf (const std::string& text, std::mt19937& random)
{
    const auto blob = varntest::framedText (text);
    std::string bytes (static_cast<const char*> (blob.getData()), blob.getSize());
    // Half the time one of bytes 4 to 7 gets a random value.
    if (random() % 2 == 0)
        bytes[4 + random() % 4] = static_cast<char> (random() % 256);
    return bytes;
}

// A short, repeatable run of the fuzz target's own check over mutated states,
// so that every build exercises it, whatever the compiler.
TEST (ParseSessionFuzz, FixedSeedRunKeepsEveryPromise)
{
    VarnProcessor processor;
    const auto seeds = seedTexts();
    // A constant seed makes every run see the same 10000 inputs, so a failure reproduces.
    std::mt19937 random (20240611u);

    for (int run = 0; run < 10000; ++run)
    {
        const auto text = mutated (seeds[static_cast<std::size_t> (run) % seeds.size()], random);
        // Runs 0, 7, 14 and so on send a framed blob, and the others send the bare text.
        const auto input = run % 7 == 0 ? blobOf (text, random) : text;
        const auto broken =
            varntest::checkParseSession (reinterpret_cast<const std::uint8_t*> (input.data()), input.size(), processor.getParameterTree());
        // ASSERT stops at the first broken promise and prints the exact input that broke it.
        ASSERT_TRUE (broken.empty()) << broken << "\ninput: " << input;
    }
}

} // namespace
