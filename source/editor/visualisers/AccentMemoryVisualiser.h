#pragma once

#include "editor/refresh/AccentVisualData.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <span>
#include <utility>

namespace varncomp
{

// The reduction figures of the history view: the newest applied reduction,
// the six-second peaks and the scale that holds them. Reductions below zero
// or not finite count as 0.
struct ReductionSummary
{
    float latestAppliedDb = 0.0f;
    float peakAppliedDb = 0.0f;
    float peakStyleDb = 0.0f;
    float scaleDb = 6.0f; // 6, 12 or 24
};

// Draws the accent panel's two views: the last six seconds of the accent stage
// (history) and the current bar against the remembered groove (groove).
// Stateless; message thread; reads only the data it is handed.
struct AccentMemoryVisualiser
{
    static constexpr std::array<const char*, 4> laneLabels { "LOW", "LO-MID", "HI-MID", "HIGH" };

    // Each view is drawn only when its area is at least 180 x 70.
    static void paint (juce::Graphics& g, juce::Rectangle<float> historyArea, juce::Rectangle<float> grooveArea,
                       const AccentVisualData& data);
    static bool showsView (juce::Rectangle<float> area);
    static void paintHistory (juce::Graphics& g, juce::Rectangle<float> area, const AccentVisualData& data);
    static void paintGroove (juce::Graphics& g, juce::Rectangle<float> area, const AccentVisualData& data);

    // neutral blended by the treatment (0..1) towards controlled when the
    // surprise is negative, else towards expressive.
    static juce::Colour treatmentColour (float amount, bool negativeSurprise);
    // 3.5 px untreated up to 6.5 px at full treatment.
    static float treatmentRadius (float amount);
    // The groove view numbers treatments of 0.3 and more.
    static bool showsTreatmentLabel (float amount);
    // Level lane (top 60 %) and reduction lane (the rest).
    static std::pair<juce::Rectangle<float>, juce::Rectangle<float>> splitHistoryLanes (juce::Rectangle<float> r);
    // 0 dB and above at the lane's top, -60 dB and below (or not finite) at its bottom.
    static float levelY (juce::Rectangle<float> lane, float db);
    // 1 raised, 2 lowered by at least 0.05 dB, else 0.
    static int classifyLevelDelta (float inDb, float outDb);
    static juce::String formatStageReadout (float inDb, float outDb);
    static ReductionSummary summariseReduction (std::span<const AccentHistoryPoint> points);
};

} // namespace varncomp
