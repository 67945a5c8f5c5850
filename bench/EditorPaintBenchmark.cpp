// Cost of the whole editor: one paint of the window with everything it can
// show (six seconds of history, 512 markers, eight remembered bars, a
// spectrum), at the first and the largest sizes, with and without a lower
// panel; and one 30 Hz tick that finds both display rings full.
// "paints_per_s" and "ticks_per_s" against the 30 Hz refresh tell how much of
// a frame they take.

#include "editor/window/VarnEditor.h"
#include "processor/PluginProcessor.h"

#include "AccentDisplayData.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

namespace
{
enum LowerPanel
{
    none,
    sidechain,
    accent
};

// A processor at 48 kHz and its editor holding a full display.
struct FullEditor
{
    FullEditor()
    {
        processor.prepareToPlay (48000.0, 512);
        editor.reset (dynamic_cast<VarnEditor*> (processor.createEditor()));
        auto& panel = editor->getPanel();
        for (const auto& point : varnbench::fullHistory())
            panel.accentHistory.store (point);
        for (const auto& marker : varnbench::fullMarkers())
            panel.visualMarkers.push_back (marker);
        panel.accentSnapshot = varnbench::fullGroove();
        for (std::size_t k = 0; k < panel.spectrumDisplayDb.size(); ++k)
            panel.spectrumDisplayDb[k] = -30.0f - static_cast<float> (k % 50);
        panel.inputPeakDb.store (-8.0f);
        panel.outputPeakDb.store (-11.0f);
    }

    ~FullEditor()
    {
        editor.reset();
        processor.releaseResources();
    }

    VarnProcessor processor;
    std::unique_ptr<VarnEditor> editor;
};

void EditorPaint (benchmark::State& state)
{
    FullEditor full;
    auto& panel = full.editor->getPanel();
    const auto open = static_cast<LowerPanel> (state.range (2));
    panel.setSidechainOpen (open == sidechain);
    panel.setAccentOpen (open == accent);
    full.editor->setSize (static_cast<int> (state.range (0)), static_cast<int> (state.range (1)));

    // A window exposed again copies the panel's kept pixels; a resize or the
    // first paint draws every shape anew.
    const bool drawAnew = state.range (3) != 0;
    juce::Image image (juce::Image::ARGB, full.editor->getWidth(), full.editor->getHeight(), true);
    for (auto _ : state)
    {
        if (drawAnew)
            panel.repaint();
        juce::Graphics g (image);
        full.editor->paintEntireComponent (g, true);
        benchmark::ClobberMemory();
    }
    state.counters["paints_per_s"] = benchmark::Counter (static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
}

void EditorTickWithFullRings (benchmark::State& state)
{
    FullEditor full;
    auto& panel = full.editor->getPanel();
    auto& history = full.processor.getHistoryCollector();
    auto& markers = full.processor.getMarkerCollector();
    const varncomp::accent::AccentMemory::Marker marker {};
    panel.stopTimer(); // only the benchmark ticks

    for (auto _ : state)
    {
        state.PauseTiming();
        // 1024 points of 400 samples at 48 kHz fill the history ring.
        while (history.unread() < 1024)
            history.accumulate ({ 0.5f, 0.4f, 0.3f, 0.3f }, 2.0f, 2.5f, 0.0f, 0.0f);
        for (std::int64_t i = 0; markers.unread() < 1024; ++i)
            markers.push (marker, i);
        state.ResumeTiming();

        panel.timerCallback();
    }
    state.counters["ticks_per_s"] = benchmark::Counter (static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (EditorPaint)
    ->ArgNames ({ "w", "h", "lower", "anew" })
    ->Args ({ 1000, 600, none, 0 })
    ->Args ({ 1000, 600, none, 1 })
    ->Args ({ 1600, 1220, none, 0 })
    ->Args ({ 1600, 1220, none, 1 })
    ->Args ({ 1000, 820, sidechain, 0 })
    ->Args ({ 1000, 820, sidechain, 1 })
    ->Args ({ 1600, 1020, sidechain, 0 })
    ->Args ({ 1600, 1020, sidechain, 1 })
    ->Args ({ 1000, 920, accent, 0 })
    ->Args ({ 1000, 920, accent, 1 })
    ->Args ({ 1600, 1220, accent, 0 })
    ->Args ({ 1600, 1220, accent, 1 })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (EditorTickWithFullRings)->Unit (benchmark::kMicrosecond);
