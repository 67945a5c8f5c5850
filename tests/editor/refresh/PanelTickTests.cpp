// The panel's 30 Hz tick, driven by calling timerCallback on a panel of a
// real processor: what it brings in step, and what it never does (notify a
// menu's handler, begin a gesture, call back into the processor).

#include "editor/controls/ParameterEventRecorder.h"
#include "editor/presets/PresetParameters.h"
#include "editor/refresh/PresetBaseline.h"
#include "editor/support/DisplayRings.h"
#include "editor/support/EditorRig.h"
#include "editor/support/RealWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
using varncomp::CompressorPanel;
using varncomp::test::EditorRig;
using varncomp::test::pushHistoryPoints;
using varncomp::test::pushMarkers;

TEST (PanelTick, BringsTheUnattachedMenusInStepWithoutNotifyingOrGestures)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    varntest::ParameterEventRecorder recorder (*rig.processor);

    struct Row
    {
        const char* id;
        float raw;
        juce::ComboBox* menu;
        int expectedId; // 0: no item selected
        const char* expectedText;
    };
    // Shape ids: an extended shape above 0 gives id e + 3, else the legacy shape l + 1.
    const Row rows[] = {
        { "style", 5.0f, &panel.styleBox, 0, "Legacy style hidden" }, // RXL has no item
        { "style", 3.0f, &panel.styleBox, 4, "Punch" },
        { "style", 9.0f, &panel.styleBox, 0, "Legacy style hidden" }, // Opto
        { "style", 11.0f, &panel.styleBox, 12, "Mastering" },
        { "sc_1_shape_ext", 5.0f, &panel.bandShapeBoxes[0], 8, nullptr }, // 5 + 3
        { "sc_2_shape", 2.0f, &panel.bandShapeBoxes[1], 3, nullptr },     // legacy 2 + 1
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (row.id) + " " + juce::String (row.raw));
        int handlerCalls = 0;
        // Puts a counter in place of the real handler and keeps the original so it can be restored
        // afterwards; each row then counts only the calls made during its own tick.
        auto handler = std::exchange (row.menu->onChange, [&handlerCalls] { ++handlerCalls; });
        rig.setRawValue (row.id, row.raw);
        recorder.clear();

        // Per the rows, a shown style raw value r selects id r + 1, so 3 selects 4 and 11 selects
        // 12. Raw values 5 and 9 select no item and show the hidden-style text.
        panel.timerCallback();

        EXPECT_EQ (row.menu->getSelectedId(), row.expectedId);
        if (row.expectedText != nullptr)
        {
            EXPECT_EQ (row.menu->getText(), row.expectedText);
        }
        EXPECT_EQ (handlerCalls, 0);
        // An empty recorder shows that the tick set no parameter and began no gesture, even though
        // it changed the menu's selection.
        EXPECT_TRUE (recorder.events().empty());
        row.menu->onChange = std::move (handler);
    }
}

TEST (PanelTick, LeavesAPickWaitingForItsChangeMessage)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();

    struct Row
    {
        juce::ComboBox* menu;
        int pickedId;
        const char* id;
        float expectedRaw;
    };
    const Row rows[] = {
        { &panel.styleBox, 12, "style", 11.0f },                 // Mastering: id 12 is style 11
        { &panel.bandShapeBoxes[0], 7, "sc_1_shape_ext", 4.0f }, // Notch: id 7 is extended shape 7 - 3
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.id);
        // A popup menu's pick selects its item with an asynchronous change
        // message; a tick can come before that message is delivered.
        row.menu->setSelectedId (row.pickedId);
        // The tick comes before the message is delivered. It must not force the menu back to the
        // parameter's old value, or the pick would be lost.
        panel.timerCallback();
        varncomp::test::dispatchPendingMessages();

        EXPECT_EQ (row.menu->getSelectedId(), row.pickedId);
        // Once the message is delivered, the parameter follows the pick, for example id 7 giving
        // extended shape 4.
        EXPECT_EQ (rig.rawValue (row.id), row.expectedRaw);
    }
}

