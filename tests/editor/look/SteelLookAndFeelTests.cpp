// The steel look and feel on plain JUCE controls, painted into images.

#include "editor/look/LookTestSupport.h"
#include "editor/look/SteelLookAndFeel.h"
#include "editor/look/UsedState.h"
#include "editor/support/ImageProbe.h"

#include <gtest/gtest.h>

#include <array>
#include <numbers>

namespace
{
using varncomp::test::pixelNear;
using varncomp::test::setFlag;
namespace property = varncomp::controlProperty;

const juce::Colour unlitJewel { 0xffd94826 };
const juce::Colour litJewel { 0xffffdf66 };

// A parent that hands the steel look to its children, as the panel does.
struct SteelParent : juce::Component
{
    SteelParent() { setLookAndFeel (&steel); }
    ~SteelParent() override { setLookAndFeel (nullptr); }

    varncomp::SteelLookAndFeel steel;
};

juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true);
}

juce::Image paintKnob (varncomp::SteelLookAndFeel& steel, juce::Slider& slider)
{
    juce::Image image (juce::Image::ARGB, 100, 100, true);
    juce::Graphics g (image);
    constexpr auto start = -0.75f * std::numbers::pi_v<float>;
    steel.drawRotarySlider (g, 0, 0, 100, 100, 0.4f, start, -start, slider);
    return image;
}

void addBoxItems (juce::ComboBox& box)
{
    for (int id = 1; id <= 5; ++id)
        box.addItem ("Item " + juce::String (id), id);
}
} // namespace

TEST (SteelLookAndFeel, ComboBoxFontsAreBoldAndShrinkOnlyForANarrowStyleBox)
{
    varncomp::SteelLookAndFeel steel;
    struct Row
    {
        const char* name;
        int width;
        float height;
    };
    const std::array<Row, 4> rows { {
        { "Compressor Style", 84, 11.0f },
        { "Compressor Style", 85, 12.0f },
        { "Presets", 84, 12.0f },
        { "Presets", 200, 12.0f },
    } };
    for (const auto& row : rows)
    {
        juce::ComboBox box (row.name);
        box.setSize (row.width, 20);
        const auto font = steel.getComboBoxFont (box);
        EXPECT_FLOAT_EQ (font.getHeight(), row.height) << row.name << " " << row.width;
        EXPECT_TRUE (font.isBold()) << row.name << " " << row.width;
    }
}

TEST (SteelLookAndFeel, ComboBoxTextIsPlacedLeftOfTheArrow)
{
    // arrow = min(w / 3, 22); label (6, 1, max(w - arrow, 9) - 8, max(h, 3) - 2).
    // 95 x 17: arrow 22, width 73 - 8 = 65, height 15. 10 x 2: arrow 3,
    // width max(7, 9) - 8 = 1, height max(2, 3) - 2 = 1.
    varncomp::SteelLookAndFeel steel;
    struct Row
    {
        int width, height;
        juce::Rectangle<int> expected;
    };
    for (const auto& row : { Row { 95, 17, { 6, 1, 65, 15 } }, Row { 10, 2, { 6, 1, 1, 1 } } })
    {
        juce::ComboBox box ("Presets");
        box.setSize (row.width, row.height);
        juce::Label label;
        steel.positionComboBoxText (box, label);
        EXPECT_EQ (label.getBounds(), row.expected);
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.0f);
        EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colours::transparentBlack);
        EXPECT_EQ (label.findColour (juce::Label::outlineColourId), juce::Colours::transparentBlack);
    }
}

TEST (SteelLookAndFeel, ComboBoxCountsAsUsedOffItsDefaultChoiceOrWhenMarked)
{
    struct Row
    {
        const char* name;
        int selectedId; // 0: nothing selected
        std::optional<int> defaultId;
        bool marked;
        bool markedParent;
        bool expected;
    };
    const std::array<Row, 8> rows { {
        { "default id (absent = 1)", 1, std::nullopt, false, false, false },
        { "another id", 2, std::nullopt, false, false, true },
        { "no selection", 0, std::nullopt, false, false, false },
        { "marked box on its default", 1, std::nullopt, true, false, true },
        { "marked parent", 1, std::nullopt, false, true, true },
        { "own default id", 4, 4, false, false, false },
        { "off its own default id", 1, 4, false, false, true },
        { "marked box without selection", 0, 4, true, false, true },
    } };
    for (const auto& row : rows)
    {
        juce::Component parent;
        juce::ComboBox box;
        addBoxItems (box);
        parent.addChildComponent (box);
        box.setSelectedId (row.selectedId, juce::dontSendNotification);
        if (row.defaultId.has_value())
            box.getProperties().set (property::varnDefaultChoiceId, *row.defaultId);
        setFlag (box, property::varnUsed, row.marked);
        setFlag (parent, property::varnUsed, row.markedParent);
        EXPECT_EQ (varncomp::isComboBoxUsed (box), row.expected) << row.name;
    }
}

