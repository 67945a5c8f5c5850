// Cost of laying the panel texture into the header band, at the editor's
// first size and its largest: a repaint copies the panel's cached, washed
// texture; the first paint after a resize (or a one-off drawing) scales and
// washes the texture over the whole panel first.

#include "editor/look/PanelTexture.h"

#include <BinaryData.h>
#include <benchmark/benchmark.h>

namespace
{
constexpr float headerHeight = 132.0f;

template <bool reuseCache>
void paintHeaderTexture (benchmark::State& state)
{
    const juce::Rectangle<int> panel (0, 0, static_cast<int> (state.range (0)), static_cast<int> (state.range (1)));
    const auto texture = juce::ImageCache::getFromMemory (BinaryData::BlueGreyTexture_png, BinaryData::BlueGreyTexture_pngSize);
    juce::Image target (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    juce::Graphics g (target);
    const juce::Rectangle<float> header (0.0f, 0.0f, static_cast<float> (panel.getWidth()), headerHeight);
    varncomp::PanelTextureCache cache;

    for (auto _ : state)
    {
        if constexpr (reuseCache)
            varncomp::paintPanelTexture (g, header, 0.0f, texture, panel, cache);
        else
            varncomp::paintPanelTexture (g, header, 0.0f, texture, panel);
        benchmark::DoNotOptimize (target.getPixelAt (0, 0));
    }
}

void paintHeaderTextureRepaint (benchmark::State& state)
{
    paintHeaderTexture<true> (state);
}

void paintHeaderTextureAfterResize (benchmark::State& state)
{
    paintHeaderTexture<false> (state);
}
} // namespace

BENCHMARK (paintHeaderTextureRepaint)->Args ({ 1000, 600 })->Args ({ 1600, 1220 })->Unit (benchmark::kMicrosecond);
BENCHMARK (paintHeaderTextureAfterResize)->Args ({ 1000, 600 })->Args ({ 1600, 1220 })->Unit (benchmark::kMicrosecond);
