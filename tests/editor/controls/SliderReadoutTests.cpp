// Every slider of the panel shows its value in a readout made by the steel
// look, and opening that box's editor counts as using the slider.

#include "UsedMarkProbes.h"

#include "editor/controls/ControlProperties.h"
#include "editor/support/EditorRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
using varncomp::CompressorPanel;
using varntest::textBoxOf;

struct SliderRow
{
    juce::String name;
    juce::Slider* slider;
};

// The saturation amount, the twelve main knobs, the four accent knobs and
// the three knobs of each of the six bands.
std::vector<SliderRow> allSliders (CompressorPanel& panel)
{
    std::vector<SliderRow> rows { { "saturation amount", &panel.saturationAmountSlider } };
    for (auto& knob : panel.mainSliders)
        rows.push_back ({ "main " + knob.getName(), &knob });
    for (auto* knob : { &panel.accentBarsSlider, &panel.accentSurpriseSlider, &panel.accentDepthSlider, &panel.accentToleranceSlider })
        rows.push_back ({ knob->getName(), knob });
    for (auto& band : panel.bandSliders)
        for (auto& knob : band)
            rows.push_back ({ knob.getName(), &knob });
    return rows;
}

// Each layout rebuilds the boxes of the knobs it resizes: as the editor
// opens, and with each lower panel open.
struct Layout
{
    const char* name;
    std::function<void (CompressorPanel&)> apply;
};

TEST (SliderReadouts, EveryBoxIsAReadoutAndOpeningItMarksSliderAndBox)
{
    const Layout layouts[] {
        { "as opened", [] (CompressorPanel&) {} },
        { "accent panel open", [] (CompressorPanel& panel) { panel.setAccentOpen (true); } },
        { "sidechain panel open", [] (CompressorPanel& panel) { panel.setSidechainOpen (true); } },
    };
    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.name);
        varncomp::test::EditorRig rig;
        rig.open();
        layout.apply (rig.panel());

        const auto rows = allSliders (rig.panel());
        ASSERT_EQ (rows.size(), 1u + 12u + 4u + 6u * 3u);
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            auto& box = textBoxOf (*row.slider);
            EXPECT_TRUE (varncomp::isSliderReadout (box));
            EXPECT_FALSE (varncomp::isMarkedUsed (*row.slider));
            EXPECT_FALSE (varncomp::isMarkedUsed (box));

            box.showEditor();
            EXPECT_NE (box.getCurrentTextEditor(), nullptr);
            EXPECT_TRUE (varncomp::isMarkedUsed (*row.slider));
            EXPECT_TRUE (varncomp::isMarkedUsed (box));
            box.hideEditor (true);
        }
    }
}

} // namespace
