#pragma once

#include "editor/controls/ControlHost.h"
#include "editor/controls/KnobSetup.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <span>

namespace varncomp
{

using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

inline constexpr std::size_t bandKnobCount = 3;       // frequency, gain, Q
inline constexpr std::size_t sidechainLabelCount = 5; // SHAPE, FREQUENCY, GAIN, Q, dB/oct

// The External SC switch, added hidden, attached to `sidechain_external`.
std::unique_ptr<ButtonAttachment> configureExternalSidechainButton (juce::TextButton& button, juce::AudioProcessorValueTreeState& tree,
                                                                    const ControlHost& host);

// Band selector `band`, added hidden. It never toggles itself: its toggle
// state only shows which band is selected.
void configureBandButton (std::size_t band, juce::TextButton& button, const ControlHost& host,
                          std::function<void (std::size_t)> selectBand);

// What the shape and slope menus ask of the panel when they change.
struct BandMenuHooks
{
    // Ends the sidechain graph's drag when one is armed on the given band.
    std::function<void (std::size_t)> finishGraphDragOnBand;
    std::function<void()> updateSidechainControls;
};

// The shape menu of `band`, added hidden and tracked, showing the band's
// current shape. It is not attached: choosing writes the shape parameters.
void configureShapeMenu (std::size_t band, juce::ComboBox& menu, juce::AudioProcessorValueTreeState& tree, const ControlHost& host,
                         BandMenuHooks hooks);

// The cut-slope menu of `band`, added hidden and tracked, attached to
// `sc_N_slope` (item i is choice i - 1).
std::unique_ptr<ComboBoxAttachment> configureSlopeMenu (std::size_t band, juce::ComboBox& menu, juce::AudioProcessorValueTreeState& tree,
                                                        const ControlHost& host, BandMenuHooks hooks);

// Knob `knob` (0 frequency, 1 gain, 2 Q) of `band`, added hidden and
// tracked, attached to its parameter.
std::unique_ptr<SliderAttachment> configureBandKnob (std::size_t band, std::size_t knob, juce::Slider& slider,
                                                     juce::AudioProcessorValueTreeState& tree, const ControlHost& host);

// Sidechain caption `index`, added hidden.
void configureSidechainLabel (std::size_t index, juce::Label& label, juce::Component& panel);

// One band's menus and knobs.
struct BandControls
{
    juce::ComboBox& shapeMenu;
    juce::ComboBox& slopeMenu;
    std::span<juce::Slider, bandKnobCount> knobs;
};

// Shows or hides the band's controls and enables them for its chosen shape
// and slope; hidden bands are enabled the same way.
void updateBandControls (const BandControls& band, bool visible);

// The band index a selection request stands for: the last band at most.
std::size_t clampedBandIndex (std::size_t band);

// Lights the button of the selected band only, without notifying anyone.
void showSelectedBand (std::span<juce::TextButton> buttons, std::size_t selected);

} // namespace varncomp
