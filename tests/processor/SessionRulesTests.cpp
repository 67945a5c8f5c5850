/*
 * Checks that a state load takes a document whole or ignores it whole. Each RuleCase starts from
 * the complete document of documentValues and applies an Edit, a function changing the XML; both()
 * chains two Edits. A case may also build its own blob. The blob is loaded over an earlier state.
 * A rejected case must leave that earlier state untouched. An accepted case must load every
 * present value, take the rule default for each absent one, apply loadedAs, and queue an accent
 * restore.
 */
#include "support/StateLoadFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <utility>

namespace
{
using varntest::paramNamed;

using Edit = std::function<void (juce::XmlElement&)>;

Edit valueText (const juce::String& id, const juce::String& text)
{
    // The text goes in exactly as given, so blanks, units and hexadecimal forms reach the loader
    // unchanged.
    return [id, text] (juce::XmlElement& document) { paramNamed (document, id)->setAttribute ("value", text); };
}

Edit without (std::vector<juce::String> ids)
{
    // The ids are captured by value, so the Edit still works after the vector argument is gone.
    return [ids] (juce::XmlElement& document)
    {
        for (const auto& id : ids)
            document.removeChildElement (paramNamed (document, id), true);
    };
}

Edit withoutSchema()
{
    return [] (juce::XmlElement& document) { document.removeAttribute ("varncomp_schema"); };
}

Edit schemaText (const juce::String& text)
{
    return [text] (juce::XmlElement& document) { document.setAttribute ("varncomp_schema", text); };
}

Edit child (const juce::String& xmlText)
{
    return [xmlText] (juce::XmlElement& document) { varntest::addXml (document, xmlText); };
}

// The order matters: the base64 and duplicate cases first remove ratio, so that the added child is
// the document's only ratio PARAM.
Edit both (Edit first, Edit second)
{
    return [first, second] (juce::XmlElement& document)
    {
        first (document);
        second (document);
    };
}

juce::String base64Of (const char* text)
{
    // strlen leaves the terminating zero out of the encoded bytes.
    return juce::MemoryBlock (text, std::strlen (text)).toBase64Encoding();
}

// Each of these ids gets its own "missing" case below, and every one of them must be rejected.
std::vector<juce::String> requiredIds()
{
    return { "threshold_db", "ratio", "knee_db", "range_db", "attack_ms", "release_ms", "hold_ms", "wet_db", "dry_db" };
}

// Every other parameter from expectedParameters may be absent in an older state that has no
// schema.
std::vector<juce::String> optionalIds()
{
    const auto required = requiredIds();
    std::vector<juce::String> ids;
    for (const auto& row : varntest::expectedParameters())
        if (std::find (required.begin(), required.end(), row.id) == required.end())
            ids.push_back (row.id);
    return ids;
}

// slopeIds (3) gives sc_1_slope to sc_3_slope.
std::vector<juce::String> slopeIds (int count)
{
    std::vector<juce::String> ids;
    for (int n = 1; n <= count; ++n)
        ids.push_back ("sc_" + juce::String (n) + "_slope");
    return ids;
}

// Blob of the document document padded with an unknown child to exactly `size` bytes.
juce::MemoryBlock blobOfSize (juce::XmlElement& document, size_t size)
{
    auto* pad = document.createNewChildElement ("PAD");
    pad->setAttribute ("x", juce::String());
    // The first blob already carries an empty x attribute, so the second differs only by the 'a'
    // characters. With 900 bytes unpadded and a size of 1048576, 1047676 of them are added.
    const auto unpadded = varntest::blobOf (document).getSize();
    pad->setAttribute ("x", juce::String::repeatedString ("a", static_cast<int> (size - unpadded)));
    return varntest::blobOf (document);
}

struct RuleCase
{
    std::string name;
    Edit edit;
    bool accepted;
    std::vector<std::pair<juce::String, float>> loadedAs {}; // values whose document text is not the plain number
    // When set, this builds the blob from the edited document in place of varntest::blobOf.
    std::function<juce::MemoryBlock (juce::XmlElement&)> blob {};
};

std::vector<RuleCase> ruleCases()
{
    // Rejected cases keep the earlier state. Rule groups: schema and style come together or not at
    // all, except that a document without a schema may lack style. Both gains or neither must be
    // present, and the six slopes come all or none. A value must be a finite number within single
    // precision and within range, with blanks allowed only around it. Switches take only 0 or 1,
    // and choices only whole indices. A known id may appear once, and no ambiguous attribute twin
    // may carry it.
    std::vector<RuleCase> cases {
        { "complete document", {}, true },
        { "older state: no schema, no style", both (withoutSchema(), without ({ "style" })), true },
        { "older state with only the required values", both (withoutSchema(), without (optionalIds())), true },
        { "schema without style", without ({ "style" }), false },
        { "style without schema", withoutSchema(), false },
        { "schema 2", schemaText ("2"), false },
        { "schema 1.0", schemaText ("1.0"), false },
        { "schema with a blank", schemaText (" 1"), false },
        { "schema empty", schemaText (""), false },
        { "root of another type", [] (juce::XmlElement& d) { d.setTagName ("OtherState"); }, false },
        { "root type in other case", [] (juce::XmlElement& d) { d.setTagName ("varncompstate"); }, false },

        { "input gain without output gain", without ({ "output_gain_db" }), false },
        { "output gain without input gain", without ({ "input_gain_db" }), false },
        { "neither gain", without ({ "input_gain_db", "output_gain_db" }), true },
        { "three of six slopes", without (slopeIds (3)), false },
        { "five of six slopes", without ({ "sc_4_slope" }), false },
        { "no slopes", without (slopeIds (6)), true },

        { "value with blanks around it", valueText ("threshold_db", " \t-18\n "), true, { { "threshold_db", -18.0f } } },
        { "value with a unit", valueText ("threshold_db", "-18dB"), false },
        { "value with a blank inside", valueText ("threshold_db", "-1 8"), false },
        { "empty value", valueText ("threshold_db", ""), false },
        { "blank value", valueText ("threshold_db", "  "), false },
        { "value without a number", valueText ("threshold_db", "loud"), false },
        { "value with a decimal comma", valueText ("threshold_db", "-18,5"), false },
        { "value in exponent form", valueText ("threshold_db", "-1.85e1"), true, { { "threshold_db", -18.5f } } },
        { "hexadecimal value loads as validated", valueText ("ratio", "0x1.8p1"), true, { { "ratio", 3.0f } } },
        { "value beyond single precision", valueText ("threshold_db", "-1e39"), false },
        { "value just beyond the largest float", valueText ("threshold_db", "-3.5e38"), false },
        { "value overflowing double", valueText ("threshold_db", "-1e400"), false },
        { "value underflowing double", valueText ("threshold_db", "-1e-400"), false },
        { "infinite value", valueText ("threshold_db", "-inf"), false },
        { "not a number", valueText ("threshold_db", "nan"), false },
        { "PARAM without value", [] (juce::XmlElement& d) { paramNamed (d, "ratio")->removeAttribute ("value"); }, false },

        { "switch at 1.0", valueText ("bypass", "1.0"), true, { { "bypass", 1.0f } } },
        { "switch at 0.5", valueText ("bypass", "0.5"), false },
        { "switch at 2", valueText ("auto_gain", "2"), false },
        { "switch below 0", valueText ("accent_hold", "-1"), false },
        { "style 3.5", valueText ("style", "3.5"), false },
        { "style 13 (last)", valueText ("style", "13"), true, { { "style", 13.0f } } },
        { "style 14", valueText ("style", "14"), false },
        { "bars 8", valueText ("accent_memory_bars", "8"), true, { { "accent_memory_bars", 8.0f } } },
        { "bars 9", valueText ("accent_memory_bars", "9"), false },
        { "bars 2.5", valueText ("accent_memory_bars", "2.5"), false },

        { "threshold at its top, 0", valueText ("threshold_db", "0"), true, { { "threshold_db", 0.0f } } },
        { "threshold 0.0001", valueText ("threshold_db", "0.0001"), false },
        { "threshold -1e-50", valueText ("threshold_db", "-1e-50"), true, { { "threshold_db", 0.0f } } },
        { "threshold at its bottom, -60", valueText ("threshold_db", "-60"), true, { { "threshold_db", -60.0f } } },
        { "threshold -60.001", valueText ("threshold_db", "-60.001"), false },
        { "knee -1e-50", valueText ("knee_db", "-1e-50"), false },
        { "knee -0", valueText ("knee_db", "-0"), true, { { "knee_db", 0.0f } } },
        // 100.00001 is 100.0000076 as a float, above the end; 100.000001
        // rounds to 100 exactly.
        { "stereo link a float step above 100", valueText ("stereo_link", "100.00001"), false },
        { "stereo link rounding to 100", valueText ("stereo_link", "100.000001"), true, { { "stereo_link", 100.0f } } },

        { "duplicate known id", child ("<PARAM id=\"ratio\" value=\"5\"/>"), false },
        { "unknown id", child ("<PARAM id=\"ratio_x\" value=\"abc\"/>"), true },
        { "id in other case", child ("<PARAM id=\"RATIO\" value=\"abc\"/>"), true },
        { "PARAM without id", child ("<PARAM value=\"abc\"/>"), true },
        { "other child", child ("<Notes text=\"abc\"><Line/></Notes>"), true },
        { "other child carrying a parameter id", child ("<Setting id=\"ratio\" value=\"nan\"/>"), false },
        { "PARAM in other case carrying a parameter id", child ("<param id=\"ratio\" value=\"7\"/>"), false },
        // JUCE's tree reads "base64:x" as a property x, the first one found winning.
        { "PARAM with a base64 twin of its value",
          both (without ({ "ratio" }), child ("<PARAM base64:value=\"" + base64Of ("abcd") + "\" id=\"ratio\" value=\"5\"/>")), false },
        { "PARAM with a base64 twin of its id",
          both (without ({ "ratio" }), child ("<PARAM base64:id=\"" + base64Of ("ratio_x") + "\" id=\"ratio\" value=\"5\"/>")), false },
        // Of two attributes with one name, JUCE's tree reads the first and saves the last.
        { "PARAM with two values", both (without ({ "ratio" }), child ("<PARAM id=\"ratio\" value=\"5\" value=\"400\"/>")), false },
        { "other child with two ids", child ("<Notes id=\"notes\" id=\"ratio\" value=\"400\"/>"), false },
    };

    // One rejected case per required id, each naming the id it drops.
    for (const auto& id : requiredIds())
        cases.push_back ({ "missing " + id.toStdString(), without ({ id }), false });

    // A blob case has no edit and no loadedAs, so an accepted one loads exactly documentValues.
    const auto blobCase = [] (std::string name, bool accepted, std::function<juce::MemoryBlock (juce::XmlElement&)> blob) {
        return RuleCase { std::move (name), {}, accepted, {}, std::move (blob) };
    };

    // 1048576 bytes loads while one byte more is ignored, which marks the size limit exactly.
    cases.push_back (blobCase ("blob of 1,048,576 bytes", true, [] (juce::XmlElement& d) { return blobOfSize (d, 1048576); }));
    cases.push_back (blobCase ("blob of 1,048,577 bytes", false, [] (juce::XmlElement& d) { return blobOfSize (d, 1048577); }));
    cases.push_back (blobCase ("blob of 0 bytes", false, [] (juce::XmlElement&) { return juce::MemoryBlock(); }));
    // These are the bare XML bytes without the framing that varntest::blobOf adds.
    cases.push_back (blobCase ("plain text without framing", false,
                               [] (juce::XmlElement& d)
                               { return juce::MemoryBlock (d.toString().toRawUTF8(), d.toString().getNumBytesAsUTF8()); }));
    cases.push_back (blobCase ("XML cut short", false,
                               [] (juce::XmlElement& d)
                               {
                                   auto blob = varntest::blobOf (d);
                                   // Halving the size cuts the XML partway through.
                                   blob.setSize (blob.getSize() / 2);
                                   return blob;
                               }));
    return cases;
}

class SessionRules : public varntest::StateLoadTest
{
};

TEST_F (SessionRules, AcceptOrIgnoreWholeDocuments)
{
    const auto rows = varntest::expectedParameters();
    for (const auto& c : ruleCases())
    {
        SCOPED_TRACE (c.name);
        // Each case reloads the earlier state first, so a rejected load can be told apart from one
        // that took documentValues.
        loadEarlierState();
        const auto before = values();

        // A fresh document for each case keeps one case's edits from leaking into the next.
        auto document = varntest::stateDocument (varntest::documentValues());
        if (c.edit)
            c.edit (*document);
        load (c.blob ? c.blob (*document) : varntest::blobOf (*document));

        if (! c.accepted)
        {
            expectEarlierStateKept (before);
            continue;
        }

        // Present values load, missing ones take their rule defaults.
        auto expected = varntest::documentValues();
        const auto defaults = varntest::ruleDefaults();
        // For example, "neither gain" removes both gain PARAMs, so those two rows expect their
        // rule defaults.
        for (size_t i = 0; i < rows.size(); ++i)
            if (paramNamed (*document, rows[i].id) == nullptr)
                expected[i] = defaults[i];
        // For example, " \t-18\n " is expected as -18 and "-1e-50" as a threshold of 0.
        for (const auto& [id, value] : c.loadedAs)
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].id == id)
                    expected[i] = value;

        expectValues (expected);
        // Every accepted load must queue an accent restore, whatever the case.
        const auto queued = processor.queuedAccentRestore();
        ASSERT_TRUE (queued.has_value());
        EXPECT_FALSE (queued->hold) << "a state without Accent Hold queues an empty groove";
    }
}

TEST_F (SessionRules, NullDataAndNegativeSizesAreIgnored)
{
    // Without loadEarlierState, the baseline here is the fixture's starting values.
    const auto before = values();
    const auto blob = varntest::blobOf (*varntest::stateDocument (varntest::documentValues()));
    // Null data with a real size, and real data with a size of -1, must both be ignored.
    processor.setStateInformation (nullptr, static_cast<int> (blob.getSize()));
    processor.setStateInformation (blob.getData(), -1);
    expectEarlierStateKept (before);
}

} // namespace
