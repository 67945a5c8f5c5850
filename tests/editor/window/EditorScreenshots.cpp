// Renders the editor at its default size after a few seconds of drum-like
// audio, once with the sidechain panel and once with the accent panel open,
// and writes the pictures as PNG files into the folder given as argument.

#include "editor/window/VarnEditor.h"
#include "processor/PluginProcessor.h"
#include "support/WindowManagerAtoms.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <iostream>
#include <memory>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double beatsPerMinute = 120.0;
constexpr int samplesPerTick = static_cast<int> (sampleRate / 30.0);

// A kick on every beat, a snare on beats 2 and 4 and closed hats on the
// eighths: enough for the meters, the history and the accent lanes.
class DrumLoop
{
public:
    float next()
    {
        const double beat = static_cast<double> (position) * beatsPerMinute / (60.0 * sampleRate);
        const double inBeat = beat - std::floor (beat);
        const double inEighth = beat * 2.0 - std::floor (beat * 2.0);
        const auto beatNumber = static_cast<long> (std::floor (beat)) % 4;
        const double secondsInBeat = inBeat * 60.0 / beatsPerMinute;
        const double secondsInEighth = inEighth * 30.0 / beatsPerMinute;

        const double kick =
            0.9 * std::exp (-secondsInBeat / 0.15) * std::sin (2.0 * juce::MathConstants<double>::pi * 55.0 * secondsInBeat);
        const double snare = beatNumber % 2 == 1 ? 0.5 * std::exp (-secondsInBeat / 0.08) * noise() : 0.0;
        const double hat = 0.15 * std::exp (-secondsInEighth / 0.02) * noise();
        ++position;
        return static_cast<float> (kick + snare + hat);
    }

private:
    double noise() { return random.nextDouble() * 2.0 - 1.0; }

    juce::Random random { 20240611 };
    long position = 0;
};

void playDrums (VarnProcessor& processor, VarnEditor& editor, double seconds)
{
    DrumLoop drums;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    int sinceTick = 0;
    for (int done = 0; done < static_cast<int> (seconds * sampleRate); done += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            const float sample = drums.next();
            buffer.setSample (0, i, sample);
            buffer.setSample (1, i, sample);
        }
        processor.processBlock (buffer, midi);
        sinceTick += blockSize;
        if (sinceTick >= samplesPerTick)
        {
            sinceTick -= samplesPerTick;
            editor.getPanel().timerCallback();
        }
    }
}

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
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " output-folder\n";
        return 2;
    }
    const varntest::WindowManagerAtoms atoms;
    varntest::tolerateXErrors();
    const juce::ScopedJuceInitialiser_GUI juceLifetime;

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    if (! folder.createDirectory())
        return 1;

    auto processor = std::make_unique<VarnProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);
    std::unique_ptr<VarnEditor> editor (dynamic_cast<VarnEditor*> (processor->createEditor()));
    auto& panel = editor->getPanel();

    struct Picture
    {
        juce::Button* toggle;
        const char* fileName;
    };
    for (const auto& picture :
         { Picture { &panel.sideChainButton, "editor-sidechain.png" }, Picture { &panel.accentMemoryButton, "editor-accent.png" } })
    {
        picture.toggle->setToggleState (true, juce::sendNotificationSync);
        playDrums (*processor, *editor, 4.0);
        const auto file = folder.getChildFile (picture.fileName);
        if (! writePicture (*editor, file))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << " (" << editor->getWidth() << " x " << editor->getHeight() << ")\n";
    }

    editor.reset();
    processor->releaseResources();
    return 0;
}
