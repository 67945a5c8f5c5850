#include "editor/presets/PresetCodec.h"
#include "editor/presets/PresetFileReader.h"
#include "editor/presets/PresetFileWriter.h"
#include "editor/presets/PresetMessages.h"
#include "editor/presets/PresetParameters.h"
#include "editor/presets/PresetTestSupport.h"
#include "editor/support/EditorRig.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using varncomp::CompressorPanel;
using varncomp::PresetCodec;
using namespace varntest;

// Records the parameters whose change gestures begin, by ID.
struct GestureLog : juce::AudioProcessorListener
{
    explicit GestureLog (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureLog() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]))
            begun.push_back (withId->paramID.toStdString());
    }

    juce::AudioProcessor& processor;
    std::vector<std::string> begun;
};

struct Launch
{
    varncomp::PresetChooserRequest request;
    varncomp::PresetDialogs::ChooserCallback callback;
};

// An open editor whose preset dialogs are recorded instead of shown, in a
// fresh home, with its preset folder set to the test's work folder.
class PanelPresets : public PresetFolderTest
{
public:
    void SetUp() override
    {
        PresetFolderTest::SetUp();
        rig.open();
        panel().presetDialogs = { [this] (juce::FileChooser&, const varncomp::PresetChooserRequest& request,
                                          varncomp::PresetDialogs::ChooserCallback callback) {
                                     launches.push_back ({ request, std::move (callback) });
                                 },
                                  [this] (const juce::String& message) { alerts.add (message); } };
        panel().presetFolder = work;
    }

    void TearDown() override
    {
        rig.close();
        PresetFolderTest::TearDown();
    }

    CompressorPanel& panel() { return rig.panel(); }

    juce::File savePresetFile (const std::string& name, const Attributes& attributes)
    {
        const auto file = writeFile (work.getChildFile (name), presetText (attributes));
        panel().refreshPresetBrowser();
        return file;
    }

    PresetCodec::Values current() { return varncomp::currentPresetValues (rig.processor->getParameterTree()); }

    varncomp::test::EditorRig rig;
    std::vector<Launch> launches;
    juce::StringArray alerts;
};

const std::vector<std::string> presetOrder (PresetCodec::allIds.begin(), PresetCodec::allIds.end());

// A load sets the 53 preset parameters, each in one gesture, in preset
// order; bypass and the accent settings are untouched. The baseline is what
// the parameters hold afterwards (values between the knob steps snap), so
// only a later change of a preset parameter departs from it.
TEST_F (PanelPresets, LoadSetsEveryPresetParameterInOneGestureEach)
{
    rig.setRawValue ("bypass", 1.0f);
    rig.setRawValue ("accent_depth", 3.0f);
    const auto file = savePresetFile (
        "Snap.varncompreset",
        withValue (withValue (withValue (defaultsAsWritten(), "ratio", "4.567"), "attack_ms", "0.0123"), "hold_ms", "5.005"));
    GestureLog log (*rig.processor);
    panel().loadUserPreset (file);

    EXPECT_EQ (log.begun, presetOrder);
    EXPECT_TRUE (alerts.isEmpty());
    EXPECT_EQ (rig.rawValue ("bypass"), 1.0f);
    EXPECT_EQ (rig.rawValue ("accent_depth"), 3.0f);
    EXPECT_EQ (panel().presetName, "Snap");
    EXPECT_EQ (panel().presetDisplayText, "Snap");
    EXPECT_EQ (panel().presetSelector.getText(), "Snap");
    ASSERT_TRUE (panel().presetBaselineValid);
    EXPECT_EQ (panel().presetBaseline, current());
    EXPECT_TRUE (static_cast<bool> (panel().presetSelector.getProperties()["varnUsed"]));
    EXPECT_TRUE (static_cast<bool> (panel().mainSliders[0].getProperties()["varnUsed"]));

    rig.setRawValue ("accent_depth", 9.0f);
    EXPECT_EQ (panel().presetBaseline, current());
    rig.setRawValue ("threshold_db", -30.0f);
    EXPECT_NE (panel().presetBaseline[0], current()[0]);
}

