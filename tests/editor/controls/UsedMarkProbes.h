#pragma once

// Reading the used marks and caption colours off a set of controls.

#include "editor/controls/ControlProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <stdexcept>

namespace varntest
{

// A slider's text box.
inline juce::Label& textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return *label;
    throw std::runtime_error ("slider without a text box");
}

inline juce::Colour captionColour (const juce::Label& caption)
{
    return caption.findColour (juce::Label::textColourId);
}

// Every component below the panel that carries a used mark, by name.
inline juce::StringArray markedBelow (const juce::Component& panel)
{
    juce::StringArray marked;
    for (auto* child : panel.getChildren())
    {
        if (varncomp::isMarkedUsed (*child))
            marked.add (child->getName().isEmpty() ? juce::String ("(unnamed)") : child->getName());
        for (auto* grandChild : child->getChildren())
            if (varncomp::isMarkedUsed (*grandChild))
                marked.add (child->getName() + "/child");
    }
    return marked;
}

} // namespace varntest
