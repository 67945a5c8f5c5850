#include "support/AccentRig.h"
#include "support/GlobalDecimalComma.h"
#include "support/GroovePlayer.h"
#include "support/GrooveRecords.h"
#include "support/ProcessorHarness.h"
#include "support/ScriptedPlayHead.h"
#include "support/StateLoadFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{
using varntest::addXml;
using varntest::heldElementText;
using varntest::paramNamed;

int heldElementCount (const juce::XmlElement& document)
{
    int count = 0;
    for (const auto* child : document.getChildIterator())
        count += child->getTagName() == "AccentMemoryState" ? 1 : 0;
    return count;
}

std::unique_ptr<juce::XmlElement> savedDocument (VarnProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
}

void setPlainValue (VarnProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.getParameterTree().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

class StoredState : public varntest::StateLoadTest
{
};

struct HeldCase
{
    const char* name;
    int hold;              // the document's accent_hold value
    juce::String children; // held elements and other children, as XML
    bool accepted;
};

TEST_F (StoredState, HeldElementIsPresentExactlyWhenAccentHoldIsOn)
{
    const HeldCase cases[] {
        { "hold off, no element", 0, "", true },
        { "hold on, one element", 1, heldElementText (1, 0), true },
        { "hold on without the element", 1, "", false },
        { "hold off with an element", 0, heldElementText (1, 0), false },
        { "hold on, two elements", 1, heldElementText (1, 0) + heldElementText (1, 0), false },
        { "element whose hold flag is off", 1, heldElementText (0, 0), false },
        { "element that does not decode", 1, "<AccentMemoryState version=\"1\" hold=\"1\" ready=\"0\" bars=\"1\"/>", false },
        { "element with a tag in other case", 1, "<accentmemorystate version=\"1\" hold=\"1\" ready=\"0\" bars=\"0\"/>", false },
        { "element below another child", 1, "<Other>" + heldElementText (1, 0) + "</Other>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        loadEarlierState();
        const auto before = values();

        auto document = varntest::stateDocument (varntest::documentValues());
        paramNamed (*document, "accent_hold")->setAttribute ("value", c.hold);
        auto wrapper = juce::parseXML ("<w>" + c.children + "</w>");
        ASSERT_NE (wrapper, nullptr);
        while (auto* child = wrapper->getFirstChildElement())
        {
            wrapper->removeChildElement (child, false);
            document->addChildElement (child);
        }
        load (varntest::blobOf (*document));

        if (! c.accepted)
        {
            expectEarlierStateKept (before);
            continue;
        }

        // Every row is ready = 0, unlike the earlier state's element.
        const auto queued = processor.queuedAccentRestore();
        ASSERT_TRUE (queued.has_value());
        EXPECT_EQ (queued->hold, c.hold == 1);
        EXPECT_FALSE (queued->ready);
        EXPECT_EQ (queued->groove.count, 0);
        EXPECT_EQ (values()[varncomp::param::accentHold], static_cast<float> (c.hold)) << "accent_hold";
    }
}

TEST_F (StoredState, SavedStateLoadsBackUnchanged)
{
    auto document = varntest::stateDocument (varntest::documentValues());
    paramNamed (*document, "accent_hold")->setAttribute ("value", 1);
    addXml (*document, heldElementText (1, 0));
    load (varntest::blobOf (*document));
    const auto loaded = values();

    const auto saved = savedDocument (processor);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getTagName(), "VarnCompState");
    EXPECT_EQ (saved->getStringAttribute ("varncomp_schema"), "1");
    EXPECT_EQ (saved->getNumChildElements(), 59 + 1);
    EXPECT_EQ (heldElementCount (*saved), 1);

    VarnProcessor fresh;
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    fresh.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    EXPECT_EQ (varntest::rawValuesOf (fresh.getParameterTree()), loaded);
    const auto queued = fresh.queuedAccentRestore();
    ASSERT_TRUE (queued.has_value());
    EXPECT_TRUE (queued->hold);
}

// Something in the host may give the C++ global locale a decimal comma. A
// saved state still writes its numbers with a point and loads back bit for
// bit, and documents that loading completes with defaults or rewrites load
// exactly as they do under the classic locale.
TEST_F (StoredState, NumbersKeepTheirPointUnderACommaDecimalGlobalLocale)
{
    auto held = varntest::stateDocument (varntest::documentValues());
    paramNamed (*held, "accent_hold")->setAttribute ("value", 1);
    addXml (*held, varntest::heldGrooveText (7, 2));

    // Lacks the gains and every band's Q, which loading fills in.
    auto older = varntest::stateDocument (varntest::documentValues());
    older->removeAttribute ("varncomp_schema");
    for (const auto* id : { "style", "input_gain_db", "output_gain_db", "sc_1_q", "sc_2_q", "sc_3_q", "sc_4_q", "sc_5_q", "sc_6_q" })
        older->removeChildElement (paramNamed (*older, id), true);

    // A hexadecimal number, which JUCE's own reader would take as -0.
    auto hexadecimal = varntest::stateDocument (varntest::documentValues());
    paramNamed (*hexadecimal, "threshold_db")->setAttribute ("value", "-0x1.8p4");

    std::vector<juce::MemoryBlock> blobs;
    std::vector<std::vector<float>> classicValues;
    for (const auto* document : { held.get(), older.get(), hexadecimal.get() })
    {
        blobs.push_back (varntest::blobOf (*document));
        load (blobs.back());
        classicValues.push_back (values());
    }
    ASSERT_EQ (classicValues[2][0], -24.0f);

    varntest::GlobalDecimalComma comma;
    for (std::size_t i = 0; i < blobs.size(); ++i)
    {
        load (blobs[(i + 1) % blobs.size()]);
        load (blobs[i]);
        EXPECT_EQ (values(), classicValues[i]) << "document " << i;
    }

    load (blobs[0]);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const std::string savedText (static_cast<const char*> (saved.getData()) + 8, saved.getSize() - 8);
    EXPECT_EQ (savedText.find (','), std::string::npos) << savedText;

    VarnProcessor fresh;
    fresh.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (varntest::rawValuesOf (fresh.getParameterTree()), classicValues[0]);
    const auto queued = fresh.queuedAccentRestore();
    ASSERT_TRUE (queued.has_value());
    EXPECT_TRUE (queued->hold);
}

// What the rules ignore loads as before but is not kept: the next save
// writes the root, its schema mark and one "PARAM" per parameter with its id
// and value, nothing else.
TEST_F (StoredState, ASaveWritesOnlyWhatThePluginWrites)
{
    auto document = varntest::stateDocument (varntest::documentValues());
    document->setAttribute ("unknown_root", "x");
    paramNamed (*document, "ratio")->setAttribute ("unit", "\"quoted\"\t");
    addXml (*document, "<Unknown a=\"1\" b=\"2\"><Deeper c=\"3\"/></Unknown>");
    addXml (*document, "<PARAM id=\"no_such_parameter\" value=\"1\"/>");
    addXml (*document, "<PARAM id=\"Ratio\" value=\"2\"/>");
    load (varntest::blobOf (*document));
    expectValues (varntest::documentValues());

    const auto saved = savedDocument (processor);
    ASSERT_NE (saved, nullptr);
    ASSERT_EQ (saved->getNumAttributes(), 1);
    EXPECT_EQ (saved->getAttributeName (0), "varncomp_schema");
    const auto rows = varntest::expectedParameters();
    ASSERT_EQ (saved->getNumChildElements(), static_cast<int> (rows.size()));
    for (const auto* child : saved->getChildIterator())
    {
        EXPECT_EQ (child->getTagName(), "PARAM");
        ASSERT_EQ (child->getNumAttributes(), 2);
        EXPECT_EQ (child->getAttributeName (0), "id");
        EXPECT_EQ (child->getAttributeName (1), "value");
    }
}

// A state this plug-in wrote saves the very same bytes once loaded, also
// one whose values a load reads as written (blanks around a number, digits
// beyond a float's) but whose text is not the plug-in's own.
TEST_F (StoredState, ALoadedStateSavesAsThePluginWritesIt)
{
    juce::MemoryBlock written;
    processor.getStateInformation (written);
    VarnProcessor again;
    again.setStateInformation (written.getData(), static_cast<int> (written.getSize()));
    juce::MemoryBlock rewritten;
    again.getStateInformation (rewritten);
    EXPECT_EQ (rewritten, written);

    auto padded = varntest::stateDocument (varntest::documentValues());
    paramNamed (*padded, "threshold_db")->setAttribute ("value", " \t-30.00000000000000000000001\n");
    load (varntest::blobOf (*padded));
    const auto saved = savedDocument (processor);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (paramNamed (*saved, "threshold_db")->getStringAttribute ("value"), "-30");
}

// A host can push a value that is not a number into a parameter. The save
// writes what the engines run in its place for a threshold (-18 dB) and the
// parameter's default for any other, so the session still loads, with every
// other value as it was.
TEST (StoredNonFiniteValue, IsSavedAsAValueALoadTakes)
{
    const auto rows = varntest::expectedParameters();
    const auto earlier = varntest::earlierValues();
    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE (rows[i].id.toStdString());
        VarnProcessor processor;
        for (size_t k = 0; k < rows.size(); ++k)
            setPlainValue (processor, rows[k].id, earlier[k]);
        const auto before = varntest::rawValuesOf (processor.getParameterTree());
        processor.getParameterTree().getParameter (rows[i].id)->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        const float held = processor.getParameterTree().getRawParameterValue (rows[i].id)->load();

        juce::MemoryBlock blob;
        processor.getStateInformation (blob);
        VarnProcessor fresh;
        fresh.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        const auto loaded = varntest::rawValuesOf (fresh.getParameterTree());
        for (size_t k = 0; k < rows.size(); ++k)
            if (k != i)
                EXPECT_EQ (loaded[k], before[k]) << rows[k].id;
        // Choices round a value that is not a number to an index: they never hold one.
        const float expected = std::isfinite (held) ? held : rows[i].id == "threshold_db" ? -18.0f : rows[i].defaultValue;
        EXPECT_NEAR (loaded[i], expected, varntest::loadTolerance (rows[i]));
    }
}

