// Cost of laying the panel texture into the header band, at the editor's
// first size and its largest: the texture is scaled over the whole panel on
// every repaint of the band.

#include "editor/look/PanelTexture.h"

#include <BinaryData.h>
#include <benchmark/benchmark.h>

namespace
{
constexpr float headerHeight = 132.0f;

void paintHeaderTexture (benchmark::State& state)
{
    const juce::Rectangle<int> panel (0, 0, static_cast<int> (state.range (0)), static_cast<int> (state.range (1)));
    const auto texture = juce::ImageCache::getFromMemory (BinaryData::BlueGreyTexture_png, BinaryData::BlueGreyTexture_pngSize);
    juce::Image target (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    juce::Graphics g (target);
    const juce::Rectangle<float> header (0.0f, 0.0f, static_cast<float> (panel.getWidth()), headerHeight);

    for (auto _ : state)
    {
        varncomp::paintPanelTexture (g, header, 0.0f, texture, panel);
        benchmark::DoNotOptimize (target.getPixelAt (0, 0));
    }
}
} // namespace

BENCHMARK (paintHeaderTexture)->Args ({ 1000, 600 })->Args ({ 1600, 1220 })->Unit (benchmark::kMicrosecond);