TEST (SteelLookAndFeel, ControlIsUsedThroughItselfOrItsDirectParentOnly)
{
    juce::Component grandParent, parent, control;
    grandParent.addChildComponent (parent);
    parent.addChildComponent (control);

    EXPECT_FALSE (varncomp::isControlUsed (control));
    setFlag (grandParent, property::varnUsed);
    EXPECT_FALSE (varncomp::isControlUsed (control));
    setFlag (parent, property::varnUsed);
    EXPECT_TRUE (varncomp::isControlUsed (control));
    setFlag (parent, property::varnUsed, false);
    setFlag (control, property::varnUsed);
    EXPECT_TRUE (varncomp::isControlUsed (control));
}

TEST (SteelLookAndFeel, KnobJewelLightsWhenMarkedOrWhileAnyButtonIsDown)
{
    // The jewel is a disc of diameter 2 x 2.6 at the centre of the 100 x 100
    // area (r = 38, s = clamp(3.04, 1.7, 2.6)); a disabled knob is drawn at
    // 38 %: alpha 0.38 x 255 = 97.
    struct Row
    {
        const char* name;
        bool marked;
        bool markedParent;
        bool buttonDown;
        bool enabled;
        juce::Colour expected;
    };
    const std::array<Row, 6> rows { {
        { "unlit", false, false, false, true, unlitJewel },
        { "marked", true, false, false, true, litJewel },
        { "marked text box parent", false, true, false, true, litJewel },
        { "button down anywhere", false, false, true, true, litJewel },
        { "disabled", false, false, false, false, unlitJewel.withAlpha (juce::uint8 (97)) },
        { "disabled and marked", true, false, false, false, litJewel.withAlpha (juce::uint8 (97)) },
    } };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        varncomp::SteelLookAndFeel steel;
        juce::Component parent;
        juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
        parent.addChildComponent (slider);
        setFlag (slider, property::varnUsed, row.marked);
        setFlag (parent, property::varnUsed, row.markedParent);
        slider.setEnabled (row.enabled);

        const varncomp::test::ScopedMouseButtons buttons (row.buttonDown ? juce::ModifierKeys::leftButtonModifier : 0);
        EXPECT_TRUE (pixelNear (paintKnob (steel, slider), 50, 50, row.expected));
    }
}

TEST (SteelLookAndFeel, RoundTogglesAreWarmWhenOnAndSteelWhenOff)
{
    // 40 x 40, reduced by 1: r = 19 around (20, 20). The probe (20, 31) lies
    // below the text. On: radial from 0xffffdf5e at (20, 26.65) to 0xff781c06
    // at radius 22.8 with 0xffd9490b at 0.55; at about 0.21 that is 0.38 of
    // the way to 0xffd9490b: (241, 166, 63). Off: 0xff121c24 .. 0xff17232d
    // from y 1 to 39, at 0.8: (22, 34, 43).
    SteelParent parent;
    juce::TextButton button ("Saturation");
    setFlag (button, property::varnCircular);
    parent.addAndMakeVisible (button);
    button.setBounds (0, 0, 40, 40);

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (pixelNear (snapshot (button), 20, 31, juce::Colour (241, 166, 63)));
    button.setToggleState (false, juce::dontSendNotification);
    EXPECT_TRUE (pixelNear (snapshot (button), 20, 31, juce::Colour (22, 34, 43)));

    // Nothing at all when the bounds reduced by 1 leave no area.
    button.setToggleState (true, juce::dontSendNotification);
    button.setBounds (0, 0, 2, 2);
    EXPECT_EQ (varncomp::test::firstDrawnPixel (snapshot (button)), std::nullopt);
}

TEST (SteelLookAndFeel, FramedButtonsAndBoxesDrawNoCapsuleOfTheirOwn)
{
    // Probed at their left ends, clear of their centred text and the arrow;
    // the unframed controls show their steel capsule there.
    SteelParent parent;
    juce::TextButton framedButton ("Side Chain"), plainButton ("Load");
    juce::ComboBox framedBox ("Presets"), plainBox ("Presets");
    setFlag (framedButton, property::varnFrameInterior);
    setFlag (framedBox, property::varnFrameInterior);
    for (auto* control : std::initializer_list<juce::Component*> { &framedButton, &plainButton, &framedBox, &plainBox })
    {
        parent.addAndMakeVisible (control);
        control->setSize (120, 24);
    }

    EXPECT_EQ (snapshot (framedButton).getPixelAt (4, 12).getAlpha(), 0);
    EXPECT_EQ (snapshot (framedBox).getPixelAt (3, 12).getAlpha(), 0);
    EXPECT_EQ (snapshot (plainButton).getPixelAt (4, 12).getAlpha(), 255);
    EXPECT_EQ (snapshot (plainBox).getPixelAt (3, 12).getAlpha(), 255);
}

