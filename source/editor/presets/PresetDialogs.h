#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace varncomp
{

// What a preset file chooser asks: its title, wildcard filter and
// juce::FileBrowserComponent flags.
struct PresetChooserRequest
{
    juce::String title;
    juce::String filter;
    int flags = 0;
};

PresetChooserRequest presetFolderChooserRequest();
PresetChooserRequest presetFileChooserRequest (bool save);

// A native chooser for the request, starting in the preset folder.
std::unique_ptr<juce::FileChooser> makePresetChooser (const PresetChooserRequest& request, const juce::File& startFolder);

// The ways the preset code reaches the user: launching a chooser, whose
// callback gets the result (the empty file when cancelled), and showing an
// alert. Held by value so tests can put their own functions in and never
// open a dialog.
struct PresetDialogs
{
    using ChooserCallback = std::function<void (const juce::File& result)>;
    using ChooserLaunch = std::function<void (juce::FileChooser&, const PresetChooserRequest&, ChooserCallback)>;
    using AlertShow = std::function<void (const juce::String& message)>;

    ChooserLaunch launchChooser;
    AlertShow showAlert;
};

// Launches the chooser asynchronously; shows the asynchronous warning alert
// titled "Preset could not be used".
PresetDialogs nativePresetDialogs();

} // namespace varncomp
