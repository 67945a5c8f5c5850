// The bundle's editor opened the way a DAW opens it, nothing touched and no
// parameter moving, compared pixel by pixel with the same editor made in
// this process: once drawn with nothing marked, once with every probed
// control marked. Each knob (ring, arcs, readout and caption) and each menu
// of the hosted window must look like the unmarked one, until the user
// touches one of them.

#include "HostedEditorWindow.h"
#include "PluginHost.h"
#include "ScreenGrab.h"
#include "editor/look/UsedState.h"
#include "editor/presets/PresetCodec.h"
#include "editor/window/VarnEditor.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace
{
using varncomp::CompressorPanel;
using varncomp::test::waitUntil;
using varncomp::test::XServerView;

// Band 1 is a Low Cut, stored before the editor opens, so that its slope
// menu and its knobs are in use.
constexpr float lowCutShape = 2.0f;

// A control the test looks at, found the same way in any panel, with the
// caption drawn as part of it when it has one of its own.
struct Probe
{
    juce::String name;
    std::function<juce::Component&(CompressorPanel&)> control;
    std::function<juce::Component*(CompressorPanel&)> caption = [] (CompressorPanel&) -> juce::Component* { return nullptr; };
};

std::vector<Probe> mainKnobProbes()
{
    std::vector<Probe> probes;
    for (std::size_t j = 0; j < CompressorPanel::numMainControls; ++j)
        probes.push_back ({ varncomp::PresetCodec::ids[j], [j] (CompressorPanel& p) -> juce::Component& { return p.mainSliders[j]; },
                            [j] (CompressorPanel& p) -> juce::Component* { return &p.mainLabels[j]; } });
    return probes;
}

std::vector<Probe> headerProbes()
{
    return { { "saturation amount", [] (CompressorPanel& p) -> juce::Component& { return p.saturationAmountSlider; } },
             { "style menu", [] (CompressorPanel& p) -> juce::Component& { return p.styleBox; } },
             { "preset menu", [] (CompressorPanel& p) -> juce::Component& { return p.presetSelector; } } };
}

// Band 1's shape menu is left out: it shows Low Cut, a choice other than
// Off, which the menu's own rule draws lit whether touched or not.
std::vector<Probe> bandProbes()
{
    std::vector<Probe> probes;
    for (std::size_t i = 0; i < CompressorPanel::numBandKnobs; ++i)
        probes.push_back (
            { "band 1 knob " + juce::String (i), [i] (CompressorPanel& p) -> juce::Component& { return p.bandSliders[0][i]; } });
    probes.push_back ({ "band 1 slope menu", [] (CompressorPanel& p) -> juce::Component& { return p.bandSlopeBoxes[0]; } });
    return probes;
}

std::vector<Probe> accentProbes()
{
    return { { "accent bars", [] (CompressorPanel& p) -> juce::Component& { return p.accentBarsSlider; } },
             { "accent surprise", [] (CompressorPanel& p) -> juce::Component& { return p.accentSurpriseSlider; } },
             { "accent depth", [] (CompressorPanel& p) -> juce::Component& { return p.accentDepthSlider; } },
             { "accent tolerance", [] (CompressorPanel& p) -> juce::Component& { return p.accentToleranceSlider; } } };
}

bool looksUsed (juce::Component& control)
{
    if (auto* menu = dynamic_cast<juce::ComboBox*> (&control))
        return varncomp::isComboBoxUsed (*menu);
    return varncomp::isControlUsed (control);
}

// Two editors of this process in the hosted one's state: `plain` never
// touched, `marked` with the probed controls marked as a touch marks them.
class ReferenceEditors
{
public:
    ReferenceEditors()
    {
        for (auto* processor : { &plainProcessor, &markedProcessor })
        {
            auto* shape = processor->getParameterTree().getParameter ("sc_1_shape");
            shape->setValueNotifyingHost (shape->convertTo0to1 (lowCutShape));
        }
        plain.reset (dynamic_cast<VarnEditor*> (plainProcessor.createEditor()));
        marked.reset (dynamic_cast<VarnEditor*> (markedProcessor.createEditor()));
    }

    void openSidechain()
    {
        for (auto* editor : { plain.get(), marked.get() })
            editor->getPanel().setSidechainOpen (true);
    }

    void openAccent()
    {
        for (auto* editor : { plain.get(), marked.get() })
            editor->getPanel().setAccentOpen (true);
    }

    void mark (const std::vector<Probe>& probes)
    {
        for (const auto& probe : probes)
            marked->getPanel().markControlUsed (&probe.control (marked->getPanel()));
    }

    CompressorPanel& plainPanel() { return plain->getPanel(); }
    CompressorPanel& markedPanel() { return marked->getPanel(); }
    juce::Rectangle<int> size() const { return plain->getLocalBounds(); }

    // Where the probe is drawn: the control, with its caption.
    juce::Rectangle<int> area (const Probe& probe)
    {
        auto& panel = plainPanel();
        auto bounds = probe.control (panel).getBounds();
        if (auto* caption = probe.caption (panel))
            bounds = bounds.getUnion (caption->getBounds());
        return bounds;
    }

    juce::Image plainImage() { return plain->createComponentSnapshot (plain->getLocalBounds()); }
    juce::Image markedImage() { return marked->createComponentSnapshot (marked->getLocalBounds()); }

private:
    VarnProcessor plainProcessor, markedProcessor;
    std::unique_ptr<VarnEditor> plain, marked;
};

int distance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
}

