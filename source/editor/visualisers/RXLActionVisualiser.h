#pragma once

#include "editor/refresh/AccentVisualData.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstddef>
#include <span>

namespace varncomp
{

// The RXL figures of six seconds of history: the newest values, the peaks
// and the symmetric scale that holds them. Values below zero or not finite
// count as 0.
struct ActionSummary
{
    float latestUpDb = 0.0f;
    float latestDownDb = 0.0f;
    float peakUpDb = 0.0f;
    float peakDownDb = 0.0f;
    float scaleDb = 6.0f; // 6, 12 or 24
};

// Draws the RXL engine's upward action above a centre line and its downward
// action below it, over the last six seconds of history points (oldest
// first). Stateless; message thread; draws no background.
struct RXLActionVisualiser
{
    static constexpr std::size_t maxColumns = 720; // six seconds of history points

    // The points of one pixel column, reduced to their maxima.
    struct Column
    {
        float upDb = 0.0f;
        float downDb = 0.0f;
        bool valid = false;
    };

    struct Columns
    {
        std::array<Column, maxColumns> columns {};
        std::size_t count = 1;
    };

    static ActionSummary summarise (std::span<const AccentHistoryPoint> points);
    // +scale at the area's top, -scale at its bottom, beyond it clamped.
    static float actionY (juce::Rectangle<float> area, float valueDb, float scaleDb);
    // Right-aligns the newest points: 720 of them always span the full width.
    static Columns columnsFor (std::span<const AccentHistoryPoint> points, float width);
    static void paint (juce::Graphics& g, juce::Rectangle<float> area, std::span<const AccentHistoryPoint> history);
};

} // namespace varncomp