TEST (SteelLookAndFeel, TextEditorAlwaysShowsTheHottestCapsule)
{
    // Capsule (1, 0.5, 98, 23), active: at mid-height the same (184, 90, 30)
    // as every active capsule (see the capsule tests).
    SteelParent parent;
    juce::TextEditor editor;
    parent.addAndMakeVisible (editor);
    editor.setBounds (0, 0, 100, 24);
    EXPECT_TRUE (pixelNear (snapshot (editor), 50, 12, juce::Colour (184, 90, 30)));
}

TEST (SteelLookAndFeel, SliderTextBoxIsAReadoutOnceTheSliderGetsALookAndFeelChange)
{
    SteelParent parent;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 64, 18);
    slider.setRange (0.0, 10.0, 1.0); // a short value text, clear of the box's ends
    parent.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 80, 100);

    const auto textBox = [&slider]
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;
        return static_cast<juce::Label*> (nullptr);
    };

    // Adding the slider does not rebuild the box it made with the default
    // look; the look-and-feel change does.
    ASSERT_NE (textBox(), nullptr);
    EXPECT_FALSE (textBox()->getProperties().contains (property::isSliderReadout));
    slider.sendLookAndFeelChange();
    ASSERT_NE (textBox(), nullptr);
    EXPECT_TRUE (textBox()->getProperties()[property::isSliderReadout]);

    // A box of a marked slider shows the used (orange) capsule, at its left
    // end clear of the centred text; an unmarked one steel.
    const auto leftEnd = [&]
    {
        const auto image = snapshot (slider);
        const auto box = textBox()->getBounds();
        return image.getPixelAt (box.getX() + 4, box.getCentreY());
    };
    EXPECT_LT (leftEnd().getRed(), 40);
    setFlag (slider, property::varnUsed);
    EXPECT_GT (leftEnd().getRed(), 70);
    EXPECT_GT (leftEnd().getRed(), 3 * leftEnd().getBlue());
}

TEST (SteelLookAndFeel, OpeningTheTextEditorMarksAndRestylesIt)
{
    SteelParent parent;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 40, 18);
    // Wider than the box, so the editor's text width is the text's own.
    slider.textFromValueFunction = [] (double) { return juce::String ("-100.00 dB of gain reduction"); };
    parent.addAndMakeVisible (slider);
    slider.setBounds (0, 0, 80, 100);
    slider.sendLookAndFeelChange();
    slider.updateText();

    juce::Label* box = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr);
    const auto text = box->getText();
    ASSERT_EQ (text, "-100.00 dB of gain reduction");

    box->showEditor();
    auto* editor = box->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);

    EXPECT_TRUE (slider.getProperties()[property::varnUsed]);
    EXPECT_TRUE (box->getProperties()[property::varnUsed]);
    EXPECT_EQ (editor->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), juce::Colour (0xfffff6de));

    // The text it took over is laid out in bold 12: the layout's width is the
    // string's width plus the left indent and 2 px left for the caret.
    const juce::Font bold12 (12.0f, juce::Font::bold);
    const auto expectedWidth = juce::roundToInt (bold12.getStringWidthFloat (text)) + editor->getLeftIndent() + 2;
    EXPECT_NEAR (editor->getTextWidth(), expectedWidth, 1);
    EXPECT_GT (std::abs (juce::roundToInt (box->getFont().getStringWidthFloat (text)) + editor->getLeftIndent() + 2 - expectedWidth), 10);

    box->hideEditor (true);
}

TEST (SteelLookAndFeel, LabelsOutsideSlidersAreReadoutsOnlyWhenFlagged)
{
    // Probed at the left end, clear of the text. A flagged label draws the
    // readout capsule (steel, orange once marked); any other label keeps the
    // framework's drawing, which has no background here.
    SteelParent parent;
    juce::Label readout ("readout", "1"), plain ("plain", "1");
    setFlag (readout, property::isSliderReadout);
    for (auto* label : { &readout, &plain })
    {
        parent.addAndMakeVisible (label);
        label->setBounds (0, 0, 64, 18);
    }

    const auto leftEnd = [] (juce::Label& label) { return snapshot (label).getPixelAt (4, 9); };
    EXPECT_EQ (leftEnd (plain).getAlpha(), 0);
    EXPECT_EQ (leftEnd (readout).getAlpha(), 255);
    EXPECT_LT (leftEnd (readout).getRed(), 40);
    setFlag (readout, property::varnUsed);
    EXPECT_GT (leftEnd (readout).getRed(), 70);
}
