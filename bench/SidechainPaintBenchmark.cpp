// Cost of one paint of the open sidechain panel at 1000 x 820: seven bank
// designs, 241 response points, the spectrum outline, nodes and labels,
// drawn into a software image.

#include "editor/sidechain/GraphGeometry.h"
#include "editor/sidechain/ResponseCurve.h"
#include "editor/sidechain/SidechainPainter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <optional>

namespace
{
void paintSidechainPanel (benchmark::State& state)
{
    namespace graph = varncomp::sidechain_graph;
    // The 960 x 204 panel at (20, 608) ends at 980 x 812, inside the 1000 x 820 image.
    const juce::Rectangle<int> panel { 20, 608, 960, 204 };
    const auto area = graph::graphBounds (panel);
    std::array<float, varncomp::DetectorSpectrum::spectrumBins> spectrum {};
    // Bins fall from -20 to -79 dB and repeat every 60 bins.
    for (std::size_t k = 0; k < spectrum.size(); ++k)
        spectrum[k] = -20.0f - static_cast<float> (k % 60);

    std::array<std::optional<graph::BandParameters>, 6> parameters {};
    std::array<varncomp::SidechainEQ::Settings, 6> bands {};
    constexpr std::array<int, 6> shapes { 2, 3, 5, 6, 7, 10 };
    // Band b gets shapes[b] at 100 * (b + 1) Hz, 100 to 600 Hz. The node parameters and the
    // equaliser settings are built from the same shape, frequency, 6 dB gain and Q of 0.707, so
    // the nodes sit on the drawn curves.
    for (std::size_t b = 0; b < bands.size(); ++b)
    {
        const auto frequency = 100.0f * static_cast<float> (b + 1);
        parameters[b] = graph::BandParameters { shapes[b], frequency, 6.0f, 0.707f, 1.0f };
        bands[b] = graph::settingsFromControls ({ shapes[b], 2, frequency, 6.0, 0.707 });
    }

    juce::Image image (juce::Image::ARGB, 1000, 820, true);
    for (auto _ : state)
    {
        // The view and its nodes are built inside the loop, so computeNodes is timed along with
        // the paint.
        const graph::PanelView view { panel, true, area, spectrum, bands, 48000.0, graph::computeNodes (area, parameters, 48000.0), 0 };
        juce::Graphics g (image);
        graph::paintSidechainPanel (g, view, {});
        // Every pass draws into the same image. This keeps the drawing from being treated as
        // unused.
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK (paintSidechainPanel)->Unit (benchmark::kMillisecond);
