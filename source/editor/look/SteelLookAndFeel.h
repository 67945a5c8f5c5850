#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace varncomp
{

// The editor's look: steel capsules that glow orange once a control is used or
// active, metal knobs with an orange value arc, round header toggles, and
// slider text boxes drawn as readout capsules. The drawing state comes from
// the controls' properties (see ControlProperties.h); everything else keeps
// the LookAndFeel_V4 behaviour.
//
// A slider builds its text box only when its look and feel changes, which
// adding it to a parent does not do: send it a look-and-feel change once it
// is added, or its box stays the framework's plain label.
class SteelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    SteelLookAndFeel();
    ~SteelLookAndFeel() override = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour, bool isMouseOverButton,
                               bool isButtonDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool isMouseOverButton, bool isButtonDown) override;
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor) override;
    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    void drawLabel (juce::Graphics& g, juce::Label& label) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider& slider) override;
    juce::Label* createSliderTextBox (juce::Slider& slider) override;
};

} // namespace varncomp
