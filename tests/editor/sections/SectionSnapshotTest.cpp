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
        for (int slot = 0; slot <= SectionTable::abMode; ++slot)
            if (const int type = SectionTable::typeOf (slot, layer); type != SectionTable::emptyType)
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

// The whole page of both layers at half size, each section at its slot, to
// judge the gaps between neighbours and the columns they share.
TEST_F (SectionSnapshotTest, ThePageOfBothLayersAtHalfSize)
{
    constexpr float scale = 0.5f;
    rig.model().selectProgram (4 * 99 + 2, false, false);

    juce::Component sheet;
    sheet.setOpaque (true);
    sheet.setSize ((int) (5770 * scale), (int) (642 * scale) + SectionTable::appBarHeight);

    for (int layer = 0; layer < 2; ++layer)
    {
        for (int slot = 0; slot < SectionTable::abMode; ++slot)
        {
            const int type = SectionTable::typeOf (slot, layer);

            if (type == SectionTable::emptyType)
                continue;

            auto& section = page.add (type, layer);
            const auto g = SectionTable::slotGeometry (slot);
            section.setScale (scale);
            section.setGroupBounds (g.x, layer == 0 ? g.layerAY : g.layerBY, g.width, g.height);
            sheet.addAndMakeVisible (section);
        }
    }

    page.showEditBuffer();
    juce::Image picture (juce::Image::RGB, sheet.getWidth(), sheet.getHeight(), true);
    juce::Graphics g (picture);
    sheet.paintEntireComponent (g, true);
    WindowTest::saveImage (picture, "sections_page_both_layers_scale_0.5");

    // Neighbours do not overlap, but for the LFO section, 322 px high, whose
    // last two empty rows lie under layer B's LFO section at y 320.
    for (auto* a : page.panels)
        for (auto* b : page.panels)
            if (a != b)
                EXPECT_LE (a->getUnscaledBounds().getIntersection (b->getUnscaledBounds()).getHeight(), 2)
                    << groupTitle (a->getType()) << " " << a->getLayer() << " / " << groupTitle (b->getType()) << " " << b->getLayer();
}

TEST_F (SectionSnapshotTest, TheSlidersPanelAndTheSplitStripsAtTwoScales)
{
    auto& sliders = page.add (SectionTable::sliders, 0);
    auto& abMode = page.add (SectionTable::abMode, 0);
    rig.model().latestSlider1 = 127;
    rig.model().latestSliderPress = 70;
    rig.model().latestSlider2 = 20;
    sliders.showLatestSliders();
    abMode.setAbModeExpanded (true);
    page.showParameter (SectionTable::Bound::splitPoint, 118, true);   // "A#9": a long note name in its box

    for (float scale : { 0.5f, 1.5f })
    {
        sliders.setScale (scale);
        WindowTest::saveSnapshot (sliders, "section_A_00_sliders_scale_" + juce::String (scale));
    }

    WindowTest::saveSnapshot (abMode, "section_A_15_ab_mode_zoomed_x2", 2.0f);
}