TEST_F (StoredState, SavingWritesAFreshHeldElementOrNone)
{
    // The loaded element says ready. While its restore waits, a save writes
    // it as loaded; once a block has applied and published it, the element is
    // written afresh from the display snapshot, which is not ready without bars.
    auto document = varntest::stateDocument (varntest::documentValues());
    paramNamed (*document, "accent_hold")->setAttribute ("value", 1);
    addXml (*document, heldElementText (1, 1));
    load (varntest::blobOf (*document));

    auto saved = savedDocument (processor);
    ASSERT_NE (saved, nullptr);
    ASSERT_EQ (heldElementCount (*saved), 1);
    EXPECT_EQ (saved->getChildByName ("AccentMemoryState")->getStringAttribute ("ready"), "1");

    varntest::processSilence (processor, 64);
    saved = savedDocument (processor);
    ASSERT_NE (saved, nullptr);
    ASSERT_EQ (heldElementCount (*saved), 1);
    const auto* held = saved->getChildByName ("AccentMemoryState");
    EXPECT_EQ (held->getStringAttribute ("hold"), "1");
    EXPECT_EQ (held->getStringAttribute ("ready"), "0");

    setPlainValue (processor, "accent_hold", 0.0f);
    saved = savedDocument (processor);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (heldElementCount (*saved), 0);
}

