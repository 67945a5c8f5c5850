/*
 * Holds a processor and the editor it creates the way a host would: open replaces any open editor
 * with a fresh one, while close and the destructor destroy the editor before the processor. The
 * parameter helpers reach the processor's parameter tree by id.
 */
#pragma once

#include "editor/window/VarnEditor.h"
#include "processor/PluginProcessor.h"

#include <memory>

namespace varncomp::test
{

// A processor and the editor it creates, the way a host asks for it.
struct EditorRig
{
    EditorRig() : processor (std::make_unique<VarnProcessor>()) {}

    ~EditorRig() { editor.reset(); }

    VarnEditor& open()
    {
        editor.reset (dynamic_cast<VarnEditor*> (processor->createEditor()));
        return *editor;
    }

    void close() { editor.reset(); }

    CompressorPanel& panel() { return editor->getPanel(); }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor->getParameterTree().getParameter (id); }

    float rawValue (const juce::String& id) { return processor->getParameterTree().getRawParameterValue (id)->load(); }

    void setRawValue (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        // The plain value is mapped to the parameter's 0..1 range before it is set and reported to
        // the host.
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    std::unique_ptr<VarnProcessor> processor;
    std::unique_ptr<VarnEditor> editor;
};

} // namespace varncomp::test
