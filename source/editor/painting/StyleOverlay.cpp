/*
 * Draws the target compression curve over the graph. It paints a dashed threshold line with its
 * label, a note in the opto style, and the transfer curve itself. The curve's input runs from -60
 * to 0 dB along x, and its output is the input plus styleCurveGainDb, mapped to y.
 * targetCurveParameters builds the Parameters that paintTargetCurve draws from raw knob values.
 * The threshold label helpers are separate functions that paintTargetCurve calls for the label's
 * text and placement.
 */
#include "editor/painting/StyleOverlay.h"

#include "editor/look/GraphicsScopes.h"
#include "engines/SignatureASanitising.h"
#include "engines/StyleCurves.h"

#include <algorithm>

namespace varncomp
{
namespace
{
constexpr float scaleFloorDb = -60.0f;
// 181 points over 60 dB puts one point every third of a dB.
constexpr int curvePoints = 181;

float levelToGraphY (const juce::Rectangle<float>& graph, float levelDb) noexcept
{
    // The same mapping as historyLevelY: -60 dB at the bottom and 0 dB at the top, with values
    // outside that range pinned to the edges.
    return graph.getBottom() - graph.getHeight() * juce::jlimit (0.0f, 1.0f, (levelDb - scaleFloorDb) / -scaleFloorDb);
}
} // namespace

int currentStyleIndex (float rawStyle) noexcept
{
    // The raw style value is rounded to the nearest whole index, so 2.4 gives style 2.
    return juce::roundToInt (rawStyle);
}

Parameters targetCurveParameters (int style, float thresholdDb, float ratio, float kneeDb, float rangeDb) noexcept
{
    Parameters params;
    params.thresholdDb = runningThresholdDb (thresholdDb);
    // Example: ratio 4 gives slope 0.75. Ratios below 1 are treated as 1, which gives slope 0 and
    // a flat curve with no gain change.
    params.slope = 1.0f - 1.0f / std::max (ratio, 1.0f);
    // The opto style raises the knee to at least 18 dB, which is what the note drawn below states.
    params.kneeDb = style == optoStyle ? std::max (kneeDb, 18.0f) : kneeDb;
    params.rangeDb = rangeDb;
    return params;
}

juce::String thresholdLabelText (float thresholdDb)
{
    return "THRESHOLD " + juce::String (thresholdDb, 1) + " dB";
}

float thresholdLineY (const juce::Rectangle<float>& graph, float thresholdDb) noexcept
{
    return levelToGraphY (graph, thresholdDb);
}

float thresholdLabelTop (const juce::Rectangle<float>& graph, float lineY) noexcept
{
    // The label normally sits 14 px above the line. When that would cross the graph's top it is
    // pinned to the top, and it is never placed lower than 14 px above the bottom.
    return lineY - 14.0f < graph.getY() ? graph.getY() : std::min (graph.getBottom() - 14.0f, lineY - 14.0f);
}

void paintTargetCurve (juce::Graphics& g, const juce::Rectangle<float>& graph, int style, const Parameters& params)
{
    const auto markerColour = juce::Colour (0xffd9e2e5).withAlpha (0.7f);
    const float lineY = thresholdLineY (graph, params.thresholdDb);
    g.setColour (markerColour);
    const float dashes[] = { 5.0f, 5.0f };
    {
        // The dashes are drawn inside a 1 px tall area centred on the line.
        const ScopedDrawingArea dashArea (g, { graph.getX(), lineY - 0.5f, graph.getWidth(), 1.0f });
        g.drawDashedLine (juce::Line<float> (graph.getX(), lineY, graph.getRight(), lineY), dashes, 2, 1.0f);
    }

    g.setFont (juce::Font (10.0f));
    g.drawText (thresholdLabelText (params.thresholdDb),
                juce::Rectangle<float> (graph.getX() + 5.0f, thresholdLabelTop (graph, lineY), 150.0f, 14.0f),
                juce::Justification::centredLeft, true);

    if (style == optoStyle)
        g.drawText ("OPTO: MINIMUM KNEE 18 dB",
                    juce::Rectangle<float> (graph.getX() + 5.0f, graph.getY() + 5.0f, std::max (0.0f, graph.getWidth() - 10.0f),
                                            std::min (15.0f, std::max (0.0f, graph.getHeight() - 10.0f))),
                    juce::Justification::topRight, true);

    juce::Path curve;
    for (int i = 0; i < curvePoints; ++i)
    {
        const float t = static_cast<float> (i) / static_cast<float> (curvePoints - 1);
        // Example: at i = 90, t = 0.5 and the input is -30 dB; i = 0 gives -60 and i = 180 gives
        // 0.
        const float in = scaleFloorDb - scaleFloorDb * t;
        const float out = in + styleCurveGainDb (style, in, params);
        // x is linear in the input, matching the "INPUT: -60 dB" and "0 dB" axis texts at the
        // graph's left and right edges.
        const juce::Point<float> p { graph.getX() + graph.getWidth() * t, levelToGraphY (graph, out) };
        if (i == 0)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }
    g.setColour (juce::Colour (0xffe6c9a6));
    strokePathInOwnArea (g, curve, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

} // namespace varncomp