// A version 1 file fills the rest with the codec's defaults, as the
// parameters hold them: Q 0.70710677 snaps to the 0.001 step (the float
// 0.707000077), link 100, slope index 1, amount 25, style 0.
TEST_F (PanelPresets, VersionOneLoadsTheDefaultsForTheRest)
{
    rig.setRawValue ("sc_3_freq", 50.0f);
    panel().loadUserPreset (savePresetFile ("Old.varncompreset", versionOneMinimal()));
    EXPECT_EQ (rig.rawValue ("sc_3_freq"), 1000.0f);
    EXPECT_EQ (rig.rawValue ("sc_3_q"), 0.707000077f);
    EXPECT_EQ (rig.rawValue ("stereo_link"), 100.0f);
    EXPECT_EQ (rig.rawValue ("sc_3_slope"), 1.0f);
    EXPECT_EQ (rig.rawValue ("saturation_amount"), 25.0f);
    EXPECT_EQ (rig.rawValue ("style"), 0.0f);
}

// A refused file shows its message and changes no parameter, name,
// baseline or file.
TEST_F (PanelPresets, RefusedLoadChangesNothing)
{
    panel().loadUserPreset (savePresetFile ("Good.varncompreset", withValue (defaultsAsWritten(), "threshold_db", "-33")));
    const auto values = current();
    const auto baseline = panel().presetBaseline;
    const auto bad = savePresetFile ("Bad.varncompreset", withValue (defaultsAsWritten(), "style", "6"));
    const auto badBytes = contentOf (bad);

    for (const auto& [file, message] : { std::pair { bad, varncomp::preset_messages::unavailableStyleInPreset },
                                         std::pair { work.getChildFile ("Missing"), varncomp::preset_messages::missingEmptyOrTooLarge } })
    {
        GestureLog log (*rig.processor);
        alerts.clear();
        panel().loadUserPreset (file);
        EXPECT_EQ (alerts, juce::StringArray (message));
        EXPECT_TRUE (log.begun.empty());
        EXPECT_EQ (current(), values);
        EXPECT_EQ (panel().presetName, "Good");
        EXPECT_EQ (panel().presetSelector.getText(), "Good");
        EXPECT_EQ (panel().presetBaseline, baseline);
        EXPECT_TRUE (panel().presetBaselineValid);
    }
    EXPECT_EQ (contentOf (bad), badBytes);
}

// Reset / Neutral: every preset parameter at its default but for a
// compressor that does nothing; bypass and accent untouched; no baseline,
// no name, an empty selector.
TEST_F (PanelPresets, ResetGivesNeutralSettingsAndClearsTheName)
{
    panel().loadUserPreset (savePresetFile ("Loud.varncompreset", withValue (defaultsAsWritten(), "wet_db", "12")));
    rig.setRawValue ("accent_depth", 3.0f);
    GestureLog log (*rig.processor);

    panel().handlePresetMenu (6);

    EXPECT_EQ (log.begun, presetOrder);
    auto expected = defaultFloats();
    expected[0] = -60.0f; // threshold
    expected[1] = 1.0f;   // ratio
    expected[2] = 0.0f;   // knee
    expected[3] = 0.0f;   // range
    expected[4] = 0.005f; // attack
    expected[5] = 10.0f;  // release
    const auto values = current();
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_FLOAT_EQ (values[i], expected[i]) << PresetCodec::allIds[i];
    EXPECT_EQ (rig.rawValue ("accent_depth"), 3.0f);
    EXPECT_FALSE (panel().presetBaselineValid);
    EXPECT_TRUE (panel().presetName.isEmpty());
    EXPECT_TRUE (panel().presetDisplayText.isEmpty());
    EXPECT_EQ (panel().presetSelector.getSelectedId(), 0);
    EXPECT_TRUE (panel().presetSelector.getText().isEmpty());
    EXPECT_FALSE (panel().suppressUsedMarks);
}