TEST (PanelTick, AShapeFromTheHostBringsItsBandsEnablement)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    const auto& knobs = panel.bandSliders[0];
    // Band 1 starts Off, so its knobs are disabled until the tick applies a new shape.
    ASSERT_FALSE (knobs[0].isEnabled()); // band 1 starts Off

    rig.setRawValue ("sc_1_shape_ext", 5.0f);
    panel.timerCallback();

    // Id 8 is Band Pass: frequency and Q, no gain.
    ASSERT_EQ (panel.bandShapeBoxes[0].getSelectedId(), 8);
    EXPECT_TRUE (knobs[0].isEnabled());
    EXPECT_FALSE (knobs[1].isEnabled());
    EXPECT_TRUE (knobs[2].isEnabled());
}

TEST (PanelTick, AccentBypassSetAtTheProcessorShowsWithoutCallingBack)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    int clicks = 0;
    panel.accentBypassButton.onClick = [&clicks] { ++clicks; };

    for (const bool bypassed : { true, false })
    {
        // The state is changed at the processor directly, without touching the button.
        rig.processor->setAccentBypassed (bypassed);
        panel.timerCallback();
        EXPECT_EQ (panel.accentBypassButton.getToggleState(), bypassed);
        EXPECT_EQ (rig.processor->isAccentBypassed(), bypassed);
    }
    // The tick updates the toggle without firing onClick, so the processor's state is never
    // written back.
    EXPECT_EQ (clicks, 0);
}

TEST (PanelTick, APresetParameterMovedAfterABaselineMarksTheNameUntilTheNextBaseline)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    const auto baseline = [&panel] (const char* name)
    { panel.setPresetBaseline (name, varncomp::currentPresetValues (panel.valueTreeState)); };
    baseline ("Drums");

    // Accent settings and bypass are no part of a preset.
    rig.setRawValue ("accent_depth", 9.0f);
    rig.setRawValue ("bypass", 1.0f);
    // These parameters are left out of the preset values, so changing them leaves the baseline
    // valid.
    panel.timerCallback();
    EXPECT_TRUE (panel.presetBaselineValid);
    EXPECT_EQ (panel.presetDisplayText, "Drums");

    const float threshold = rig.rawValue ("threshold_db");
    rig.setRawValue ("threshold_db", threshold - 6.0f);
    panel.timerCallback();
    EXPECT_FALSE (panel.presetBaselineValid);
    EXPECT_EQ (panel.presetDisplayText, "Drums *");
    EXPECT_EQ (panel.presetSelector.getText(), "Drums *");
    // The marked name is not a menu item, so no id is selected and only the text shows it.
    EXPECT_EQ (panel.presetSelector.getSelectedId(), 0);

    rig.setRawValue ("threshold_db", threshold); // moving back keeps the mark
    panel.timerCallback();
    EXPECT_EQ (panel.presetSelector.getText(), "Drums *");

    baseline ("Bass");
    panel.timerCallback();
    // A new baseline clears the mark and shows the new name.
    EXPECT_TRUE (panel.presetBaselineValid);
    EXPECT_EQ (panel.presetDisplayText, "Bass");
}

TEST (PresetBaseline, ValuesAreComparedExactly)
{
    EditorRig rig;
    const auto values = varncomp::currentPresetValues (rig.processor->getParameterTree());
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row
    {
        const char* name;
        float current, baseline;
        bool differ;
    };
    const Row rows[] = {
        { "equal", 0.25f, 0.25f, false },        { "one step of a float apart", std::nextafter (0.25f, 1.0f), 0.25f, true },
        { "NaN now", nan, 0.25f, true },         { "NaN in the baseline", 0.25f, nan, true },
        { "NaN on both sides", nan, nan, true }, { "signed zeros are equal", -0.0f, 0.0f, false },
    };
    for (const auto& row : rows)
    {
        // Each row starts from fresh copies, so one row's change cannot leak into the next.
        auto current = values, baseline = values;
        current[20] = row.current;
        baseline[20] = row.baseline;
        EXPECT_EQ (varncomp::presetValuesDiffer (current, baseline), row.differ) << row.name;
    }
}

