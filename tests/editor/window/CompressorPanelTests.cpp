/*
 * Drives CompressorPanel through an EditorRig, which owns a processor and opens its editor. The
 * tests cover the header controls' names, tooltips, colours and parameter attachments; the style
 * menu's mapping between stored index and item id; typed knob text; and the claiming of the
 * history, marker and spectrum consumers by the first editor. They also cover how the sidechain
 * and accent lower panels toggle, report height changes, show controls and place them.
 * HostRecorder listens on the processor and counts what one parameter sends the host, so gesture
 * pairs and single writes can be checked.
 */
#include "editor/look/Palette.h"
#include "editor/support/DisplayRings.h"
#include "editor/support/EditorRig.h"
#include "editor/support/ImageProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using varncomp::CompressorPanel;
using varncomp::test::EditorRig;
using varncomp::test::pushHistoryPoints;
using varncomp::test::pushMarkers;

// A property that was never set reads as false.
bool property (const juce::Component& component, const char* name)
{
    return static_cast<bool> (component.getProperties()[name]);
}

// Each row gives a control's expected name, tooltip and whether clicking toggles it. Button text
// and toggling are only checked for controls that are juce::Button.
TEST (CompressorPanelHeader, ControlsCarryTheirTextsNamesTooltipsAndToggling)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();

    struct Row
    {
        juce::Component* control;
        const char* name;
        const char* tooltip;
        bool toggles;
    };
    const Row rows[] = {
        { &panel.presetSelector, "Presets", "Browse your saved presets. Save, load and choose folders from this menu.", false },
        { &panel.styleBox, "Compressor Style", "Choose Punch, Upward, Vari-Mu, Vocal or Mastering", false },
        { &panel.saturationButton, "Saturation", "Colour the compressed wet signal using Tessel saturation. Amount controls the strength.",
          true },
        { &panel.saturationAmountSlider, "Saturation Amount", "Saturation amount. Zero is clean. Double-click for 25 percent.", false },
        { &panel.autoGainButton, "Auto Gain", "Automatically add gain to the compressed signal", true },
        { &panel.sideChainButton, "Side Chain", "Show or hide the sidechain controls. This does not change processing.", true },
        { &panel.accentMemoryButton, "Accent Memory", "Show or hide Accent Memory. Opening it does not enable Surprise.", true },
        { &panel.saveButton, "Save", "Save current settings to a user preset file", false },
        { &panel.loadButton, "Load", "Load a saved compressor preset file", false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (row.control->getName(), row.name);
        EXPECT_TRUE (row.control->isVisible());
        auto* tooltipClient = dynamic_cast<juce::SettableTooltipClient*> (row.control);
        // An ASSERT inside the loop ends the whole test, not only this row.
        ASSERT_NE (tooltipClient, nullptr);
        EXPECT_EQ (tooltipClient->getTooltip(), row.tooltip);
        if (auto* button = dynamic_cast<juce::Button*> (row.control))
        {
            EXPECT_EQ (button->getButtonText(), row.name);
            EXPECT_EQ (button->getClickingTogglesState(), row.toggles);
        }
    }

    EXPECT_EQ (panel.presetSelector.getTextWhenNothingSelected(), "Choose a preset");
    EXPECT_EQ (panel.styleBox.getTextWhenNothingSelected(), "Legacy style hidden");
    // Framed controls carry the varnFrameInterior property, and the two round buttons below carry
    // varnCircular.
    for (auto* framed : std::initializer_list<juce::Component*> { &panel.presetSelector, &panel.styleBox, &panel.sideChainButton,
                                                                  &panel.accentMemoryButton })
        EXPECT_TRUE (property (*framed, "varnFrameInterior")) << framed->getName();
    EXPECT_TRUE (property (panel.saturationButton, "varnCircular"));
    EXPECT_TRUE (property (panel.autoGainButton, "varnCircular"));
    // Default choice id 4 is the Punch item, the first entry in the item list below.
    EXPECT_EQ (static_cast<int> (panel.styleBox.getProperties()["varnDefaultChoiceId"]), 4);
    // It stays hidden while the sidechain panel is closed, as ControlsShowByPanelAndHeight also
    // expects.
    EXPECT_FALSE (panel.externalSidechainButton.isVisible());

    // Item ids are not contiguous; each one is the stored style index plus one.
    const std::vector<std::pair<int, juce::String>> items {
        { 4, "Punch" }, { 5, "Upward" }, { 8, "Vari-Mu" }, { 11, "Vocal" }, { 12, "Mastering" }
    };
    ASSERT_EQ (panel.styleBox.getNumItems(), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (panel.styleBox.getItemId (i), items[static_cast<size_t> (i)].first);
        EXPECT_EQ (panel.styleBox.getItemText (i), items[static_cast<size_t> (i)].second);
    }
}

