// Cost of painting the accent panel's two views and the RXL action plot on
// their own, with everything they can be handed: six seconds of history, 512
// markers and eight remembered bars. "paints_per_s" against the 30 Hz refresh
// tells how much of a frame they take.

#include "editor/visualisers/AccentMemoryVisualiser.h"
#include "editor/visualisers/RXLActionVisualiser.h"

#include "AccentDisplayData.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
using varnbench::fullGroove;
using varnbench::fullHistory;
using varnbench::fullMarkers;
using varnbench::lastEnd;
using varncomp::AccentVisualData;

enum class Views
{
    history,
    groove,
    both
};

// The accent views where the panel puts them with the accent panel open:
// history 170 high across the panel, groove in the lower right.
void paintAccentViews (benchmark::State& state, Views views)
{
    const int width = static_cast<int> (state.range (0));
    const int height = static_cast<int> (state.range (1));
    const auto history = fullHistory();
    const auto markers = fullMarkers();
    const auto snapshot = fullGroove();

    AccentVisualData data;
    data.snapshot = &snapshot;
    data.history = history.data();
    data.historyCount = history.size();
    data.markers = markers.data();
    data.markerCount = markers.size();
    data.lastHistoryEnd = static_cast<std::int64_t> (lastEnd);
    data.surprise = 0.4f;
    data.accentInDb = -12.0f;
    data.accentOutDb = -9.5f;

    const float lowerTop = static_cast<float> (height - 420 + 8 + 10);
    const float viewWidth = static_cast<float> (width - 60);
    const juce::Rectangle<float> historyArea { 30.0f, lowerTop + 22.0f, viewWidth, 170.0f };
    const juce::Rectangle<float> grooveArea { 422.0f, lowerTop + 200.0f, viewWidth - 392.0f, 184.0f };
    const juce::Rectangle<float> none;

    juce::Image image (juce::Image::ARGB, width, height, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        varncomp::AccentMemoryVisualiser::paint (g, views == Views::groove ? none : historyArea,
                                                 views == Views::history ? none : grooveArea, data);
    }
    state.counters["paints_per_s"] = benchmark::Counter (static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
}

void AccentViews (benchmark::State& state)
{
    paintAccentViews (state, Views::both);
}
void AccentHistoryView (benchmark::State& state)
{
    paintAccentViews (state, Views::history);
}
void AccentGrooveView (benchmark::State& state)
{
    paintAccentViews (state, Views::groove);
}

void RXLActionPlot (benchmark::State& state)
{
    const auto history = fullHistory();
    const juce::Rectangle<float> area { 20.0f, 20.0f, static_cast<float> (state.range (0)), static_cast<float> (state.range (1)) };
    juce::Image image (juce::Image::ARGB, static_cast<int> (area.getRight()) + 40, static_cast<int> (area.getBottom()) + 20, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        varncomp::RXLActionVisualiser::paint (g, area, history);
    }
    state.counters["paints_per_s"] = benchmark::Counter (static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (AccentViews)->Args ({ 1000, 920 })->Args ({ 1600, 1220 })->Unit (benchmark::kMicrosecond);
BENCHMARK (AccentHistoryView)->Args ({ 1000, 920 })->Args ({ 1600, 1220 })->Unit (benchmark::kMicrosecond);
BENCHMARK (AccentGrooveView)->Args ({ 1000, 920 })->Args ({ 1600, 1220 })->Unit (benchmark::kMicrosecond);
BENCHMARK (RXLActionPlot)->Args ({ 700, 250 })->Args ({ 1300, 400 })->Unit (benchmark::kMicrosecond);