// Flips Accent Hold while the parameter tree is being copied for saving,
// after the hold value itself has been copied: the race between a host's
// save and a user's click, made deterministic.
class FlipHoldDuringCopy : public juce::ValueTree::Listener
{
public:
    FlipHoldDuringCopy (juce::AudioProcessorValueTreeState& treeToUse, bool holdAfterFlip) : tree (treeToUse), flipTo (holdAfterFlip)
    {
        tree.state.addListener (this);
    }
    ~FlipHoldDuringCopy() override { tree.state.removeListener (this); }

    void valueTreePropertyChanged (juce::ValueTree& child, const juce::Identifier&) override
    {
        if (flipped || child.getProperty ("id").toString() != "threshold_db")
            return;
        flipped = true;
        tree.getParameter ("accent_hold")->setValueNotifyingHost (flipTo ? 1.0f : 0.0f);
    }

    bool flipped = false;

private:
    juce::AudioProcessorValueTreeState& tree;
    bool flipTo;
};

TEST_F (StoredState, HoldDecisionFollowsTheCopiedDocumentNotTheLiveParameter)
{
    for (const bool holdWhenCopied : { true, false })
    {
        SCOPED_TRACE (holdWhenCopied ? "switched off during the save" : "switched on during the save");
        VarnProcessor saver;
        setPlainValue (saver, "accent_hold", holdWhenCopied ? 1.0f : 0.0f);
        setPlainValue (saver, "threshold_db", -30.0f);

        juce::MemoryBlock blob;
        {
            FlipHoldDuringCopy flip (saver.getParameterTree(), ! holdWhenCopied);
            saver.getStateInformation (blob);
            ASSERT_TRUE (flip.flipped);
        }
        ASSERT_EQ (saver.getParameterTree().getRawParameterValue ("accent_hold")->load(), holdWhenCopied ? 0.0f : 1.0f)
            << "the live parameter must have moved after the copy";

        const auto saved = juce::AudioProcessor::getXmlFromBinary (blob.getData(), static_cast<int> (blob.getSize()));
        ASSERT_NE (saved, nullptr);
        ASSERT_EQ (paramNamed (*saved, "accent_hold")->getDoubleAttribute ("value"), holdWhenCopied ? 1.0 : 0.0);
        EXPECT_EQ (heldElementCount (*saved), holdWhenCopied ? 1 : 0);

        // The document agrees with itself, so a new instance takes it.
        VarnProcessor loader;
        loader.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        EXPECT_EQ (loader.getParameterTree().getRawParameterValue ("threshold_db")->load(), -30.0f);
        EXPECT_EQ (loader.getParameterTree().getRawParameterValue ("accent_hold")->load(), holdWhenCopied ? 1.0f : 0.0f);
    }
}

