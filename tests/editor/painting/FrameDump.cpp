// Renders whole editor frames in fixed states, at display scales 1 and 2,
// into PNG files in the folder given as argument: the probe states of the
// painting tests, both lower panels with full displays, and frames after
// ticks with drum audio. Built from two versions of the code, the folders
// compare byte for byte when the painting is the same. Not a test.

#include "editor/support/DrumPlayback.h"
#include "editor/support/FullDisplays.h"
#include "editor/window/VarnEditor.h"
#include "processor/PluginProcessor.h"
#include "support/WindowManagerAtoms.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>

namespace
{
// Fixed rate and block size give every run the same processing, so that frames rendered from two
// builds can compare pixel for pixel.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Renders into an opaque RGB image scale times the editor's size; the transform makes the editor
// draw at that display scale, so at scale 2 each side has twice the pixels.
juce::Image render (VarnEditor& editor, int scale)
{
    juce::Image image (juce::Image::RGB, editor.getWidth() * scale, editor.getHeight() * scale, true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (scale)));
    // The true argument makes the editor paint as if fully opaque, ignoring its alpha level.
    editor.paintEntireComponent (g, true);
    return image;
}

struct Session
{
    // Each Session owns a prepared processor and its editor. The panel's timer is stopped, so
    // between set-up and render the displays change only through the state's own calls.
    Session()
    {
        processor.prepareToPlay (sampleRate, blockSize);
        editor.reset (dynamic_cast<VarnEditor*> (processor.createEditor()));
        panel().stopTimer();
    }

    ~Session()
    {
        // The editor is destroyed before releaseResources runs; member order alone would destroy
        // it only after this destructor body.
        editor.reset();
        processor.releaseResources();
    }

    varncomp::CompressorPanel& panel() { return editor->getPanel(); }

    void setRaw (const juce::String& id, float value)
    {
        // Takes a value in the parameter's own units and converts it to the normalised 0 to 1
        // range before setting it. Precondition: id names a parameter of the tree.
        auto& p = *processor.getParameterTree().getParameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    // The window paints after every tick, as it would on screen.
    void playDrums (double seconds)
    {
        // Each frame rendered here is discarded; only its effect on the panel carries over to the
        // frame that is saved.
        varncomp::test::playDrums (processor, panel(), drums, seconds, sampleRate, blockSize, [this] { render (*editor, 1); });
    }

    VarnProcessor processor;
    std::unique_ptr<VarnEditor> editor;
    // Declared last, so it is built with the same sample rate as the processor and destroyed
    // first.
    varncomp::test::DrumLoop drums { sampleRate };
};

bool write (const juce::Image& image, const juce::File& file)
{
    // Deleted first because a juce::FileOutputStream on an existing file appends to it rather than
    // replacing it.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

// Prints, for every picture of folder a, whether folder b's picture of the
// same name has the same pixels, and where they differ; 1 when any differs.
int compareFolders (const juce::File& a, const juce::File& b)
{
    // Only pictures in folder a are checked; a picture present only in folder b goes unreported.
    int differing = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (a, false, "*.png"))
    {
        const auto left = juce::ImageFileFormat::loadFrom (entry.getFile());
        const auto right = juce::ImageFileFormat::loadFrom (b.getChildFile (entry.getFile().getFileName()));
        // A missing file loads as an invalid image; it counts as differing without a pixel scan.
        if (! right.isValid() || left.getBounds() != right.getBounds())
        {
            std::cout << entry.getFile().getFileName() << ": missing or of another size\n";
            ++differing;
            continue;
        }
        int pixels = 0;
        int largest = 0;
        juce::Rectangle<int> where;
        for (int y = 0; y < left.getHeight(); ++y)
            for (int x = 0; x < left.getWidth(); ++x)
            {
                const auto p = left.getPixelAt (x, y);
                const auto q = right.getPixelAt (x, y);
                // d is the largest difference among the three colour channels; alpha is not
                // compared.
                const int d = std::max (
                    { std::abs (p.getRed() - q.getRed()), std::abs (p.getGreen() - q.getGreen()), std::abs (p.getBlue() - q.getBlue()) });
                if (d == 0)
                    continue;
                ++pixels;
                largest = std::max (largest, d);
                where = where.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : where.getUnion ({ x, y, 1, 1 });
            }
        if (pixels > 0)
        {
            ++differing;
            std::cout << entry.getFile().getFileName() << ": " << pixels << " pixels differ, by up to " << largest << ", within "
                      << where.toString() << "\n";
        }
    }
    std::cout << differing << " pictures differ\n";
    // Exit status 0 only when every picture matched.
    return differing == 0 ? 0 : 1;
}

// A named set-up, applied to a fresh Session before its frames are rendered.
struct State
{
    const char* name;
    std::function<void (Session&)> setUp;
};
} // namespace