TEST (PanelTick, ASecondEditorTakesBothClaimsAtItsFirstTickAfterTheFirstCloses)
{
    EditorRig rig;
    rig.open();
    auto& history = rig.processor->getHistoryCollector();
    auto& markers = rig.processor->getMarkerCollector();
    auto second = std::unique_ptr<VarnEditor> (dynamic_cast<VarnEditor*> (rig.processor->createEditor()));
    auto& waiting = second->getPanel();

    pushHistoryPoints (history, 10);
    pushMarkers (markers, 3);
    // The first editor still holds both claims, so this tick takes neither and copies nothing.
    waiting.timerCallback();
    EXPECT_FALSE (waiting.historyClaimed());
    EXPECT_FALSE (waiting.markersClaimed());
    EXPECT_EQ (waiting.accentHistory.size(), 0u);
    EXPECT_TRUE (waiting.visualMarkers.empty());

    rig.panel().timerCallback();
    EXPECT_EQ (rig.panel().accentHistory.size(), 10u);
    EXPECT_EQ (rig.panel().visualMarkers.size(), 3u);

    // Closing the first editor releases its claims; nothing drains the rings until the waiting
    // panel ticks.
    rig.close();
    // While no editor drains, the marker ring fills and six find it full.
    pushMarkers (markers, 1024 + 6);
    ASSERT_EQ (markers.droppedCount(), 6u);

    waiting.timerCallback();
    EXPECT_TRUE (waiting.historyClaimed());
    EXPECT_TRUE (waiting.markersClaimed());
    // The six drops happened before this claim, so they become its baseline rather than its count.
    EXPECT_EQ (waiting.markerClaim.droppedSinceClaim(), 0u); // lost before this editor held the ring
    EXPECT_TRUE (waiting.visualMarkers.empty());             // queued before the claim: skipped

    pushHistoryPoints (history, 4);
    // Pushing 1,026 into the 1,024-slot ring drops two more, which is 2 since the claim.
    pushMarkers (markers, 1024 + 2);
    waiting.timerCallback();
    EXPECT_EQ (waiting.accentHistory.size(), 4u);
    EXPECT_EQ (waiting.markerClaim.droppedSinceClaim(), 2u);
    EXPECT_TRUE (waiting.visualMarkers.empty()); // an overflow restarts at the newest

    second.reset();
}

TEST (PanelTick, AHeadlessPanelEndsAnArmedGraphDrag)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    panel.graphDrag.armed = true;
    // The shape is set to the band's current one, so the drag ends only because the panel is not
    // showing.
    panel.graphDrag.shapeId = panel.currentBandShape (0);
    panel.timerCallback(); // the panel is not showing
    EXPECT_FALSE (panel.graphDrag.armed);
}

TEST (PanelTick, TheSpectrumIsCopiedAlsoWhenAnotherWorkerHoldsIt)
{
    EditorRig rig;
    rig.open();
    auto& panel = rig.panel();
    auto& spectrum = rig.processor->getDetectorSpectrum();
    // Holding this claim stops the panel's own worker from starting.
    ASSERT_TRUE (spectrum.tryClaimConsumer()); // another editor's worker
    std::array<float, varncomp::DetectorSpectrum::spectrumBins> published {};
    for (std::size_t k = 0; k < published.size(); ++k)
        published[k] = -static_cast<float> (k % 90);
    spectrum.publishSpectrum (published);

    panel.timerCallback(); // closed: nothing is copied
    // Bin 1 would read -1 if it had been copied; it still reads silenceDb.
    EXPECT_FLOAT_EQ (panel.spectrumDisplayDb[1], varncomp::DetectorSpectrum::silenceDb);

    panel.setSidechainOpen (true);
    // The worker cannot start while the claim is held, but the tick still copies the published
    // spectrum.
    panel.timerCallback();
    EXPECT_FALSE (panel.spectrumWorker.isRunning());
    EXPECT_EQ (panel.spectrumDisplayDb, published);

    spectrum.releaseConsumer();
    panel.timerCallback(); // the refused start is tried again
    EXPECT_TRUE (panel.spectrumWorker.isRunning());
    // Closes while the worker runs, which it started on the retried tick.
    rig.close();
}

} // namespace
