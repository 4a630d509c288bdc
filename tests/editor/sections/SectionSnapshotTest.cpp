#include "SectionFixture.h"
#include "ZoneKeyClassB.h"

// Pictures for a person to judge, in build/test-artifacts/: every section of
// both layers at scale 1 showing a factory program, the "AB MODE" panel in
// both forms, and the touch sliders moved.
using SectionSnapshotTest = SectionFixture;

namespace
{
juce::String fileNameOf (int type, int layer)
{
    return "section_" + juce::String (layer == 0 ? "A" : "B") + "_" + juce::String (type).paddedLeft ('0', 2) + "_"
           + juce::String (groupTitle (type)).toLowerCase().replaceCharacter (' ', '_');
}
}

TEST_F (SectionSnapshotTest, EverySectionOfBothLayersAtScaleOne)
{
    constexpr int factoryBank1 = 4 * 99;
    rig.model().selectProgram (factoryBank1 + 2, false, false);

    for (int layer = 0; layer < 2; ++layer)
        for (int type = layer; type <= SectionTable::abMode; ++type)
            page.add (type, layer).setVisible (false);

    page.showEditBuffer();

    // Touch sliders and pad somewhere up, as while the musician holds them.
    auto& model = rig.model();
    model.slider1 = 90;
    model.sliderPress = 40;
    model.slider2 = 60;

    for (auto* panel : page.panels)
    {
        const int type = panel->getType(), layer = panel->getLayer();

        if (type == SectionTable::abMode)
        {
            panel->setAbModeExpanded (false);
            WindowTest::saveSnapshot (*panel, fileNameOf (type, layer) + "_small");
            panel->setAbModeExpanded (true);
        }

        const auto file = WindowTest::saveSnapshot (*panel, fileNameOf (type, layer));
        EXPECT_TRUE (file.existsAsFile());
    }
}

TEST_F (SectionSnapshotTest, TheSlidersPanelAndTheSplitStripsAtTwoScales)
{
    auto& sliders = page.add (SectionTable::sliders, 0);
    auto& abMode = page.add (SectionTable::abMode, 0);
    rig.model().slider1 = 127;
    rig.model().sliderPress = 70;
    rig.model().slider2 = 20;
    abMode.setAbModeExpanded (true);
    abMode.getLargeSplitStrip()->setKey (60);

    for (float scale : { 0.5f, 1.5f })
    {
        sliders.setScale (scale);
        WindowTest::saveSnapshot (sliders, "section_A_00_sliders_scale_" + juce::String (scale));
    }

    WindowTest::saveSnapshot (abMode, "section_A_15_ab_mode_zoomed_x2", 2.0f);
}
