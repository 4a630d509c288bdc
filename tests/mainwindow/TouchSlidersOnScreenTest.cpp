#include "EditorRig.h"

#include "P_Pad.h"
#include "P_Slider.h"
#include "ParameterTable.h"
#include "SectionTable.h"

#include <functional>

// The "SLIDERS" panel in the real main window: whatever moves a touch slider
// (the pad, a strip, the host), both strips and the pad's cross-hair show
// it on screen, and the controllers reach the synthesizer.
namespace
{
namespace TS = SectionTable::TouchSlider;
using Controllers = std::vector<std::pair<int, int>>;

const juce::Colour litPosition { 0xff800000 };
const juce::Colour litPressure { 0xffa3a3a3 };
const juce::Colour crossHair { 0xffc8c8c8 };

// What the editor page shows where a component of it sits, drawn as the
// window draws it: through the panels' cached images.
juce::Image onScreen (EditorRig& rig, juce::Component& component)
{
    auto& page = rig.page();
    return page.createComponentSnapshot (page.getLocalArea (&component, component.getLocalBounds()));
}

// Squares lit in one of a strip's columns on screen.
int litSquaresShown (EditorRig& rig, P_Slider& strip, int columnX = TS::positionColumnX, juce::Colour colour = litPosition)
{
    const auto image = onScreen (rig, strip);
    const float s = strip.scale;
    int lit = 0;

    for (int y : TS::squareY)
        if (image.getPixelAt ((int) ((float) columnX * s + (float) TS::squareSize * s / 2.0f),
                              (int) ((float) y * s + (float) TS::squareSize * s / 2.0f)) == colour)
            ++lit;

    return lit;
}

// The row and column of the pad's cross-hair on screen (pad pixels), -1
// where a line is missing: the row or column most of whose span has its colour.
juce::Point<int> crossHairShown (EditorRig& rig, P_Pad& pad)
{
    const auto image = onScreen (rig, pad);
    const int span = (int) ((float) TS::padSpan * pad.scale);
    juce::Point<int> found { -1, -1 };

    for (int i = 0; i < juce::jmin (image.getWidth(), image.getHeight()); ++i)
    {
        int inRow = 0, inColumn = 0;

        for (int j = 0; j < juce::jmin (image.getWidth(), image.getHeight()); ++j)
        {
            inRow += image.getPixelAt (j, i) == crossHair ? 1 : 0;
            inColumn += image.getPixelAt (i, j) == crossHair ? 1 : 0;
        }

        if (inRow > span / 2)
            found.y = i;

        if (inColumn > span / 2)
            found.x = i;
    }

    return found;
}

// Where a value's line stands in the pad: 88 px span 0..127, up and right growing.
int expectedRow (int value, float scale) { return value == 0 ? -1 : (int) ((float) TS::padSpan * (1.0f - (float) value / 128.0f) * scale); }
int expectedColumn (int value, float scale) { return value == 0 ? -1 : (int) ((float) TS::padSpan * ((float) value / 128.0f) * scale); }

Controllers controllersReceived (EditorRig& rig)
{
    rig.settle();
    Controllers controllers;

    for (const auto& m : rig.synth.getReceivedChannelMessages())
        if (m.size() == 3 && (m[0] & 0xf0) == 0xb0 && (m[1] == 14 || m[1] == 15 || m[1] == 17))
            controllers.push_back ({ m[1], m[2] });

    return controllers;
}

juce::Point<float> scaled (float x, float y, float scale) { return { x * scale, y * scale }; }
}

TEST (TouchSlidersOnScreen, PadStripAndHostMovesShowOnBothStripsAndThePad)
{
    struct Case
    {
        const char* name;
        // Leaves the mouse down; returns what it pressed, if anything.
        std::function<juce::Component* (EditorRig&, GroupClass&)> move;
        int slider1, slider2;
        Controllers sent;
        int pressure = 0;
    };

    const Case cases[] {
        { "pad dragged to its middle",
          [] (EditorRig&, GroupClass& panel) -> juce::Component*
          {
              auto& pad = *panel.getPad();
              WindowTest::mouseDown (pad, scaled (60, 60, pad.scale));
              WindowTest::mouseDrag (pad, scaled (44, 44, pad.scale));
              return &pad;
          },
          64, 64, { { 14, 64 }, { 15, 64 } } },

        { "strip 2 dragged up",
          [] (EditorRig&, GroupClass& panel) -> juce::Component*
          {
              auto& strip = *panel.getTouchSlider (2);
              WindowTest::mouseDown (strip, scaled (18, 100, strip.scale));
              WindowTest::mouseDrag (strip, scaled (18, 27, strip.scale));   // 127 - 27
              return &strip;
          },
          0, 100, { { 15, 100 } } },

        { "host automation of Slider 1",
          [] (EditorRig& rig, GroupClass&) -> juce::Component*
          {
              rig.processor->setParameter (ParameterTable::get().getHostIndex (MidiCntrState::slider1Index), 1.0f);
              return nullptr;
          },
          127, 0, { { 14, 127 } } },

        { "strip 1 pressed sideways: both strips show the shared pressure",
          [] (EditorRig&, GroupClass& panel) -> juce::Component*
          {
              auto& strip = *panel.getTouchSlider (1);
              WindowTest::mouseDown (strip, scaled (18, 127, strip.scale));
              WindowTest::mouseDrag (strip, scaled ((float) TS::stripWidth + 90, 127, strip.scale));
              return &strip;
          },
          0, 0, { { 17, 90 } }, 90 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EditorRig rig;
        rig.open();
        rig.page().scrollToSection (11);   // the arpeggiator, the sliders beside it
        rig.settleScreen();
        auto& panel = rig.section (0);
        ASSERT_TRUE (panel.isShowing() && panel.shown);
        auto& pad = *panel.getPad();
        EXPECT_EQ (crossHairShown (rig, pad), juce::Point<int> (-1, -1)) << "both sliders start at 0";
        rig.forgetSent();

        auto* pressed = c.move (rig, panel);
        ASSERT_TRUE (rig.drainScreen());

        EXPECT_EQ (controllersReceived (rig), c.sent);
        EXPECT_EQ (litSquaresShown (rig, *panel.getTouchSlider (1)), P_Slider::litSquares (c.slider1));
        EXPECT_EQ (litSquaresShown (rig, *panel.getTouchSlider (2)), P_Slider::litSquares (c.slider2));

        for (int strip : { 1, 2 })
            EXPECT_EQ (litSquaresShown (rig, *panel.getTouchSlider (strip), TS::pressureColumnX, litPressure),
                       P_Slider::litSquares (c.pressure)) << "pressure on strip " << strip;

        const auto line = crossHairShown (rig, pad);
        EXPECT_NEAR (line.y, expectedRow (c.slider1, pad.scale), 1.5 * pad.scale + 1);
        EXPECT_NEAR (line.x, expectedColumn (c.slider2, pad.scale), 1.5 * pad.scale + 1);

        if (pressed != nullptr)
            WindowTest::mouseUp (*pressed, {});
    }
}