TEST_F (StoredState, QueuedRestoreIsReplacedByALaterLoadAndTakenByPreparation)
{
    load (varntest::blobOf (*varntest::stateDocument (varntest::documentValues())));
    auto queued = processor.queuedAccentRestore();
    ASSERT_TRUE (queued.has_value());
    EXPECT_FALSE (queued->hold) << "the later load replaces the earlier restore";

    processor.prepareToPlay (48000.0, 512);
    EXPECT_FALSE (processor.queuedAccentRestore().has_value());
}

TEST (StoredHeldGroove, ALearnedGrooveSavedUnderAccentHoldReturnsInAFreshInstance)
{
    // A click on every quarter at 120 bpm for three bars and a quarter: bars
    // 0 to 2 are committed once the line of bar 3 has passed.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    constexpr std::int64_t quarter = 24000;
    std::vector<float> clicks (static_cast<size_t> (13 * quarter));
    for (std::int64_t q = 0; q < 12; ++q)
        varntest::addClick (clicks, q * quarter, 0.5f);

    varntest::ProcessorHarness learner;
    learner.prepare (rate, blockSize);
    varntest::ScriptedPlayHead playHead;
    learner.processor().setPlayHead (&playHead);
    learner.process ({ clicks, clicks }, blockSize, [&] (int samples) { playHead.advance (samples, rate); });
    learner.processor().setPlayHead (nullptr);
    learner.set ("accent_hold", 1.0f);

    const auto learned = learner.processor().readAccentSnapshot();
    ASSERT_EQ (learned.groove.count, 3);
    ASSERT_GT (learned.groove.bars[0].hitCount, 0);

    juce::MemoryBlock blob;
    learner.processor().getStateInformation (blob);

    VarnProcessor fresh;
    fresh.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    fresh.prepareToPlay (rate, blockSize);
    const auto restored = fresh.readAccentSnapshot();
    varntest::expectSameGroove (learned.groove, restored.groove);
    EXPECT_EQ (fresh.getParameterTree().getRawParameterValue ("accent_hold")->load(), 1.0f);
    fresh.releaseResources();
}

TEST (StoredHeldGroove, GroovesOfEveryMetreTheClockFollowsReturnWithEveryParameter)
{
    // Bar lengths n x 4 / d quarters: 7/16 is 1.75, 16/4 is 16, 9/2 is 18,
    // 15/2 is 30 and 16/2, the longest the clock takes, 32.
    const varntest::Metre metres[] { { 7, 16 }, { 16, 4 }, { 9, 2 }, { 15, 2 }, { 16, 2 } };
    for (const auto metre : metres)
    {
        SCOPED_TRACE (std::to_string (metre.numerator) + "/" + std::to_string (metre.denominator));
        varntest::ProcessorHarness learner;
        learner.set ("threshold_db", -33.0f);
        learner.prepare (varntest::grooveRate, 512);
        varntest::playGroove (learner.processor(), metre, 2);
        learner.set ("accent_hold", 1.0f);

        const auto learned = learner.processor().readAccentSnapshot();
        ASSERT_EQ (learned.groove.count, 2);
        EXPECT_EQ (learned.groove.bars[0].lengthQuarters, static_cast<float> (metre.barQuarters()));
        EXPECT_GT (learned.groove.bars[0].hitCount, 0);

        juce::MemoryBlock blob;
        learner.processor().getStateInformation (blob);
        VarnProcessor fresh;
        fresh.setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
        EXPECT_EQ (varntest::rawValuesOf (fresh.getParameterTree()), varntest::rawValuesOf (learner.processor().getParameterTree()));
        fresh.prepareToPlay (varntest::grooveRate, 512);
        varntest::expectSameGroove (learned.groove, fresh.readAccentSnapshot().groove);
    }
}

} // namespace