// The share of the area's pixels that are the same in both images, give or
// take the small steps two renderings of one picture may differ by.
double sameShare (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    constexpr int sameWithin = 24;
    int same = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            same += distance (a.getPixelAt (x, y), b.getPixelAt (x, y)) <= sameWithin ? 1 : 0;
    return static_cast<double> (same) / static_cast<double> (area.getWidth() * area.getHeight());
}

// Pixels that tell a marked control from an unmarked one.
int markedPixels (const juce::Image& plain, const juce::Image& marked, juce::Rectangle<int> area)
{
    constexpr int tellsApart = 60;
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += distance (plain.getPixelAt (x, y), marked.getPixelAt (x, y)) > tellsApart ? 1 : 0;
    return count;
}

enum class Look
{
    unmarked,
    marked,
    neither
};

const char* nameOf (Look look)
{
    return look == Look::unmarked ? "unmarked" : look == Look::marked ? "marked" : "neither";
}

class HostedEditorMarks : public varntest::HostedEditorTest
{
protected:
    void beforeOpening() override
    {
        auto* shape = varntest::findParameter (*plugin, "Sidechain Band 1 Shape");
        ASSERT_NE (shape, nullptr);
        shape->setValueNotifyingHost (lowCutShape / 2.0f); // Off, Bell, Low Cut
        references = std::make_unique<ReferenceEditors>();

        // The pointer stays off the window: hovering changes how controls are drawn.
        pointer.moveTo (awayFromTheWindow);
    }

    void afterClosing() override { references.reset(); }

    bool openLowerPanel (juce::Point<int> toggle, int height)
    {
        pointer.clickLeft (open->onScreen (toggle));
        pointer.moveTo (awayFromTheWindow);
        return open->waitForSize (server, 1000, height);
    }

    // Checks, for each probe, that the references tell marked from unmarked
    // there, and that the in-process editors are what they stand for.
    void expectMeaningfulReferences (const std::vector<Probe>& probes, const juce::Image& plain, const juce::Image& marked)
    {
        for (const auto& probe : probes)
        {
            EXPECT_FALSE (looksUsed (probe.control (references->plainPanel()))) << probe.name;
            EXPECT_TRUE (looksUsed (probe.control (references->markedPanel()))) << probe.name;
            EXPECT_GE (markedPixels (plain, marked, references->area (probe)), 40) << probe.name << ": marking changes too little to see";
        }
    }

