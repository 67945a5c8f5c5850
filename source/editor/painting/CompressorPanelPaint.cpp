// The panel's paint: everything of the editor that is not a child control,
// in drawing order. Each area is drawn by the painting function that owns
// it; this file only gathers what they read from the panel. Nothing here
// grows a container: the history copies live on the stack for one call.

#include "editor/look/GraphicsScopes.h"
#include "editor/look/Palette.h"
#include "editor/look/UsedState.h"
#include "editor/look/VarnFrame.h"
#include "editor/painting/Captions.h"
#include "editor/painting/ControlGlow.h"
#include "editor/painting/GraphFrame.h"
#include "editor/painting/HistoryColumns.h"
#include "editor/painting/MainDisplayLayout.h"
#include "editor/painting/MeterPainting.h"
#include "editor/painting/PanelSurfaces.h"
#include "editor/painting/StyleOverlay.h"
#include "editor/sidechain/GraphGeometry.h"
#include "editor/sidechain/SidechainPainter.h"
#include "editor/visualisers/AccentMemoryVisualiser.h"
#include "editor/visualisers/RXLActionVisualiser.h"
#include "editor/window/CompressorPanel.h"

#include <array>
#include <span>

namespace varncomp
{
namespace
{
// Panels shorter than this skip the sidechain halos even while the sidechain is open: at 600 px
// high none are drawn.
constexpr int sidechainHalosMinimumHeight = 630;

// Reads the parameter's current atomic value; an id the tree does not know yields 0 instead of a
// null dereference.
float rawValue (const juce::AudioProcessorValueTreeState& tree, const char* id)
{
    const auto* raw = tree.getRawParameterValue (id);
    return raw != nullptr ? raw->load() : 0.0f;
}

// On while held or toggled, so momentary buttons glow for as long as they are pressed.
bool isOn (const juce::Button& button)
{
    return button.isDown() || button.getToggleState();
}

// The control's bounds in panel coordinates, trimmed by glowBounds to the rectangle the rings grow
// from.
juce::Rectangle<float> haloBoundsOf (const CompressorPanel& panel, const juce::Component& control)
{
    return glowBounds (panel.getLocalArea (&control, control.getLocalBounds()));
}

// Lit feeds both flags, so a lit button always gets the boosted glow; hidden buttons get none.
void drawButtonGlow (juce::Graphics& g, const CompressorPanel& panel, const juce::Button& button, bool lit)
{
    if (button.isVisible())
        drawControlGlow (g, haloBoundsOf (panel, button), lit, lit);
}

// Boosted while the popup is open, plain while only used; hidden or disabled boxes get none.
void drawBoxGlow (juce::Graphics& g, const CompressorPanel& panel, const juce::ComboBox& box)
{
    if (box.isVisible() && box.isEnabled())
        drawControlGlow (g, haloBoundsOf (panel, box), box.isPopupActive(), isComboBoxUsed (box));
}

void drawKnobGlow (juce::Graphics& g, const CompressorPanel& panel, const juce::Slider& slider)
{
    // Pressed is true while any mouse button is down anywhere, not only on this knob, so during
    // any drag every visible, enabled knob's text box glows boosted.
    drawSliderGlow (g, slider, panel, isControlUsed (slider), juce::Component::isMouseButtonDownAnywhere());
}

void paintFramesAndCaptions (juce::Graphics& g, const CompressorPanel& panel)
{
    // The preset counts as used once marked or once a preset name is set.
    const bool presetUsed = isControlUsed (panel.presetSelector) || panel.presetName.isNotEmpty();
    const bool styleUsed = isComboBoxUsed (panel.styleBox);
    const bool sidechainOn = panel.sideChainButton.getToggleState();
    const bool accentOn = panel.accentMemoryButton.getToggleState();
    drawVarnBorder (g, panel.presetFrame, panel.presetSelector.isPopupActive(), presetUsed);
    drawVarnBorder (g, panel.styleFrame, panel.styleBox.isPopupActive(), styleUsed);
    // The toggles' state feeds both flags, so an on sidechain or accent frame always glows at the
    // active strength.
    drawVarnBorder (g, panel.sideChainFrame, sidechainOn, sidechainOn);
    drawVarnBorder (g, panel.accentFrame, accentOn, accentOn);

    paintCaption (g, "PRESET", frameCaptionBounds (panel.presetFrame).toFloat(), captionColour (presetUsed, ink));
    paintCaption (g, "COMPRESSOR", frameCaptionBounds (panel.styleFrame).toFloat(), captionColour (styleUsed, ink));
    const auto& amount = panel.saturationAmountSlider;
    // AMOUNT sits at a fixed y of 80, 14 px high, over the slider's width.
    paintCaption (g, "AMOUNT", juce::Rectangle<int> (amount.getX(), 80, amount.getWidth(), 14).toFloat(),
                  captionColour (isControlUsed (amount), ink));
}

void paintStyleOverlay (juce::Graphics& g, const CompressorPanel& panel, const juce::Rectangle<float>& graph, const HistoryColumns& columns,
                        std::span<const AccentHistoryPoint> history)
{
    const auto& tree = panel.valueTreeState;
    const int style = currentStyleIndex (rawValue (tree, "style"));
    // The RXL style shows the action visualiser fed from the history and returns, so it gets
    // neither the target curve nor the applied-reduction line.
    if (style == rxlStyle)
    {
        RXLActionVisualiser::paint (g, graph, history);
        return;
    }
    // Other styles draw their static curve from four raw parameter values, then the applied
    // reduction from the history columns over it.
    const auto params = targetCurveParameters (style, rawValue (tree, "threshold_db"), rawValue (tree, "ratio"), rawValue (tree, "knee_db"),
                                               rawValue (tree, "range_db"));
    paintTargetCurve (g, graph, style, params);
    drawHistoryLine (g, columns, graph, HistoryLine::appliedReduction, red.brighter (0.18f), 2.0f);
}

void paintMainDisplay (juce::Graphics& g, const CompressorPanel& panel, std::span<const AccentHistoryPoint> history)
{
    const auto layout = mainDisplayLayout (panel.mainDisplayBounds());
    // The style is read again here to pick the RXL legend and graph frame.
    const bool rxl = currentStyleIndex (rawValue (panel.valueTreeState, "style")) == rxlStyle;

    paintDisplayBox (g, layout.display);
    paintMeterColumn (g, layout, panel.inputPeakDb.load(), panel.outputPeakDb.load());
    paintLegend (g, layout, rxl, panel.historyClaimed());
    paintGraphFrame (g, layout.graph, rxl);

    // Columns are built once, sized to the graph's width, and shared by the input, output and
    // reduction lines.
    HistoryColumns columns;
    buildHistoryColumns (history, layout.graph.getWidth(), columns);
    // Input is drawn before output, so the brighter output line lies over the input.
    drawHistoryLine (g, columns, layout.graph, HistoryLine::input, juce::Colour (0xffaab7bd).withAlpha (0.72f), 1.3f);
    drawHistoryLine (g, columns, layout.graph, HistoryLine::output, juce::Colour (0xffe2e6e8).withAlpha (0.9f), 1.4f);
    paintStyleOverlay (g, panel, layout.graph, columns, history);
}

// The accent views' boxes that will be drawn, opaque over the panel's surface.
std::array<juce::Rectangle<float>, 2> accentViewBoxes (const CompressorPanel& panel)
{
    // A view that showsView rejects becomes an empty rectangle, since it will not be drawn over
    // the surface.
    const auto shown = [] (juce::Rectangle<float> view)
    { return AccentMemoryVisualiser::showsView (view) ? view : juce::Rectangle<float>(); };
    return { shown (panel.accentHistoryBounds()), shown (panel.accentGrooveBounds()) };
}

void paintAccentPanel (juce::Graphics& g, const CompressorPanel& panel, const SurfaceTexture& texture,
                       std::span<const AccentHistoryPoint> history)
{
    {
        // The inner scope ends before the visualiser paints, so only the surface skips the view
        // boxes, while the views themselves are drawn in full.
        const ScopedCoveredInsidesLeftOut beneathViews (g, accentViewBoxes (panel));
        paintAccentPanelSurface (g, panel.sidechainBounds(), texture);
    }

    // Pointers into panel members and the stack history: the data is only good for this paint
    // call.
    AccentVisualData data;
    data.snapshot = &panel.accentSnapshot;
    data.history = history.data();
    data.historyCount = history.size();
    data.markers = panel.visualMarkers.data();
    data.markerCount = panel.visualMarkers.size();
    // The newest end sample of the ring, as a signed 64-bit count.
    data.lastHistoryEnd = static_cast<std::int64_t> (panel.accentHistory.newestEndSample());
    // Counted from this editor's claim: what was lost before it opened is no news to it.
    data.markersDropped = panel.markerClaim.droppedSinceClaim();
    // The editor's one rule for a processor rate it cannot use.
    data.sampleRate = sidechain_graph::designRate (panel.valueTreeState.processor.getSampleRate());
    data.surprise = rawValue (panel.valueTreeState, "accent_surprise");
    data.accentInDb = panel.accentInPeakDb.load();
    data.accentOutDb = panel.accentOutPeakDb.load();
    AccentMemoryVisualiser::paint (g, panel.accentHistoryBounds(), panel.accentGrooveBounds(), data);

    // Each caption sits in a 14 px strip right above its knob, muted unless the knob is used.
    const std::array<std::pair<const juce::Slider*, const char*>, 4> captions { { { &panel.accentBarsSlider, "MEMORY" },
                                                                                  { &panel.accentSurpriseSlider, "SURPRISE" },
                                                                                  { &panel.accentDepthSlider, "DEPTH" },
                                                                                  { &panel.accentToleranceSlider, "TOLERANCE" } } };
    for (const auto& [slider, text] : captions)
        paintCaption (g, text, juce::Rectangle<int> (slider->getX(), slider->getY() - 14, slider->getWidth(), 14).toFloat(),
                      captionColour (isControlUsed (*slider), muted));
}

void paintAccentHalos (juce::Graphics& g, const CompressorPanel& panel)
{
    // All four accent knobs, then the hold, forget and bypass buttons, lit while held or toggled.
    for (const auto* slider :
         { &panel.accentBarsSlider, &panel.accentSurpriseSlider, &panel.accentDepthSlider, &panel.accentToleranceSlider })
        drawKnobGlow (g, panel, *slider);
    for (const auto* button : { &panel.accentHoldButton, &panel.accentForgetButton, &panel.accentBypassButton })
        drawButtonGlow (g, panel, *button, isOn (*button));
}

void paintSidechainHalos (juce::Graphics& g, const CompressorPanel& panel)
{
    // Only the selected band's knobs and menus glow; every band button can.
    const auto band = panel.selectedBand;
    for (const auto& slider : panel.bandSliders[band])
        drawKnobGlow (g, panel, slider);
    drawBoxGlow (g, panel, panel.bandShapeBoxes[band]);
    drawBoxGlow (g, panel, panel.bandSlopeBoxes[band]);
    drawButtonGlow (g, panel, panel.externalSidechainButton, isOn (panel.externalSidechainButton));
    for (const auto& button : panel.bandButtons)
        drawButtonGlow (g, panel, button, isOn (button));
}

// Drawn last, beneath the controls they surround, so only their edges show.
void paintHalos (juce::Graphics& g, const CompressorPanel& panel)
{
    // The amount and main knobs always get halos; accent and sidechain halos appear only while
    // their panels are open.
    drawKnobGlow (g, panel, panel.saturationAmountSlider);
    for (const auto& slider : panel.mainSliders)
        drawKnobGlow (g, panel, slider);
    if (panel.accentOpen)
        paintAccentHalos (g, panel);
    if (panel.sidechainOpen && panel.getHeight() >= sidechainHalosMinimumHeight)
        paintSidechainHalos (g, panel);
    // Save and load glow only while held down.
    for (const auto* button : { &panel.saveButton, &panel.loadButton })
        drawButtonGlow (g, panel, *button, button->isDown());
    // The round toggles get the elliptical halo around their getBounds rectangle, only while
    // visible and on.
    for (const auto* toggle : { &panel.autoGainButton, &panel.saturationButton })
        if (toggle->isVisible() && isOn (*toggle))
            drawRoundToggleHalo (g, toggle->getBounds());
}
} // namespace

void CompressorPanel::paint (juce::Graphics& g)
{
    const SurfaceTexture texture { textureImage, getLocalBounds(), panelTexture };
    // The ring is copied oldest first into a stack array; the returned count sizes the span, so
    // only filled points are read.
    AccentHistoryRing::Points history {};
    const std::span<const AccentHistoryPoint> points { history.data(), accentHistory.copyOldestFirst (history) };

    {
        // The displays' boxes are opaque: the background beneath them is left out.
        const auto views = accentOpen ? accentViewBoxes (*this) : std::array<juce::Rectangle<float>, 2> {};
        const bool graphShown = sidechainOpen && sidechain_graph::showsGraph (sidechainControlsFit(), sidechainGraphBounds());
        const std::array<juce::Rectangle<float>, 4> displays { mainDisplayBounds(), views[0], views[1],
                                                               graphShown ? sidechainGraphBounds() : juce::Rectangle<float>() };
        const ScopedCoveredInsidesLeftOut beneathDisplays (g, displays);
        // The background fill runs inside the scope, so the four display boxes are skipped; the
        // scope closes before anything else paints.
        g.fillAll (background);
    }
    // Back to front: header, frames and captions, main display, controls row, the optional panels,
    // then the halos.
    paintHeader (g, getWidth(), wordmarkImage, emblemImage, texture);
    paintFramesAndCaptions (g, *this);
    paintMainDisplay (g, *this, points);
    paintControlsRow (g, controlsBounds(), texture);
    if (accentOpen)
        paintAccentPanel (g, *this, texture, points);
    if (sidechainOpen)
        paintSidechain (g);
    paintHalos (g, *this);
}

} // namespace varncomp
