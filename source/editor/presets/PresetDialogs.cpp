/*
 * Builds the chooser requests for picking a preset folder and for saving or loading a preset file,
 * and makes the chooser. It also supplies the native dialogs: JUCE's asynchronous file chooser,
 * whose callback receives the chosen file, and a warning alert.
 */
#include "editor/presets/PresetDialogs.h"

#include "editor/presets/PresetMessages.h"

namespace varncomp
{

PresetChooserRequest presetFolderChooserRequest()
{
    // The filter is empty and only directories can be selected.
    return { "Choose your Varn Rozu preset folder",
             {},
             juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories };
}

PresetChooserRequest presetFileChooserRequest (bool save)
{
    // Saving filters to the saved extension only. The overwrite warning covers only the file the
    // user picks.
    if (save)
        return { "Save compressor preset", "*.varncomp-toolbar-preset",
                 juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                     juce::FileBrowserComponent::warnAboutOverwriting };
    // Loading accepts all three preset extensions.
    return { "Load compressor preset", "*.varncomp-toolbar-preset;*.varncomp-test-preset;*.varncompreset",
             juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles };
}

std::unique_ptr<juce::FileChooser> makePresetChooser (const PresetChooserRequest& request, const juce::File& startFolder)
{
    // The final true asks JUCE for the operating system's native dialog.
    return std::make_unique<juce::FileChooser> (request.title, startFolder, request.filter, true);
}

PresetDialogs nativePresetDialogs()
{
    return {
        [] (juce::FileChooser& chooser, const PresetChooserRequest& request, PresetDialogs::ChooserCallback callback)
        {
            // getResult gives the empty file when the chooser is cancelled.
            chooser.launchAsync (request.flags,
                                 [callback = std::move (callback)] (const juce::FileChooser& closed) { callback (closed.getResult()); });
        },
        [] (const juce::String& message)
        { juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, preset_messages::alertTitle, message); },
    };
}

} // namespace varncomp
