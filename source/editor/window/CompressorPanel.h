#pragma once

#include "accent/AccentSnapshots.h"
#include "accent/VisualMarker.h"
#include "accent/VisualMarkerCollector.h"
#include "editor/controls/ControlHost.h"
#include "editor/controls/InteractionTracker.h"
#include "editor/look/PanelTextureCache.h"
#include "editor/look/SteelLookAndFeel.h"
#include "editor/presets/PresetDialogs.h"
#include "editor/refresh/AccentHistoryRing.h"
#include "editor/refresh/ConsumerClaim.h"
#include "editor/sidechain/GraphDrag.h"
#include "editor/sidechain/GraphNodes.h"
#include "editor/sidechain/SpectrumWorker.h"
#include "editor/window/PanelLayout.h"
#include "processor/DetectorSpectrum.h"
#include "processor/HistoryCollector.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace varncomp
{

// The editor's whole user interface: header controls, the main display,
// the twelve knobs, the two lower panels and the 30 Hz refresh.
//
// The members are the shared vocabulary of the editor's layers (controls,
// painting, refresh, sidechain graph, presets each add member functions in
// files of their own), so they stay public and in this declaration order:
// construction and destruction depend on it.
//
// Threads: message thread only; the spectrum worker's thread is joined
// before any member goes.
class CompressorPanel : public juce::Component, public juce::Timer
{
public:
    using SteelLookAndFeel = varncomp::SteelLookAndFeel;
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    // The preset menu: every opening runs onPopup first (which rescans the
    // folder), and every pick reaches onChange, even of the item already
    // selected.
    class PresetSelector : public juce::ComboBox
    {
    public:
        void showPopup() override;
        // Hands a pick from the menu to onChange, whether or not it changes
        // the selection.
        void pickItem (int id);

        std::function<void()> onPopup;
    };

    // Marks the controls the user touches (mouse listener on the registered controls).
    using InteractionTracker = varncomp::InteractionTracker;

    static constexpr std::size_t numMainControls = 12;
    static constexpr std::size_t numBands = 6;
    static constexpr std::size_t numBandKnobs = 3;
    static constexpr std::size_t numSidechainLabels = 5;
    static constexpr std::size_t numPresetParameters = 53;
    static constexpr int refreshRateHz = 30;

    // The style menu's items: id = style index + 1.
    static constexpr std::array<int, 5> styleMenuIds { 4, 5, 8, 11, 12 };

    CompressorPanel (juce::AudioProcessorValueTreeState& state, std::atomic<float>& gainReductionDb, std::atomic<float>& inputPeakDb,
                     std::atomic<float>& outputPeakDb, std::atomic<float>& accentInPeakDb, std::atomic<float>& accentOutPeakDb,
                     HistoryCollector<1024>& history, accent::VisualMarkerCollector<1024>& markers, DetectorSpectrum& spectrum,
                     std::function<void (bool)> setAccentBypass, std::function<bool()> isAccentBypassed,
                     std::function<void()> requestAccentForget, std::function<accent::VisualSnapshot()> readAccentSnapshot);
    ~CompressorPanel() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void visibilityChanged() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    // Layout (pure: the current size and open lower panel give every rectangle).
    layout::PanelState layoutState() const noexcept;
    int effectiveLowerPanelHeight() const noexcept;
    bool sidechainControlsFit() const noexcept;
    juce::Rectangle<int> controlsBounds() const noexcept;
    juce::Rectangle<float> mainDisplayBounds() const noexcept;
    juce::Rectangle<int> sidechainBounds() const noexcept;
    juce::Rectangle<float> accentHistoryBounds() const noexcept;
    juce::Rectangle<float> accentGrooveBounds() const noexcept;
    static juce::Rectangle<int> varnControlBounds (juce::Rectangle<float> frame) noexcept;

    // Lower panels: they exclude each other; a change of the open panel's
    // height is reported through onLowerPanelChanged.
    void setSidechainOpen (bool open);
    void setAccentOpen (bool open);
    void updateSidechainControls();
    void updateAccentControls();

    // Style menu.
    void handleStyleChange();
    void showStoredStyle();

    // Interaction marking.
    void markControlUsed (juce::Component* component);
    void clearAllUsedStates();
    void registerInteractiveControl (juce::Component& control);

    // Sidechain band controls.
    int currentBandShape (std::size_t band) const;
    void selectSidechainBand (std::size_t band);

    // Sidechain graph and spectrum thread.
    void paintSidechain (juce::Graphics& g);
    juce::Rectangle<float> sidechainGraphBounds() const noexcept;
    std::array<sidechain_graph::Node, 6> sidechainGraphNodes (juce::Rectangle<float> graph) const;
    void finishGraphDrag();
    void stopSpectrumWorker();

    // What this panel knows of the processor's two display rings.
    bool historyClaimed() const noexcept { return historyClaim.claimed; }
    std::uint64_t seenHistoryGeneration() const noexcept { return historyClaim.seenGeneration; }
    std::uint64_t seenHistoryDropped() const noexcept { return historyClaim.seenDropped; }
    bool markersClaimed() const noexcept { return markerClaim.claimed; }
    std::uint64_t seenMarkerGeneration() const noexcept { return markerClaim.seenGeneration; }
    std::uint64_t seenMarkerDropped() const noexcept { return markerClaim.seenDropped; }

    // Presets.
    void choosePresetFile (bool save);
    void choosePresetFolder();
    void resetToNeutral();
    void loadUserPreset (const juce::File& file);
    void saveUserPreset (const juce::File& chosenFile);
    void reportPresetError (const juce::String& message);
    void refreshPresetBrowser();
    void rememberPresetFolder();
    void handlePresetMenu (int id);
    // The loaded or saved preset the refresh compares the parameters with.
    void setPresetBaseline (const juce::String& name, const std::array<float, numPresetParameters>& values);

    std::function<void (int, int)> onLowerPanelChanged;
    SteelLookAndFeel steelLookAndFeel;
    std::array<juce::Slider, numMainControls> mainSliders;
    std::array<juce::Label, numMainControls> mainLabels;
    std::array<std::unique_ptr<SliderAttachment>, numMainControls> mainAttachments;
    bool suppressUsedMarks = true;
    InteractionTracker interactionTracker { [this] (juce::Component* touched) { markControlUsed (touched); } };
    juce::Rectangle<float> presetFrame, styleFrame, sideChainFrame, accentFrame;
    juce::AudioProcessorValueTreeState& valueTreeState;
    std::atomic<float>& gainReductionDb;
    std::atomic<float>& inputPeakDb;
    std::atomic<float>& outputPeakDb;
    std::atomic<float>& accentInPeakDb;
    std::atomic<float>& accentOutPeakDb;
    HistoryCollector<1024>& historyCollector;
    accent::VisualMarkerCollector<1024>& markerCollector;
    DetectorSpectrum& detectorSpectrum;
    SpectrumWorker spectrumWorker { detectorSpectrum };
    std::array<float, DetectorSpectrum::spectrumBins> spectrumDisplayDb;
    ConsumerClaim historyClaim;
    AccentHistoryRing accentHistory;
    ConsumerClaim markerClaim;
    std::vector<accent::VisualMarker> visualMarkers;
    PresetSelector presetSelector;
    juce::File presetFolder;
    juce::Array<juce::File> presetFiles;
    juce::String presetName, presetDisplayText;
    juce::Slider saturationAmountSlider;
    std::unique_ptr<SliderAttachment> saturationAmountAttachment;
    std::unique_ptr<ButtonAttachment> saturationAttachment;
    juce::ComboBox styleBox;
    juce::TooltipWindow tooltipWindow { this, 700 };
    juce::TextButton saturationButton { "Saturation" };
    juce::TextButton autoGainButton { "Auto Gain" };
    std::unique_ptr<ButtonAttachment> autoGainAttachment;
    juce::TextButton externalSidechainButton { "External SC" };
    std::unique_ptr<ButtonAttachment> externalSidechainAttachment;
    juce::TextButton sideChainButton { "Side Chain" };
    juce::TextButton accentMemoryButton { "Accent Memory" };
    juce::TextButton saveButton { "Save" };
    juce::TextButton loadButton { "Load" };
    juce::Slider accentBarsSlider, accentSurpriseSlider, accentDepthSlider, accentToleranceSlider;
    std::unique_ptr<SliderAttachment> accentBarsAttachment, accentSurpriseAttachment, accentDepthAttachment, accentToleranceAttachment;
    juce::TextButton accentHoldButton { "Hold" };
    juce::TextButton accentForgetButton { "Forget" };
    juce::TextButton accentBypassButton { "Bypass" };
    std::unique_ptr<ButtonAttachment> accentHoldAttachment;
    std::function<void (bool)> setAccentBypass;
    std::function<bool()> isAccentBypassed;
    std::function<void()> requestAccentForget;
    std::function<accent::VisualSnapshot()> readAccentSnapshot;
    accent::VisualSnapshot accentSnapshot;
    bool sidechainOpen = false;
    bool accentOpen = false;
    std::size_t selectedBand = 0;
    GraphDrag graphDrag;
    std::array<juce::TextButton, numBands> bandButtons;
    std::array<juce::ComboBox, numBands> bandShapeBoxes;
    // The stored choices the tick last brought the style and shape menus in
    // step with. A menu is moved only once its parameter has moved since: a
    // pick still waiting for the menu's asynchronous change message would
    // otherwise be undone, and that message would write the old choice again.
    std::optional<int> styleIdInStep;
    std::array<std::optional<int>, numBands> bandShapeIdsInStep;
    std::array<juce::ComboBox, numBands> bandSlopeBoxes;
    std::array<std::unique_ptr<ComboBoxAttachment>, numBands> bandSlopeAttachments;
    std::array<std::array<juce::Slider, numBandKnobs>, numBands> bandSliders;
    std::array<std::array<std::unique_ptr<SliderAttachment>, numBandKnobs>, numBands> bandSliderAttachments;
    std::array<juce::Label, numSidechainLabels> sidechainLabels;
    PresetDialogs presetDialogs = nativePresetDialogs();
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::array<float, numPresetParameters> presetBaseline {};
    bool presetBaselineValid = false;
    juce::Image wordmarkImage, emblemImage, borderImage, textureImage;
    // The texture scaled to this panel and washed, so repaints copy it instead of resampling it.
    PanelTextureCache panelTexture;
    // The controls' states at the last tick and now (see repaintAfterTick).
    std::vector<int> controlStatesAtLastTick, controlStatesNow;

private:
    void claimCollectors();
    void releaseCollectorClaims();
    void refreshAccentState();
    void refreshPresetMark();
    void refreshGraphDrag();
    void refreshBandShapeMenus();
    void refreshSpectrum();
    void repaintAfterTick();
    void configurePresetSelector();
    void configureStyleBox();
    void configureSaturationControls();
    void configurePanelToggles();
    void configurePresetButtons();
    void installPresetBrowser();
    void launchPresetChooser (const PresetChooserRequest& request, std::function<void (CompressorPanel&, const juce::File&)> onClosed);
    void presetFolderChosen (const juce::File& result);
    void addAccentControls();
    void addSidechainControls();
    void addMainRotaries();
    void loadImages();
    void layoutHeader();
    void layoutMainRotaries();
    void layoutAccentControls();
    void layoutSidechainControls();
    void closeSidechainPanel();
    void finishLowerPanelChange (int oldHeight);
    void reportLowerPanelChange (int oldHeight);
    std::array<juce::Slider*, 4> accentKnobs() noexcept;
    std::array<juce::Button*, 3> accentButtons() noexcept;
    ControlHost controlHost();
    void finishGraphDragOnBand (std::size_t band);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CompressorPanel)
};

} // namespace varncomp