int main (int argc, char** argv)
{
    // Compare mode needs only the GUI initialiser for image loading. Its folders are resolved
    // against the working directory.
    if (argc == 4 && juce::String (argv[1]) == "--compare")
    {
        const juce::ScopedJuceInitialiser_GUI juceLifetime;
        const auto here = juce::File::getCurrentWorkingDirectory();
        return compareFolders (here.getChildFile (argv[2]), here.getChildFile (argv[3]));
    }
    // Status 2 marks a usage error, apart from 1 for a failed run.
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " output-folder | --compare folder-a folder-b\n";
        return 2;
    }
    // Built before juceLifetime, so both are in place for the whole JUCE lifetime and destroyed
    // after it.
    const varntest::WindowManagerAtoms atoms;
    varntest::tolerateXErrors();
    const juce::ScopedJuceInitialiser_GUI juceLifetime;

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    // createDirectory also succeeds when the folder already exists, so earlier frames are
    // overwritten one by one.
    if (! folder.createDirectory())
        return 1;

    const State states[] {
        { "new", [] (Session& s) { s.panel().inputPeakDb.store (-100.0f); } },
        { "history-and-diagonal",
          [] (Session& s)
          {
              s.panel().inputPeakDb.store (0.0f);
              s.setRaw ("style", 0.0f);
              s.setRaw ("ratio", 1.0f);
              // 720 points at -20 dB, with a single one at -60 dB at index 200.
              for (int i = 0; i < 720; ++i)
              {
                  varncomp::AccentHistoryPoint point;
                  point.inputDb = i == 200 ? -60.0f : -20.0f;
                  s.panel().accentHistory.store (point);
              }
          } },
        { "rxl",
          [] (Session& s)
          {
              s.setRaw ("style", 5.0f);
              auto& history = s.processor.getHistoryCollector();
              // 720 x 400 = 288000 accumulations alternating +3 and -3. The tick is then run by
              // hand, since the timer is stopped, to bring the collected history into the panel.
              for (int i = 0; i < 720 * 400; ++i)
                  history.accumulate ({}, 0.0f, 0.0f, i % 2 == 0 ? 3.0f : -3.0f, 0.0f);
              s.panel().timerCallback();
          } },
        { "width-1100", [] (Session& s) { s.editor->setSize (1100, 600); } },
        { "width-1099", [] (Session& s) { s.editor->setSize (1099, 600); } },
        { "threshold-top", [] (Session& s) { s.setRaw ("threshold_db", 0.0f); } },
        { "threshold-bottom", [] (Session& s) { s.setRaw ("threshold_db", -60.0f); } },
        { "opto-knee",
          [] (Session& s)
          {
              s.setRaw ("style", 9.0f);
              s.setRaw ("knee_db", 6.0f);
          } },
        { "used-marks",
          [] (Session& s)
          {
              s.panel().markControlUsed (&s.panel().mainSliders[0]);
              s.panel().markControlUsed (&s.panel().saturationAmountSlider);
              // The auto gain toggle changes silently, while the side-chain toggle notifies
              // synchronously, so its listeners have run before the frame is rendered.
              s.panel().autoGainButton.setToggleState (true, juce::dontSendNotification);
              s.panel().sideChainButton.setToggleState (true, juce::sendNotificationSync);
              s.panel().markControlUsed (&s.panel().bandSliders[0][1]);
          } },
        { "accent-full",
          [] (Session& s)
          {
              s.panel().setAccentOpen (true);
              // The window is enlarged to make room for the open accent panel.
              s.editor->setSize (1000, 920);
              varncomp::test::fillDisplays (s.panel());
          } },
        { "accent-full-large",
          [] (Session& s)
          {
              s.panel().setAccentOpen (true);
              s.editor->setSize (1600, 1220);
              varncomp::test::fillDisplays (s.panel());
              s.panel().markControlUsed (&s.panel().accentDepthSlider);
              s.panel().accentHoldButton.setToggleState (true, juce::dontSendNotification);
          } },
        { "sidechain-full",
          [] (Session& s)
          {
              s.panel().setSidechainOpen (true);
              s.editor->setSize (1000, 820);
              s.panel().stopTimer();
              varncomp::test::fillDisplays (s.panel());
          } },
        { "sidechain-large",
          [] (Session& s)
          {
              s.panel().setSidechainOpen (true);
              s.editor->setSize (1600, 1220);
              s.panel().stopTimer();
              varncomp::test::fillDisplays (s.panel());
          } },
        { "drums-2s", [] (Session& s) { s.playDrums (2.0); } },
        { "drums-7s", [] (Session& s) { s.playDrums (7.0); } },
        { "drums-accent-5s",
          [] (Session& s)
          {
              s.panel().setAccentOpen (true);
              s.editor->setSize (1000, 920);
              s.playDrums (5.0);
          } },
        { "drums-rxl-4s",
          [] (Session& s)
          {
              s.setRaw ("style", 5.0f);
              s.playDrums (4.0);
          } },
    };

    for (const auto& state : states)
    {
        // A fresh Session per state, so nothing set by one state reaches the next.
        Session session;
        state.setUp (session);
        for (const int scale : { 1, 2 })
        {
            // Names such as rxl-x2.png: the state name, then the scale.
            const auto file = folder.getChildFile (juce::String (state.name) + "-x" + juce::String (scale) + ".png");
            if (! write (render (*session.editor, scale), file))
            {
                std::cerr << "could not write " << file.getFullPathName() << "\n";
                // The first file that fails to write ends the run with status 1.
                return 1;
            }
        }
    }
    std::cout << "wrote " << folder.getFullPathName() << "\n";
    return 0;
}
