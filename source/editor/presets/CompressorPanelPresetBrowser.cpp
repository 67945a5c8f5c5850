// The preset menu: the folder scan behind it, its handler, and the file
// choosers it and the Save and Load buttons open.

#include "editor/presets/PresetFolderMemory.h"
#include "editor/presets/PresetMenu.h"
#include "editor/presets/PresetMessages.h"
#include "editor/window/CompressorPanel.h"

namespace varncomp
{
namespace
{
// Returns the first juce::Label child of the box, or null when it has none. The look-and-feel's
// combo box popup options need the label that shows the box's text.
juce::Label* textLabelOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

// Uses the look-and-feel's own combo box options when the label is found. Otherwise it builds
// options by hand: the popup is anchored to the box, is at least as wide as the box, and has one
// column.
juce::PopupMenu::Options popupOptionsFor (juce::ComboBox& box)
{
    if (auto* label = textLabelOf (box))
        return box.getLookAndFeel().getOptionsForComboBoxPopupMenu (box, *label);
    return juce::PopupMenu::Options().withTargetComponent (&box).withMinimumWidth (box.getWidth()).withMaximumNumColumns (1);
}
} // namespace

// JUCE's own popup selects the picked item and reports only a change, so
// picking the item already selected (setText selects an item whose text
// equals the preset's name) would do nothing. This popup hands every pick
// to onChange.
void CompressorPanel::PresetSelector::showPopup()
{
    // onPopup runs before the root menu is copied below. The handler set in installPresetBrowser
    // rescans the folder there, so this popup already lists the fresh entries.
    getProperties().set ("varnUsed", true);
    if (onPopup)
        onPopup();

    // The menu is copied by value, so rebuilding the box's items later leaves the open popup
    // unchanged. With no root menu, an empty popup is shown.
    auto menu = getRootMenu() != nullptr ? *getRootMenu() : juce::PopupMenu();
    menu.setLookAndFeel (&getLookAndFeel());
    // The popup is asynchronous, so the SafePointer drops a pick that arrives after the selector
    // has been deleted.
    menu.showMenuAsync (popupOptionsFor (*this),
                        [safe = juce::Component::SafePointer<PresetSelector> (this)] (int picked)
                        {
                            if (safe == nullptr)
                                return;
                            // A result of 0 means the popup was dismissed without a pick. Only
                            // non-zero ids reach pickItem.
                            safe->hidePopup();
                            if (picked != 0)
                                safe->pickItem (picked);
                        });
}

// Selects the id silently and then calls onChange itself. A pick of the id that is already
// selected still reaches the handler.
void CompressorPanel::PresetSelector::pickItem (int id)
{
    setSelectedId (id, juce::dontSendNotification);
    if (onChange)
        onChange();
}

// Loads the remembered folder and fills the menu once. After that, each popup opening marks the
// selector used and rescans, and each pick goes to handlePresetMenu with its id.
void CompressorPanel::installPresetBrowser()
{
    presetFolder = readRememberedPresetFolder();
    refreshPresetBrowser();
    presetSelector.onPopup = [this]
    {
        markControlUsed (&presetSelector);
        refreshPresetBrowser();
    };
    presetSelector.onChange = [this] { handlePresetMenu (presetSelector.getSelectedId()); };
}

void CompressorPanel::refreshPresetBrowser()
{
    // clear empties the box's shown text, so the current display text is kept here and put back
    // after the refill. A rescan therefore leaves the preset name on view.
    const auto shownText = presetDisplayText;
    presetSelector.clear (juce::dontSendNotification);

    const auto scan = scanPresetFolder (presetFolder);
    // Kept so that handlePresetMenu can turn a picked id back into one of these files through
    // choiceFor.
    presetFiles = scan.files;
    for (const auto& entry : preset_menu::entriesFor (scan, presetFolder))
    {
        // Entries with id 0 become separators.
        if (entry.id == 0)
            presetSelector.addSeparator();
        else if (entry.text.isNotEmpty()) // JUCE adds no item without text (a file named only by its extension)
            presetSelector.addItem (entry.text, entry.id);
        if (! entry.enabled)
            presetSelector.setItemEnabled (entry.id, false);
    }

    presetSelector.setText (shownText, juce::dontSendNotification);
}

void CompressorPanel::handlePresetMenu (int id)
{
    // Clears the selection and shows the preset's display text again before acting. The box then
    // never keeps the menu item's text, and the same item can be picked again.
    markControlUsed (&presetSelector);
    presetSelector.setSelectedId (0, juce::dontSendNotification);
    presetSelector.setText (presetDisplayText, juce::dontSendNotification);

    // choiceFor maps the id to an action using how many files were listed. fileIndex is read only
    // for loadListedFile.
    const auto choice = preset_menu::choiceFor (id, presetFiles.size());
    switch (choice.action)
    {
        case preset_menu::Action::resetToNeutral:
            resetToNeutral();
            // A neutral reset has no preset, so the name and the shown text become empty.
            presetName = {};
            presetDisplayText = {};
            presetSelector.setText ({}, juce::dontSendNotification);
            break;
        case preset_menu::Action::save:
            choosePresetFile (true);
            break;
        case preset_menu::Action::loadFromChooser:
            choosePresetFile (false);
            break;
        case preset_menu::Action::chooseFolder:
            choosePresetFolder();
            break;
        case preset_menu::Action::loadListedFile:
            // Indexes the files from the last refresh, which are the ones the ids were built from.
            loadUserPreset (presetFiles[choice.fileIndex]);
            break;
        case preset_menu::Action::rescan:
            refreshPresetBrowser();
            break;
    }
}

// A failed write only raises an alert. The new folder stays in use for this session.
void CompressorPanel::rememberPresetFolder()
{
    if (! writeRememberedPresetFolder (presetFolder))
        reportPresetError (preset_messages::folderNotRemembered);
}

// The result goes to presetFolderChosen, which ignores anything that is not a directory, such as
// the empty file of a cancelled chooser.
void CompressorPanel::choosePresetFolder()
{
    launchPresetChooser (presetFolderChooserRequest(),
                         [] (CompressorPanel& panel, const juce::File& result) { panel.presetFolderChosen (result); });
}

void CompressorPanel::choosePresetFile (bool save)
{
    launchPresetChooser (presetFileChooserRequest (save),
                         [save] (CompressorPanel& panel, const juce::File& result)
                         {
                             // The empty file means the chooser was cancelled.
                             if (result == juce::File())
                                 return;
                             if (save)
                                 panel.saveUserPreset (result);
                             else
                                 panel.loadUserPreset (result);
                         });
}

void CompressorPanel::presetFolderChosen (const juce::File& result)
{
    if (! result.isDirectory())
        return;
    // The folder is stored and remembered before the rescan, so the menu lists the new folder.
    presetFolder = result;
    rememberPresetFolder();
    refreshPresetBrowser();
}

void CompressorPanel::launchPresetChooser (const PresetChooserRequest& request,
                                           std::function<void (CompressorPanel&, const juce::File&)> onClosed)
{
    // With no launch function, nothing opens and the selector stays enabled.
    if (! presetDialogs.launchChooser)
        return;
    // The selector stays disabled while the chooser is open, so no second chooser can start. It is
    // re-enabled in the callback only if the panel still exists.
    presetSelector.setEnabled (false);
    // Replaced here, never inside its own callback, which still runs on it.
    fileChooser = makePresetChooser (request, presetFolder);
    presetDialogs.launchChooser (
        *fileChooser, request,
        [safe = juce::Component::SafePointer<CompressorPanel> (this), onClosed = std::move (onClosed)] (const juce::File& result)
        {
            if (safe == nullptr)
                return;
            safe->presetSelector.setEnabled (true);
            onClosed (*safe, result);
        });
}

} // namespace varncomp
