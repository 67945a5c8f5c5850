#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <span>

namespace varncomp
{

// The caption colour of a main knob the user has touched.
inline const juce::Colour usedCaptionColour { 0xffffd699 };

// The main knobs and the captions above them, paired by column.
struct MainKnobCaptions
{
    std::span<juce::Slider> knobs;
    std::span<juce::Label> captions;
};

// Marks `component` and every component above it as used, up to but not
// including `panel`; when it is a main knob or lies inside one, that knob's
// caption takes the used colour. A null component marks nothing.
void markControlUsed (juce::Component* component, juce::Component& panel, MainKnobCaptions mainKnobs);

// Unmarks the panel's direct children and their direct children, except the
// controls in `keepMarked` (the accent settings, which a neutral reset leaves
// alone), and gives every main caption back its muted colour.
void clearAllUsedStates (juce::Component& panel, std::initializer_list<const juce::Component*> keepMarked, std::span<juce::Label> captions);

} // namespace varncomp
