#pragma once

#include "accent/VisualMarker.h"
#include "editor/controls/ControlHost.h"
#include "editor/controls/KnobSetup.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace varncomp
{

using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

// The accent panel's four settings knobs.
struct AccentKnobs
{
    juce::Slider& bars;
    juce::Slider& surprise;
    juce::Slider& depth;
    juce::Slider& tolerance;
};

// The accent panel's three buttons.
struct AccentButtons
{
    juce::TextButton& hold;
    juce::TextButton& forget;
    juce::TextButton& bypass;
};

// The processor's accent operations as the editor reaches them; any of them
// may be empty.
struct AccentCallbacks
{
    std::function<void (bool)> setAccentBypass;
    std::function<bool()> isAccentBypassed;
    std::function<void()> requestAccentForget;
};

// Sets up the four knobs (tracked, marking on change) and attaches them in
// the order bars, surprise, depth, tolerance; returns the attachments in
// that order.
std::array<std::unique_ptr<SliderAttachment>, 4> configureAccentKnobs (const AccentKnobs& knobs, juce::AudioProcessorValueTreeState& tree,
                                                                       const ControlHost& host);

// Sets up Hold (attached to `accent_hold`), Forget (empties `visualMarkers`,
// then asks the processor to forget) and Bypass (the processor's runtime
// switch, never a parameter); returns Hold's attachment.
std::unique_ptr<ButtonAttachment> configureAccentButtons (const AccentButtons& buttons, juce::AudioProcessorValueTreeState& tree,
                                                          const ControlHost& host, const AccentCallbacks& callbacks,
                                                          std::vector<accent::VisualMarker>& visualMarkers);

} // namespace varncomp
