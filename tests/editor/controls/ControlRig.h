/*
 * Builds every knob, band and accent control on a plain component, wired by the layers' configure
 * functions to a real VarnProcessor's parameter tree, so tests can drive them without an editor
 * window. The constructor configures the accent controls, then the sidechain band controls and
 * labels, then the main knobs. Used-marking stays suppressed until all of them are built. Band
 * selection runs from selectSidechainBand through clampedBandIndex and showSelectedBand into
 * updateSidechainControls, which sets each band control's visibility.
 */
#pragma once

// A stand-in panel: a plain component holding every control of the knob,
// band and accent layers, set up by the layer's own configuration functions
// against a real processor's parameter tree, in the panel's order.

#include "editor/controls/AccentControls.h"
#include "editor/controls/BandControls.h"
#include "editor/controls/BandShapes.h"
#include "editor/controls/InteractionTracker.h"
#include "editor/controls/MainKnobs.h"
#include "editor/controls/UsedMarking.h"
#include "processor/PluginProcessor.h"

#include <array>
#include <memory>
#include <vector>

namespace varntest
{

class ControlRig
{
public:
    VarnProcessor processor;
    // Declared after processor, so the reference is taken only once the processor exists.
    juce::AudioProcessorValueTreeState& tree { processor.getParameterTree() };
    juce::Component panel;

    std::array<juce::Slider, 12> mainSliders;
    std::array<juce::Label, 12> mainLabels;
    // Starts true so configuration marks nothing; the constructor clears it as its last step.
    bool suppressUsedMarks = true;
    // Each interaction the tracker reports goes to markControlUsed, which marks against the panel
    // and the main knobs.
    varncomp::InteractionTracker tracker { [this] (juce::Component* c) { markControlUsed (c); } };

    juce::TextButton externalSidechainButton;
    std::array<juce::TextButton, 6> bandButtons;
    std::array<juce::ComboBox, 6> bandShapeBoxes;
    std::array<juce::ComboBox, 6> bandSlopeBoxes;
    std::array<std::array<juce::Slider, 3>, 6> bandSliders;
    std::array<juce::Label, 5> sidechainLabels;
    // Index of the band whose controls are shown; kept within range by clampedBandIndex.
    std::size_t selectedBand = 0;
    bool sidechainShown = false;
    // Band index of each drag-end request the band menus make, in order, for tests to compare.
    std::vector<std::size_t> graphDragEndRequests;

    juce::Slider accentBarsSlider, accentSurpriseSlider, accentDepthSlider, accentToleranceSlider;
    juce::TextButton accentHoldButton, accentForgetButton, accentBypassButton;
    std::vector<varncomp::accent::VisualMarker> visualMarkers;

    // Attachments after their controls, so they go first.
    std::array<std::unique_ptr<varncomp::SliderAttachment>, 12> mainAttachments;
    std::unique_ptr<varncomp::ButtonAttachment> externalSidechainAttachment;
    std::array<std::unique_ptr<varncomp::ComboBoxAttachment>, 6> bandSlopeAttachments;
    std::array<std::array<std::unique_ptr<varncomp::SliderAttachment>, 3>, 6> bandSliderAttachments;
    std::array<std::unique_ptr<varncomp::SliderAttachment>, 4> accentAttachments;
    std::unique_ptr<varncomp::ButtonAttachment> accentHoldAttachment;

