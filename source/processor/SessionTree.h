#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace varncomp::session
{

// The type of the parameter tree's root, which every stored state carries.
// A constant, so the state calls never read it off the live tree, which a
// load on another thread may be replacing.
inline const juce::Identifier stateType { "VarnCompState" };

// The tree's names for a parameter's child and its two properties, as JUCE's
// parameter tree writes and reads them.
inline const juce::Identifier paramType { "PARAM" };
inline const juce::Identifier idProperty { "id" };
inline const juce::Identifier valueProperty { "value" };

// The parameter tree's state for a document that passed the session rules:
// the root of stateType and one "PARAM" per parameter the document names,
// in the document's order, each with only its id and its value. The value is
// written as the shortest text of the number JUCE reads from it, so the tree
// holds what the plug-in itself writes.
//
// Everything else a document may hold (unknown children and attributes, the
// held accent element, which is restored through its own queue) is left out:
// kept in the tree, it would be written back by every save, at the cost of
// JUCE's writer, and escaped into a text that may outgrow what a load takes.
juce::ValueTree parameterStateOf (const juce::XmlElement& document);

} // namespace varncomp::session