// Each menu id does its action and the selector keeps showing the preset's
// name, never the command.
TEST_F (PanelPresets, MenuHandlerRunsEachIdAndKeepsTheName)
{
    savePresetFile ("A.varncompreset", defaultsAsWritten());
    savePresetFile ("B.varncompreset", withValue (defaultsAsWritten(), "knee_db", "12"));
    panel().handlePresetMenu (1000);
    ASSERT_EQ (panel().presetName, "A");

    // Only the text: JUCE's setText selects an item whose text equals it.
    const auto expectShowsName = [this] (const juce::String& name) { EXPECT_EQ (panel().presetSelector.getText(), name); };
    const std::vector<std::pair<int, const char*>> chooserIds { { 7, "Save compressor preset" },
                                                                { 8, "Load compressor preset" },
                                                                { 9, "Choose your Varn Rozu preset folder" } };
    for (const auto& [id, title] : chooserIds)
    {
        panel().handlePresetMenu (id);
        ASSERT_FALSE (launches.empty());
        EXPECT_EQ (launches.back().request.title, title);
        EXPECT_FALSE (panel().presetSelector.isEnabled());
        expectShowsName ("A");
        launches.back().callback ({}); // cancelled
        EXPECT_TRUE (panel().presetSelector.isEnabled());
    }

    savePresetFile ("C.varncompreset", defaultsAsWritten());
    panel().presetFiles.clear();
    panel().handlePresetMenu (10);
    EXPECT_EQ (panel().presetFiles.size(), 3);
    expectShowsName ("A");

    panel().handlePresetMenu (1001);
    EXPECT_EQ (rig.rawValue ("knee_db"), 12.0f);
    expectShowsName ("B");

    writeFile (work.getChildFile ("D.varncompreset"), presetText (defaultsAsWritten()));
    panel().handlePresetMenu (1000 + panel().presetFiles.size());
    EXPECT_EQ (panel().presetFiles.size(), 4);
    expectShowsName ("B");

    panel().handlePresetMenu (6);
    expectShowsName ("");
    EXPECT_TRUE (alerts.isEmpty());
}

// Choosing a file named like the loaded preset loads it again: JUCE's
// setText selected that item, and a pick of the selected item changes
// nothing, so the selector hands every pick on.
TEST_F (PanelPresets, PickingTheItemOfTheLoadedPresetLoadsItAgain)
{
    savePresetFile ("Same.varncompreset", defaultsAsWritten());
    panel().handlePresetMenu (1000);
    ASSERT_EQ (panel().presetSelector.getSelectedId(), 1000); // the item named like the preset

    rig.setRawValue ("threshold_db", -40.0f);
    panel().presetSelector.pickItem (1000);
    EXPECT_EQ (rig.rawValue ("threshold_db"), -18.0f);
}

// Opening the menu marks the selector and rescans the folder.
TEST_F (PanelPresets, OpeningTheMenuRescans)
{
    savePresetFile ("A.varncompreset", defaultsAsWritten());
    writeFile (work.getChildFile ("B.varncompreset"), "x");
    panel().presetSelector.showPopup();
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_EQ (panel().presetFiles.size(), 2);
    EXPECT_EQ (panel().presetSelector.getNumItems(), 2 + 5);
    EXPECT_TRUE (static_cast<bool> (panel().presetSelector.getProperties()["varnUsed"]));
}

// The choosers: a saved file appears in the menu under its name; a file from
// the folder chooser is ignored; a folder is taken, remembered exactly and
// scanned; only that writes the remembered-folder file.
TEST_F (PanelPresets, ChooserResultsSaveLoadAndChooseTheFolder)
{
    const auto remembered = home.getChildFile (".config/RU Vovud/VarnComp/preset-folder.txt");

    panel().choosePresetFile (true);
    ASSERT_EQ (launches.size(), 1u);
    EXPECT_EQ (launches[0].request.filter, "*.varncomp-toolbar-preset");
    launches[0].callback (work.getChildFile ("Drums.Room"));
    EXPECT_TRUE (work.getChildFile ("Drums.Room.varncomp-toolbar-preset").existsAsFile());
    EXPECT_EQ (panel().presetName, "Drums.Room");
    EXPECT_EQ (panel().presetSelector.getText(), "Drums.Room");
    EXPECT_TRUE (panel().presetBaselineValid);
    EXPECT_EQ (panel().presetBaseline, current());
    EXPECT_EQ (panel().presetFiles.size(), 1);

    panel().choosePresetFile (false);
    launches.back().callback (work.getChildFile ("Drums.Room.varncomp-toolbar-preset"));
    EXPECT_EQ (panel().presetName, "Drums.Room");
    EXPECT_FALSE (remembered.exists());

    const auto other = work.getChildFile ("Other");
    writeFile (other.getChildFile ("X.varncompreset"), presetText (defaultsAsWritten()));
    panel().choosePresetFolder();
    launches.back().callback (work.getChildFile ("Drums.Room.varncomp-toolbar-preset"));
    EXPECT_EQ (panel().presetFolder, work);
    EXPECT_FALSE (remembered.exists());

    panel().choosePresetFolder();
    launches.back().callback (other);
    EXPECT_EQ (panel().presetFolder, other);
    EXPECT_EQ (contentOf (remembered), other.getFullPathName().toStdString());
    EXPECT_EQ (panel().presetFiles.size(), 1);
    EXPECT_TRUE (alerts.isEmpty());
}