    // The accent buttons reach the processor through its callbacks, or
    // through none when `withAccentCallbacks` is false.
    explicit ControlRig (bool withAccentCallbacks = true)
    {
        panel.setSize (1000, 920);
        // With callbacks off, every member of the struct is left empty.
        const auto callbacks = withAccentCallbacks ? accentCallbacks() : varncomp::AccentCallbacks {};
        const varncomp::ControlHost host { panel, tracker, suppressUsedMarks, [this] (juce::Component* c) { markControlUsed (c); } };

        accentAttachments = varncomp::configureAccentKnobs (accentKnobs(), tree, host);
        accentHoldAttachment = varncomp::configureAccentButtons (accentButtons(), tree, host, callbacks, visualMarkers);
        // The accent controls start hidden.
        setAccentControlsVisible (false);

        externalSidechainAttachment = varncomp::configureExternalSidechainButton (externalSidechainButton, tree, host);
        // The first hook records drag-end requests; the second refreshes the sidechain controls
        // whenever a menu calls it.
        const varncomp::BandMenuHooks hooks { [this] (std::size_t band) { graphDragEndRequests.push_back (band); },
                                              [this] { updateSidechainControls(); } };
        for (std::size_t b = 0; b < 6; ++b)
        {
            varncomp::configureBandButton (b, bandButtons[b], host, [this] (std::size_t band) { selectSidechainBand (band); });
            varncomp::configureShapeMenu (b, bandShapeBoxes[b], tree, host, hooks);
            bandSlopeAttachments[b] = varncomp::configureSlopeMenu (b, bandSlopeBoxes[b], tree, host, hooks);
            for (std::size_t i = 0; i < 3; ++i)
                bandSliderAttachments[b][i] = varncomp::configureBandKnob (b, i, bandSliders[b][i], tree, host);
        }
        for (std::size_t i = 0; i < sidechainLabels.size(); ++i)
            varncomp::configureSidechainLabel (i, sidechainLabels[i], panel);
        // Selecting band 0 sets the first visibility state; with sidechainShown false, every band
        // control, button and label is hidden.
        selectSidechainBand (0);

        for (std::size_t j = 0; j < 12; ++j)
            mainAttachments[j] = varncomp::configureMainKnob (j, mainSliders[j], mainLabels[j], tree, host);
        // From here on, tracked interactions mark controls as used.
        suppressUsedMarks = false;
    }

    ~ControlRig()
    {
        // Removes the tracker, which is a member, as a mouse listener from every child before it
        // is destroyed.
        for (auto* child : panel.getChildren())
            child->removeMouseListener (&tracker);
    }

    varncomp::AccentCallbacks accentCallbacks()
    {
        // The three callbacks set the bypass flag, read it back and request a forget, in that
        // order.
        return { [this] (bool bypassed) { processor.setAccentBypassed (bypassed); }, [this] { return processor.isAccentBypassed(); },
                 [this] { processor.requestAccentForget(); } };
    }

    void setAccentControlsVisible (bool visible)
    {
        for (auto* c :
             std::initializer_list<juce::Component*> { &accentBarsSlider, &accentSurpriseSlider, &accentDepthSlider, &accentToleranceSlider,
                                                       &accentHoldButton, &accentForgetButton, &accentBypassButton })
            c->setVisible (visible);
    }

    varncomp::AccentKnobs accentKnobs() { return { accentBarsSlider, accentSurpriseSlider, accentDepthSlider, accentToleranceSlider }; }
    varncomp::AccentButtons accentButtons() { return { accentHoldButton, accentForgetButton, accentBypassButton }; }

    void markControlUsed (juce::Component* c) { varncomp::markControlUsed (c, panel, { mainSliders, mainLabels }); }

    void clearAllUsedStates()
    {
        varncomp::clearAllUsedStates (panel, { &accentBarsSlider, &accentSurpriseSlider, &accentDepthSlider, &accentToleranceSlider },
                                      mainLabels);
    }

    void updateSidechainControls()
    {
        externalSidechainButton.setVisible (sidechainShown);
        for (auto& button : bandButtons)
            button.setVisible (sidechainShown);
        for (auto& label : sidechainLabels)
            label.setVisible (sidechainShown);
        // Only the selected band's controls show, and only while the sidechain shows. For example,
        // selectedBand 2 leaves bands 0, 1, 3, 4 and 5 hidden.
        for (std::size_t b = 0; b < 6; ++b)
            varncomp::updateBandControls (band (b), sidechainShown && b == selectedBand);
    }

    void selectSidechainBand (std::size_t band)
    {
        // An index past the last band, such as 9, becomes 5.
        selectedBand = varncomp::clampedBandIndex (band);
        varncomp::showSelectedBand (bandButtons, selectedBand);
        updateSidechainControls();
    }

    varncomp::BandControls band (std::size_t b) { return { bandShapeBoxes[b], bandSlopeBoxes[b], bandSliders[b] }; }

    // Sets a parameter in its own units as a host would, on this thread.
    void setParameter (const juce::String& id, float plainValue)
    {
        auto* parameter = tree.getParameter (id);
        // The plain value is converted to the 0..1 range and then goes through the host-notifying
        // setter, so attachments react as they would to a host change.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }
};

// What a slider's text box holds.
inline juce::String boxText (juce::Slider& slider)
{
    // Returns the text of the first Label child, or an empty string when the slider has none.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label->getText();
    return {};
}

// Types `text` into the slider's box and commits it, as pressing return does.
inline void typeInto (juce::Slider& slider, const juce::String& text)
{
    // Every Label child gets the text with a synchronous notification, so its listeners react
    // before this returns.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            label->setText (text, juce::sendNotificationSync);
}

} // namespace varntest