    // How each probe looks in the hosted window: the reference it matches
    // (nearly every pixel the same), or neither while it is still changing.
    std::vector<Look> hostedLooks (const std::vector<Probe>& probes, const juce::Image& plain, const juce::Image& marked)
    {
        constexpr double matching = 0.995;
        hosted = varntest::grabScreenArea (open->editor->getScreenBounds());
        std::vector<Look> looks;
        for (const auto& probe : probes)
        {
            const auto area = references->area (probe);
            if (! hosted.isValid() || hosted.getBounds() != references->size())
                looks.push_back (Look::neither);
            else if (sameShare (hosted, plain, area) >= matching)
                looks.push_back (Look::unmarked);
            else if (sameShare (hosted, marked, area) >= matching)
                looks.push_back (Look::marked);
            else
                looks.push_back (Look::neither);
        }
        return looks;
    }

    // Waits until every probe of the hosted window has settled on one of the
    // references and held it for a run of looks while the editor's timer
    // goes on ticking, then checks that each looks unmarked but the touched
    // one, if any, marked.
    void expectHostedLooks (const std::vector<Probe>& probes, std::optional<std::size_t> touched = std::nullopt)
    {
        references->mark (probes);
        const auto plain = references->plainImage();
        const auto marked = references->markedImage();
        ASSERT_NO_FATAL_FAILURE (expectMeaningfulReferences (probes, plain, marked));

        std::vector<Look> wanted (probes.size(), Look::unmarked);
        if (touched.has_value())
            wanted[*touched] = Look::marked;
        const auto settled = [] (const std::vector<Look>& looks)
        { return std::none_of (looks.begin(), looks.end(), [] (Look look) { return look == Look::neither; }); };

        std::vector<Look> looks, previous;
        int steadyLooks = 0;
        waitUntil (
            [&]
            {
                looks = hostedLooks (probes, plain, marked);
                steadyLooks = ! settled (looks) ? 0 : looks == previous ? steadyLooks + 1 : 1;
                previous = looks;
                // Any other settled look is given longer: a click may still be on its way.
                return steadyLooks >= (looks == wanted ? 10 : 40);
            });

        for (std::size_t i = 0; i < probes.size(); ++i)
            EXPECT_STREQ (nameOf (looks[i]), nameOf (wanted[i])) << probes[i].name;
        if (looks != wanted)
        {
            varntest::saveTestImage (hosted, "hosted");
            varntest::saveTestImage (plain, "unmarked");
            varntest::saveTestImage (marked, "marked");
        }
    }

    const juce::Point<int> awayFromTheWindow { 1900, 1420 };
    std::unique_ptr<ReferenceEditors> references;
    juce::Image hosted;
};

std::vector<Probe> joined (std::initializer_list<std::vector<Probe>> lists)
{
    std::vector<Probe> all;
    for (const auto& list : lists)
        all.insert (all.end(), list.begin(), list.end());
    return all;
}

TEST_F (HostedEditorMarks, NothingIsDrawnUsedUntilTheUserTouchesAKnob)
{
    {
        SCOPED_TRACE ("new editor");
        ASSERT_NO_FATAL_FAILURE (expectHostedLooks (joined ({ mainKnobProbes(), headerProbes() })));
    }
    ASSERT_TRUE (openLowerPanel (varntest::sideChainToggle, 820));
    references->openSidechain();
    {
        SCOPED_TRACE ("sidechain panel open");
        ASSERT_NO_FATAL_FAILURE (expectHostedLooks (joined ({ mainKnobProbes(), headerProbes(), bandProbes() })));
    }
    ASSERT_TRUE (openLowerPanel (varntest::accentToggle, 920));
    references->openAccent();
    const auto probes = joined ({ mainKnobProbes(), headerProbes(), accentProbes() });
    {
        SCOPED_TRACE ("accent panel open");
        ASSERT_NO_FATAL_FAILURE (expectHostedLooks (probes));
    }

    // A click on RATIO's knob, its value left alone, marks that knob only.
    constexpr std::size_t ratio = 1;
    const auto knob = references->plainPanel().mainSliders[ratio].getBounds();
    pointer.clickLeft (open->onScreen ({ knob.getCentreX(), knob.getY() + (knob.getHeight() - 24) / 2 }));
    pointer.moveTo (awayFromTheWindow);
    SCOPED_TRACE ("RATIO touched");
    ASSERT_NO_FATAL_FAILURE (expectHostedLooks (probes, ratio));
}

} // namespace
