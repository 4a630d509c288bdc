#include "ControlFixture.h"
#include "Envel.h"
#include "ShapeClass.h"

// Pictures for a person to judge, in build/test-artifacts/: every control
// style at three values and two scales, every shape icon, an envelope.
using ControlSnapshotTest = ControlFixture;

namespace
{
struct Sample
{
    int type, control;
    int x, y;              // where the sheet puts it (unscaled, y as in the layout)
    int values[3];
};

// Three of each style; knobs on each plate kind, list boxes of three widths.
const Sample samples[] {
    { 3, 0, 10, 34, { 0, 82, 164 } },          // knob, plate 0
    { 3, 4, 10, 120, { 0, 127, 254 } },        // knob, plate 1, bipolar texts
    { 1, 0, 10, 206, { 0, 60, 120 } },         // knob, no plate, note names
    { 14, 0, 10, 292, { 30, 140, 250 } },      // "BPM"
    { 8, 8, 240, 34, { 0, 3, 7 } },            // list box 118 wide
    { 1, 12, 240, 94, { 0, 4, 19 } },          // list box 70 wide
    { 11, 32, 240, 154, { 0, 50, 104 } },      // destination list 108 wide
    { 1, 44, 240, 214, { 0, 1, 5 } },          // on/off switch (5 clamps to 1)
    { 15, 1, 240, 254, { 0, 1, 2 } },          // A/B mode selector
    { 3, 3, 240, 294, { 0, 1, 0 } },           // centred switch
    { 0, 0, 240, 344, { 1, 0, 1 } },           // the latch, no value text
    { 15, 0, 240, 384, { 61, 118, 120 } },     // split point, 36 wide: its longest note names run over the mark
    { 7, 4, 240, 424, { 0, 1, 0 } },           // "Sync" switch, 30 wide: its name under the LED
};

constexpr int columnStep = 70, listColumnStep = 130;
}

TEST_F (ControlSnapshotTest, EveryStyleAtThreeValuesAndTwoScales)
{
    for (float scale : { 1.0f, 0.5f })
    {
        Backdrop sheet;
        sheet.setSize ((int) (640 * scale), (int) (460 * scale));

        for (const auto& sample : samples)
        {
            for (int i = 0; i < 3; ++i)
            {
                auto& c = make (sample.type, sample.control, 0, &sheet);
                const bool isKnob = c.style == QmsContStyle::knob;
                c.setPosition (sample.x + i * (isKnob ? columnStep : listColumnStep), sample.y);
                c.setScale (scale);
                c.shownValue = -1;   // as the page's forced refresh: even 0 takes its text
                show (c, sample.values[i]);
            }
        }

        WindowTest::saveSnapshot (sheet, "controls_styles_scale_" + juce::String (scale));
        controls.clear();
    }
}

TEST_F (ControlSnapshotTest, EveryShapeIconAtThreeModulations)
{
    for (float scale : { 1.0f, 2.0f })
    {
        Backdrop sheet;
        const int cellW = (int) (44 * scale), cellH = (int) (28 * scale);
        sheet.setSize (cellW * 20 + 8, cellH * 3 + 8);
        juce::OwnedArray<ShapeClass> icons;

        for (int m = 0; m < 3; ++m)
        {
            for (int shape = 0; shape < 20; ++shape)
            {
                auto* icon = icons.add (std::make_unique<ShapeClass> (0));
                icon->setScale (scale);
                icon->setTopLeftPosition (4 + shape * cellW, 4 + m * cellH);
                icon->setShape (shape);
                icon->setShapeMod (m * 64 - (m == 2 ? 1 : 0));   // 0, 64, 127
                sheet.addAndMakeVisible (icon);
            }
        }

        WindowTest::saveSnapshot (sheet, "shape_icons_scale_" + juce::String (scale));
    }
}

TEST_F (ControlSnapshotTest, EnvelopeAtTwoScales)
{
    for (float scale : { 1.0f, 1.5f })
    {
        Envel graph (rig.processor.get());
        graph.scale = scale;
        graph.setBounds (0, 0, (int) (226 * scale), (int) (82 * scale));
        graph.setValues (20, 45, 80, 60);
        WindowTest::saveSnapshot (graph, "envelope_scale_" + juce::String (scale));
    }

    Envel full (rig.processor.get());
    full.setBounds (0, 0, 226, 82);
    full.setValues (127, 127, 127, 127);
    WindowTest::saveSnapshot (full, "envelope_maximum");
}