TEST (CompressorPanelHeader, ColoursOfTheHeaderControls)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    // This off colour is shared by the saturation button and the two lower-panel toggles.
    const juce::Colour body { 0xff293b48 };

    EXPECT_EQ (panel.presetSelector.findColour (juce::ComboBox::backgroundColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (panel.presetSelector.findColour (juce::ComboBox::outlineColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (panel.presetSelector.findColour (juce::ComboBox::textColourId), varncomp::ink);
    EXPECT_EQ (panel.presetSelector.findColour (juce::ComboBox::arrowColourId), varncomp::ink);
    EXPECT_EQ (panel.styleBox.findColour (juce::ComboBox::backgroundColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (panel.styleBox.findColour (juce::ComboBox::textColourId), varncomp::ink);

    EXPECT_EQ (panel.saturationButton.findColour (juce::TextButton::buttonColourId), body);
    EXPECT_EQ (panel.saturationButton.findColour (juce::TextButton::buttonOnColourId), varncomp::activeYellow);
    EXPECT_EQ (panel.saturationButton.findColour (juce::TextButton::textColourOffId), varncomp::ink);
    EXPECT_EQ (panel.saturationButton.findColour (juce::TextButton::textColourOnId), juce::Colours::black);
    EXPECT_EQ (panel.autoGainButton.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffffd329));
    EXPECT_EQ (panel.autoGainButton.findColour (juce::TextButton::textColourOnId), juce::Colours::black);
    for (auto* toggle : { &panel.sideChainButton, &panel.accentMemoryButton })
    {
        EXPECT_EQ (toggle->findColour (juce::TextButton::buttonColourId), body);
        EXPECT_EQ (toggle->findColour (juce::ComboBox::outlineColourId), juce::Colours::transparentBlack);
    }
}

TEST (CompressorPanelHeader, AttachmentsWorkBothWays)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();

    // Each attachment is checked both ways: a raw parameter write moves the control, and a
    // synchronous control change writes the parameter.
    rig.setRawValue ("saturation_amount", 60.0f);
    EXPECT_DOUBLE_EQ (panel.saturationAmountSlider.getValue(), 60.0);
    panel.saturationAmountSlider.setValue (40.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (rig.rawValue ("saturation_amount"), 40.0f);

    struct Toggle
    {
        juce::Button* button;
        const char* id;
    };
    for (const auto& toggle : { Toggle { &panel.saturationButton, "saturation_enabled" }, Toggle { &panel.autoGainButton, "auto_gain" },
                                Toggle { &panel.externalSidechainButton, "sidechain_external" } })
    {
        SCOPED_TRACE (toggle.id);
        // The test flips the toggle and checks that the parameter crosses 0.5. It then writes the
        // old value back through the parameter and checks that the button followed, so each toggle
        // ends as it started.
        const bool before = toggle.button->getToggleState();
        toggle.button->setToggleState (! before, juce::sendNotificationSync);
        EXPECT_EQ (rig.rawValue (toggle.id) >= 0.5f, ! before);
        rig.setRawValue (toggle.id, before ? 1.0f : 0.0f);
        EXPECT_EQ (toggle.button->getToggleState(), before);
    }

    // A main knob and a band knob, each both ways.
    rig.setRawValue ("threshold_db", -30.0f);
    EXPECT_DOUBLE_EQ (panel.mainSliders[0].getValue(), -30.0);
    // Band slider [2][1] is expected to write sc_3_gain.
    panel.bandSliders[2][1].setValue (6.0, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (rig.rawValue ("sc_3_gain"), 6.0f);
}

TEST (CompressorPanelHeader, SaturationAmountReadsInPercentAndReturnsTo25)
{
    EditorRig rig;
    rig.open();
    auto& amount = rig.panel().saturationAmountSlider;
    // The parameter's own text (two decimals for its 0.01 step) and the suffix.
    EXPECT_EQ (amount.getTextFromValue (25.0), "25.00 %");
    EXPECT_TRUE (amount.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (amount.getDoubleClickReturnValue(), 25.0);
    EXPECT_EQ (amount.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (amount.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (amount.isTextBoxEditable());
}

// Counts what reaches the host for one parameter.
struct HostRecorder : juce::AudioProcessorListener
{
    // The recorder watches only this parameter index; -1 matches none.
    explicit HostRecorder (int indexToWatch) : index (indexToWatch) {}

    // Each value the host receives for the watched index is kept, in order.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override
    {
        if (parameterIndex == index)
            values.push_back (newValue);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // Begin and end counts of 1 each mean the change arrived as a single gesture.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override
    {
        begins += parameterIndex == index ? 1 : 0;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override
    {
        ends += parameterIndex == index ? 1 : 0;
    }

    int index;
    std::vector<float> values;
    int begins = 0;
    int ends = 0;
};

TEST (CompressorPanelStyleMenu, StoredStyleShowsItsItemOrTheLegacyText)
{
    struct Case
    {
        int storedIndex;
        int shownId;
        const char* shownText;
        bool used;
    };
    // Items exist for indices 3, 4, 7, 10, 11 (id = index + 1); marked when
    // the index is above 0 and not the default 3.
    const Case cases[] = {
        { 7, 8, "Vari-Mu", true },
        { 3, 4, "Punch", false },
        { 0, 0, "Legacy style hidden", false },
        { 9, 0, "Legacy style hidden", true },
        { 11, 12, "Mastering", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.storedIndex);
        EditorRig rig;
        // The style is stored before the editor opens, so the panel shows it from construction.
        // Indices with no item, such as 0 and 9, show id 0 with the legacy text.
        rig.setRawValue ("style", static_cast<float> (c.storedIndex));
        rig.open();
        const auto& box = rig.panel().styleBox;
        EXPECT_EQ (box.getSelectedId(), c.shownId);
        EXPECT_EQ (box.getText(), c.shownText);
        EXPECT_EQ (property (box, "varnUsed"), c.used);
        EXPECT_FLOAT_EQ (rig.rawValue ("style"), static_cast<float> (c.storedIndex)); // showing it wrote nothing
    }
}

TEST (CompressorPanelStyleMenu, ChoosingAnItemWritesItsStyleInOneGesture)
{
    EditorRig rig;
    rig.open();
    auto& style = rig.parameter ("style");
    HostRecorder recorder (style.getParameterIndex());
    // The listener is added after opening, so only the selection's own writes are recorded.
    rig.processor->addListener (&recorder);

    // Id 12 should arrive as index 11, in one begin/end pair carrying a single normalised value.
    rig.panel().styleBox.setSelectedId (12, juce::sendNotificationSync);

    rig.processor->removeListener (&recorder);
    EXPECT_FLOAT_EQ (rig.rawValue ("style"), 11.0f); // Mastering
    EXPECT_EQ (recorder.begins, 1);
    EXPECT_EQ (recorder.ends, 1);
    ASSERT_EQ (recorder.values.size(), 1u);
    EXPECT_FLOAT_EQ (recorder.values[0], style.convertTo0to1 (11.0f));
    EXPECT_TRUE (property (rig.panel().styleBox, "varnUsed"));
}

TEST (CompressorPanelStyleMenu, NoItemAndTheLegacyTextWriteNothing)
{
    EditorRig rig;
    rig.setRawValue ("style", 0.0f);
    rig.open();
    HostRecorder recorder (rig.parameter ("style").getParameterIndex());
    rig.processor->addListener (&recorder);

    // Neither clearing the selection nor typing the legacy text may write the stored index.
    rig.panel().styleBox.setSelectedId (0, juce::sendNotificationSync);
    rig.panel().styleBox.setText ("Legacy style hidden", juce::sendNotificationSync);

    rig.processor->removeListener (&recorder);
    EXPECT_FLOAT_EQ (rig.rawValue ("style"), 0.0f);
    EXPECT_EQ (recorder.begins, 0);
    EXPECT_EQ (recorder.ends, 0);
    EXPECT_TRUE (recorder.values.empty());
}

// The slider's first Label child is taken as its text box; a slider without one gives nullptr.
juce::Label* textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

// Only direct Slider children of the panel are collected; sliders nested deeper are not counted.
std::vector<juce::Slider*> everyKnob (CompressorPanel& panel)
{
    std::vector<juce::Slider*> knobs;
    for (auto* child : panel.getChildren())
        if (auto* slider = dynamic_cast<juce::Slider*> (child))
            knobs.push_back (slider);
    return knobs;
}

TEST (CompressorPanelKnobs, TypedTextThatIsNoNumberChangesNothing)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    const auto knobs = everyKnob (panel);
    // The expected total is 35 direct knobs, so adding or removing one changes this count.
    ASSERT_EQ (knobs.size(), 12u + 1u + 4u + 18u);

    HostRecorder recorder (-1);
    for (auto* knob : knobs)
    {
        SCOPED_TRACE (knob->getName());
        auto* box = textBoxOf (*knob);
        ASSERT_NE (box, nullptr);
        const double before = knob->getValue();
        // Each spelling of NaN typed into the box must leave the value unchanged. Afterwards every
        // processor parameter is checked to be finite.
        for (const char* text : { "nan", "NaN", "-nan" })
        {
            box->setText (text, juce::sendNotificationSync);
            EXPECT_EQ (knob->getValue(), before) << text;
        }
    }
    for (int i = 0; i < rig.processor->getParameters().size(); ++i)
        EXPECT_TRUE (std::isfinite (rig.processor->getParameters()[i]->getValue())) << i;

    // Text that is a number still sets the knob, its unit ignored.
    textBoxOf (panel.saturationAmountSlider)->setText ("30 %", juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (rig.rawValue ("saturation_amount"), 30.0f);
}

TEST (CompressorPanelClaims, OpeningSkipsWhatWasQueuedAndKeepsTheDropsAtTheClaim)
{
    EditorRig rig;
    auto& history = rig.processor->getHistoryCollector();
    auto& markers = rig.processor->getMarkerCollector();
    // Three history points and 1030 markers are queued before any editor exists.
    pushHistoryPoints (history, 3);
    pushMarkers (markers, 1024 + 6); // six find the ring full
    ASSERT_EQ (markers.droppedCount(), 6u);

    // On opening, the panel claims both collectors and reads past everything queued. It records
    // the drop counts and generations current at the time of the claim.
    rig.open();
    const auto& panel = rig.panel();
    EXPECT_TRUE (panel.historyClaimed());
    EXPECT_TRUE (panel.markersClaimed());
    EXPECT_EQ (history.unread(), 0u);
    EXPECT_EQ (markers.unread(), 0u);
    EXPECT_EQ (panel.seenMarkerDropped(), 6u);
    EXPECT_EQ (panel.seenHistoryDropped(), history.droppedCount());
    EXPECT_EQ (panel.seenHistoryGeneration(), history.currentGeneration());
    EXPECT_EQ (panel.seenMarkerGeneration(), markers.currentGeneration());
}

TEST (CompressorPanelClaims, ASecondEditorGetsNoClaimUntilTheFirstCloses)
{
    EditorRig rig;
    auto& first = rig.open();
    ASSERT_TRUE (first.getPanel().historyClaimed());

    // A second editor made while the first holds the claims gets neither claim.
    std::unique_ptr<VarnEditor> second (dynamic_cast<VarnEditor*> (rig.processor->createEditor()));
    EXPECT_FALSE (second->getPanel().historyClaimed());
    EXPECT_FALSE (second->getPanel().markersClaimed());
    second.reset(); // closing the one without claims gives nothing back
    // A failed tryClaimConsumer here shows the first editor still holds both claims.
    EXPECT_FALSE (rig.processor->getHistoryCollector().tryClaimConsumer());
    EXPECT_FALSE (rig.processor->getMarkerCollector().tryClaimConsumer());

    rig.close();
    // Once the first editor closes, a new editor gets both claims.
    std::unique_ptr<VarnEditor> third (dynamic_cast<VarnEditor*> (rig.processor->createEditor()));
    EXPECT_TRUE (third->getPanel().historyClaimed());
    EXPECT_TRUE (third->getPanel().markersClaimed());
}

TEST (CompressorPanelClaims, ClosingWithTheSpectrumThreadRunningStopsItAndFreesEveryClaim)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    panel.setSidechainOpen (true);
    // The worker is started at 48 kHz while the sidechain panel is open, so closing has a running
    // thread to stop.
    ASSERT_TRUE (panel.spectrumWorker.start (48000.0));
    rig.close();

    auto& spectrum = rig.processor->getDetectorSpectrum();
    // After closing, all three consumers can be claimed again.
    EXPECT_TRUE (spectrum.tryClaimConsumer());
    EXPECT_TRUE (rig.processor->getHistoryCollector().tryClaimConsumer());
    EXPECT_TRUE (rig.processor->getMarkerCollector().tryClaimConsumer());
    // Inactive: the audio thread feeds nothing once the editor is gone.
    const float sample = 0.5f;
    const float* channels[] = { &sample };
    // One channel with one sample is pushed, and nothing is left to read.
    spectrum.push (channels, 1, 1);
    EXPECT_EQ (spectrum.unread(), 0u);
}

// One transition of the lower panels as the editor's callback sees it.
struct Transition
{
    const char* name;
    bool startSidechain, startAccent;
    bool sidechainCall; // else the accent call
    bool open;
    // These are the (old, new) height pairs expected from onLowerPanelChanged; an empty list means
    // no call. Heights are 220 for the sidechain panel, 420 for the accent panel and 0 for none.
    std::vector<std::pair<int, int>> calls;
    bool dragArmedAtCall; // the drag is still running when the window is told
    // Whether the spectrum worker is still running when the callback fires.
    bool workerRunningAtCall;
    bool endSidechain, endAccent;
    bool workerRunningAfter;
};

TEST (CompressorPanelLowerPanels, TransitionsReportHeightsAndStopTheSidechainWork)
{
    // Opening one panel closes the other. Where a call is made, the worker has already stopped,
    // and the drag is already disarmed at the call only when the sidechain was open beforehand.
    // The worker keeps running afterwards only when the sidechain stays open with no call.
    const Transition cases[] = {
        { "none, Side Chain on", false, false, true, true, { { 0, 220 } }, true, false, true, false, false },
        { "sidechain, Side Chain off", true, false, true, false, { { 220, 0 } }, false, false, false, false, false },
        { "sidechain, Accent on", true, false, false, true, { { 220, 420 } }, false, false, false, true, false },
        { "accent, Side Chain on", false, true, true, true, { { 420, 220 } }, true, false, true, false, false },
        { "accent, Accent off", false, true, false, false, { { 420, 0 } }, true, false, false, false, false },
        { "none, Accent on", false, false, false, true, { { 0, 420 } }, true, false, false, true, false },
        // closing the panel that is not open: nothing to report, the open one stays
        { "accent, Side Chain off", false, true, true, false, {}, false, false, false, true, false },
        { "sidechain, Accent off", true, false, false, false, {}, false, false, true, false, true },
        { "none, Accent off", false, false, false, false, {}, false, false, false, false, false },
        { "sidechain, Side Chain on", true, false, true, true, {}, false, false, true, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRig rig;
        auto& processor = *rig.processor;
        // The panel is built directly, not through an editor, so the test can set
        // onLowerPanelChanged itself. One in-peak meter fills four of the meter slots.
        CompressorPanel panel (processor.getParameterTree(), processor.getAccentInPeakMeter(), processor.getAccentInPeakMeter(),
                               processor.getAccentInPeakMeter(), processor.getAccentInPeakMeter(), processor.getAccentOutPeakMeter(),
                               processor.getHistoryCollector(), processor.getMarkerCollector(), processor.getDetectorSpectrum(), {}, {}, {},
                               {});
        panel.setSize (1000, 1000);
        if (c.startSidechain)
            panel.setSidechainOpen (true);
        if (c.startAccent)
            panel.setAccentOpen (true);
        // The worker is started only if setup left the sidechain panel open.
        if (panel.sidechainOpen)
        {
            ASSERT_TRUE (panel.spectrumWorker.start (48000.0));
        }

        std::vector<std::pair<int, int>> calls;
        bool armedAtCall = false;
        bool runningAtCall = false;
        // The callback captures the drag and worker state at the moment of the report, which shows
        // what was torn down before the window is told.
        panel.onLowerPanelChanged = [&] (int oldHeight, int newHeight)
        {
            calls.emplace_back (oldHeight, newHeight);
            armedAtCall = panel.graphDrag.armed;
            runningAtCall = panel.spectrumWorker.isRunning();
        };
        // The drag is armed before the call so the test can see whether the layout pass disarms
        // it.
        panel.graphDrag.armed = true;

        if (c.sidechainCall)
            panel.setSidechainOpen (c.open);
        else
            panel.setAccentOpen (c.open);

        EXPECT_EQ (calls, c.calls);
        if (! c.calls.empty())
        {
            EXPECT_EQ (armedAtCall, c.dragArmedAtCall);
            EXPECT_EQ (runningAtCall, c.workerRunningAtCall);
        }
        EXPECT_FALSE (panel.graphDrag.armed); // the layout pass ends any drag
        EXPECT_EQ (panel.sidechainOpen, c.endSidechain);
        EXPECT_EQ (panel.accentOpen, c.endAccent);
        EXPECT_EQ (panel.sideChainButton.getToggleState(), c.endSidechain);
        EXPECT_EQ (panel.accentMemoryButton.getToggleState(), c.endAccent);
        EXPECT_EQ (panel.spectrumWorker.isRunning(), c.workerRunningAfter);
    }
}

TEST (CompressorPanelLowerPanels, ControlsShowByPanelAndHeight)
{
    struct Case
    {
        const char* name;
        bool sidechain, accent;
        int height;
        bool sidechainControls, accentControls;
    };
    // Sidechain controls need a height of at least 630 and accent controls at least 820; one pixel
    // less hides them.
    const Case cases[] = {
        { "sidechain 630", true, false, 630, true, false }, { "sidechain 629", true, false, 629, false, false },
        { "accent 820", false, true, 820, false, true },    { "accent 819", false, true, 819, false, false },
        { "accent 419", false, true, 419, false, false },   { "none 1220", false, false, 1220, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRig rig;
        rig.open();
        auto& panel = rig.panel();
        if (c.sidechain)
            panel.setSidechainOpen (true);
        if (c.accent)
            panel.setAccentOpen (true);
        panel.setSize (1000, c.height);

        EXPECT_EQ (panel.externalSidechainButton.isVisible(), c.sidechainControls);
        EXPECT_EQ (panel.sidechainLabels[0].isVisible(), c.sidechainControls);
        for (size_t b = 0; b < CompressorPanel::numBands; ++b)
        {
            EXPECT_EQ (panel.bandButtons[b].isVisible(), c.sidechainControls);
            // Only the selected band shows its shape box and its third slider.
            EXPECT_EQ (panel.bandShapeBoxes[b].isVisible(), c.sidechainControls && b == panel.selectedBand);
            EXPECT_EQ (panel.bandSliders[b][2].isVisible(), c.sidechainControls && b == panel.selectedBand);
        }
        for (auto* control : std::initializer_list<juce::Component*> { &panel.accentBarsSlider, &panel.accentToleranceSlider,
                                                                       &panel.accentHoldButton, &panel.accentBypassButton })
            EXPECT_EQ (control->isVisible(), c.accentControls) << control->getName();
    }
}

TEST (CompressorPanelLowerPanels, ResizedPlacesEveryControlFromTheLayout)
{
    EditorRig rig;
    auto& editor = rig.open();
    auto& panel = rig.panel();
    // The bounds below are absolute pixels in that 1000 x 920 layout.
    panel.setAccentOpen (true); // 1000 x 920
    ASSERT_EQ (editor.getHeight(), 920);

    EXPECT_EQ (panel.presetSelector.getBounds(), juce::Rectangle<int> (416, 24, 169, 17));
    EXPECT_EQ (panel.styleBox.getBounds(), juce::Rectangle<int> (676, 24, 95, 17));
    EXPECT_EQ (panel.presetFrame, juce::Rectangle<float> (390, 0, 220, 64));
    EXPECT_EQ (panel.mainLabels[0].getBounds(), juce::Rectangle<int> (26, 321, 77, 18)); // row y 314 + 5 + 2
    EXPECT_EQ (panel.accentDepthSlider.getBounds(), juce::Rectangle<int> (221, 726, 86, 138));
    EXPECT_EQ (panel.accentForgetButton.getBounds(), juce::Rectangle<int> (158, 868, 119, 34));
    EXPECT_EQ (panel.accentDepthSlider.getTextBoxWidth(), 86);
    EXPECT_EQ (panel.accentDepthSlider.getTextBoxHeight(), 22);
    EXPECT_EQ (panel.mainSliders[11].getTextBoxWidth(), 79);
    EXPECT_EQ (panel.mainSliders[11].getTextBoxHeight(), 24);
    EXPECT_EQ (panel.saturationAmountSlider.getTextBoxWidth(), 64);
}

TEST (CompressorPanelPainting, BackgroundFillsThePanel)
{
    EditorRig rig;
    rig.open();
    // The snapshot is of the panel alone, at its own bounds.
    const auto image = rig.panel().createComponentSnapshot (rig.panel().getLocalBounds());
    // The left margin beside the display and the gap below the controls row hold no control.
    EXPECT_TRUE (varncomp::test::pixelNear (image, 8, 300, varncomp::background));
    EXPECT_TRUE (varncomp::test::pixelNear (image, 500, 590, varncomp::background));
}

TEST (CompressorPanelRefresh, TickRepaintsWithoutTouchingTheLayout)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    EXPECT_TRUE (panel.isTimerRunning());
    // 1000 / 30 is 33 ms in integer division.
    EXPECT_EQ (panel.getTimerInterval(), 1000 / 30);
    const auto before = panel.presetSelector.getBounds();
    // The callback is called directly; the unchanged preset selector bounds show the tick did not
    // move that control.
    panel.timerCallback();
    EXPECT_EQ (panel.presetSelector.getBounds(), before);
}

} // namespace
