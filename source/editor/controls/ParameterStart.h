#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace varncomp
{

// What an attached control shows of its parameter as the panel starts.
//
// JUCE's attachments hand their control the parameter's value at once only
// on the message thread. A host may ask for the editor on another thread
// (JUCE's VST3 wrapper on Linux builds it there, under the message manager's
// lock, before the host's run loop becomes the message thread); the first
// value then travels through the message queue and reaches the control
// after the panel has begun to take value changes for the user's own.
// Showing the value here, while the panel still ignores changes, leaves
// that late update nothing to change.
void showParameterValue (juce::Slider& knob, const juce::RangedAudioParameter& parameter);

// The same for a menu attached to a choice parameter: the item the
// attachment would select, without notifying anyone.
void showParameterChoice (juce::ComboBox& menu, const juce::RangedAudioParameter& parameter);

// The id of the menu item that stands for the parameter's default choice
// (ids count from 1): the choice a menu shows untouched.
int defaultChoiceMenuId (const juce::RangedAudioParameter& parameter);

} // namespace varncomp
