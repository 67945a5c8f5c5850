// Renders the editor at its default size after a few seconds of drum-like
// audio, once with the sidechain panel and once with the accent panel open,
// and writes the pictures as PNG files into the folder given as argument.

#include "editor/support/DrumPlayback.h"
#include "editor/window/VarnEditor.h"
#include "processor/PluginProcessor.h"
#include "support/WindowManagerAtoms.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>
#include <memory>

namespace
{
// Both the processor's preparation and the drum playback use these, so every block handed to
// processBlock is the size the processor was prepared for.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Captures the editor's whole local bounds; the old file is deleted first because a
// juce::FileOutputStream on an existing file writes from its end instead of replacing it.
bool writePicture (VarnEditor& editor, const juce::File& file)
{
    const auto image = editor.createComponentSnapshot (editor.getLocalBounds());
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}
} // namespace

int main (int argc, char** argv)
{
    // Exit codes: 2 for a wrong argument count, 1 when the folder or a picture cannot be written,
    // 0 on success.
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " output-folder\n";
        return 2;
    }
    const varntest::WindowManagerAtoms atoms;
    varntest::tolerateXErrors();
    const juce::ScopedJuceInitialiser_GUI juceLifetime;

    // A relative argument is resolved against the current working directory.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
        return 1;

    auto processor = std::make_unique<VarnProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);
    // createEditor returns the generic editor type; the cast gives access to getPanel, and the
    // unique_ptr owns the result.
    std::unique_ptr<VarnEditor> editor (dynamic_cast<VarnEditor*> (processor->createEditor()));
    auto& panel = editor->getPanel();

    struct Picture
    {
        juce::Button* toggle;
        const char* fileName;
    };
    // The accent toggle is switched on after the sidechain one, and opening the accent panel
    // closes the sidechain panel, so the second picture shows only the accent panel.
    for (const auto& picture :
         { Picture { &panel.sideChainButton, "editor-sidechain.png" }, Picture { &panel.accentMemoryButton, "editor-accent.png" } })
    {
        // The synchronous notification opens the panel and resizes the editor before the drums
        // play and the snapshot is taken.
        picture.toggle->setToggleState (true, juce::sendNotificationSync);
        varncomp::test::DrumLoop drums (sampleRate);
        varncomp::test::playDrums (*processor, panel, drums, 4.0, sampleRate, blockSize);
        const auto file = folder.getChildFile (picture.fileName);
        if (! writePicture (*editor, file))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return 1;
        }
        // The printed height includes the lower panel that is currently open.
        std::cout << file.getFullPathName() << " (" << editor->getWidth() << " x " << editor->getHeight() << ")\n";
    }

    // The editor is destroyed before the processor is released, because the editor refers to that
    // processor.
    editor.reset();
    processor->releaseResources();
    return 0;
}
