// Cost of the editor's 30 Hz refresh as a window pays it: one tick (with a
// thirtieth of a second of new history points) and the painting of every
// area that the tick asked to repaint, at display scale 1 and 2. The areas
// are painted the way JUCE's Linux peer paints them. "ms" per tick against
// the 33 ms between ticks tells how much of a core the refresh takes.

#include "editor/window/VarnEditor.h"
#include "processor/PluginProcessor.h"

#include "AccentDisplayData.h"
#include "editor/support/RepaintRecorder.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
enum LowerPanel
{
    none,
    sidechain,
    accent
};

constexpr int pointsPerTick = 4; // 120 history points per second at 30 ticks per second
constexpr int samplesPerPoint = 400;

struct RefreshedEditor
{
    RefreshedEditor (int width, int height, LowerPanel open)
    {
        processor.prepareToPlay (48000.0, 512);
        editor.reset (dynamic_cast<VarnEditor*> (processor.createEditor()));
        auto& panel = editor->getPanel();
        panel.stopTimer(); // only the benchmark ticks
        panel.setSidechainOpen (open == sidechain);
        panel.setAccentOpen (open == accent);
        editor->setSize (width, height);
        for (const auto& marker : varnbench::fullMarkers())
            panel.visualMarkers.push_back (marker);
        panel.inputPeakDb.store (-8.0f);
        panel.outputPeakDb.store (-11.0f);
    }

    ~RefreshedEditor()
    {
        editor.reset();
        processor.releaseResources();
    }

    // What the audio thread would have handed over during one tick.
    void feedOneTick()
    {
        auto& history = processor.getHistoryCollector();
        for (int p = 0; p < pointsPerTick; ++p, ++point)
        {
            const float level = 0.1f + 0.4f * static_cast<float> (point % 30) / 30.0f;
            for (int s = 0; s < samplesPerPoint; ++s)
                history.accumulate ({ level, level * 0.7f, level, level * 0.8f }, 4.0f, 5.0f, 0.0f, 0.0f);
        }
    }

    VarnProcessor processor;
    std::unique_ptr<VarnEditor> editor;
    long point = 0;
};

void EditorRefreshTick (benchmark::State& state)
{
    RefreshedEditor refreshed (static_cast<int> (state.range (0)), static_cast<int> (state.range (1)),
                               static_cast<LowerPanel> (state.range (2)));
    auto& panel = refreshed.editor->getPanel();
    varncomp::test::RepaintRecorder window (*refreshed.editor, static_cast<float> (state.range (3)));
    window.paintEverything();
    // Six seconds of ticks fill the history as a running editor has it.
    for (int t = 0; t < 180; ++t)
    {
        refreshed.feedOneTick();
        panel.timerCallback();
        window.paintPending();
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        refreshed.feedOneTick();
        state.ResumeTiming();

        panel.timerCallback();
        benchmark::DoNotOptimize (window.paintPending());
    }
}
} // namespace

BENCHMARK (EditorRefreshTick)
    ->ArgNames ({ "w", "h", "lower", "scale" })
    ->Args ({ 1000, 600, none, 1 })
    ->Args ({ 1000, 600, none, 2 })
    ->Args ({ 1000, 820, sidechain, 1 })
    ->Args ({ 1000, 820, sidechain, 2 })
    ->Args ({ 1000, 920, accent, 1 })
    ->Args ({ 1000, 920, accent, 2 })
    ->Args ({ 1600, 1220, accent, 1 })
    ->Args ({ 1600, 1220, accent, 2 })
    ->Unit (benchmark::kMillisecond);