// A blocked remembered-folder parent alerts, and the chosen folder is still
// used while the editor is open.
TEST_F (PanelPresets, UnrememberedFolderAlertsButIsUsed)
{
    writeFile (home.getChildFile (".config/RU Vovud"), "in the way");
    panel().choosePresetFolder();
    launches.back().callback (root);
    EXPECT_EQ (alerts, juce::StringArray (varncomp::preset_messages::folderNotRemembered));
    EXPECT_EQ (panel().presetFolder, root);
}

// A chooser that closes after its editor is gone does nothing.
TEST_F (PanelPresets, LateChooserCallbackDoesNothing)
{
    panel().choosePresetFile (true);
    const auto callback = launches.back().callback;
    rig.close();
    callback (work.getChildFile ("Late"));
    EXPECT_FALSE (work.getChildFile ("Late.varncomp-toolbar-preset").exists());
}

// A save that fails (a file where the folder must be) alerts and changes
// no name or baseline; a style that can no longer be chosen is not saved.
TEST_F (PanelPresets, FailedSaveAlertsAndKeepsTheName)
{
    writeFile (work.getChildFile ("Blocked"), "x");
    panel().saveUserPreset (work.getChildFile ("Blocked").getChildFile ("P"));
    rig.setRawValue ("style", 8.0f);
    panel().saveUserPreset (work.getChildFile ("Legacy"));

    EXPECT_EQ (alerts, juce::StringArray ({ varncomp::preset_messages::notSaved, varncomp::preset_messages::unavailableStyleForSave }));
    EXPECT_TRUE (panel().presetName.isEmpty());
    EXPECT_FALSE (panel().presetBaselineValid);
    EXPECT_EQ (namesBelow (work), juce::StringArray ("Blocked"));
}

// A host can push a value that is not a number into a parameter. A save
// then still succeeds and writes what the engines run for a threshold
// (-18 dB) and the parameter's default for any other value.
TEST_F (PanelPresets, AValueThatIsNotANumberIsSavedAsOneALoadTakes)
{
    // Every parameter at its default, as the parameters hold it.
    const auto defaults = current();
    auto& tree = rig.processor->getParameterTree();
    for (std::size_t i = 0; i < PresetCodec::allIds.size(); ++i)
    {
        const juce::String id (PresetCodec::allIds[i]);
        SCOPED_TRACE (id.toStdString());
        auto* parameter = tree.getParameter (id);
        parameter->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        const float held = tree.getRawParameterValue (id)->load();

        const auto chosen = work.getChildFile ("NotANumber" + juce::String (static_cast<int> (i)));
        panel().saveUserPreset (chosen);
        ASSERT_TRUE (alerts.isEmpty()) << alerts.joinIntoString ("; ");
        const auto read = varncomp::readPresetFile (varncomp::presetSaveTarget (chosen), varntest::pluginRanges());
        ASSERT_TRUE (std::holds_alternative<PresetCodec::Values> (read));

        auto expected = defaults;
        // Choices round a value that is not a number to an index: they never hold one.
        expected[i] = std::isfinite (held) ? held : id == "threshold_db" ? -18.0f : defaults[i];
        const auto& values = std::get<PresetCodec::Values> (read);
        for (std::size_t k = 0; k < values.size(); ++k)
            EXPECT_EQ (values[k], expected[k]) << PresetCodec::allIds[k];
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }
}

} // namespace
