#include "SectionFixture.h"

using namespace WindowTest;

namespace
{
constexpr int cc14 = 14, cc15 = 15, cc17 = 17;
using Controllers = std::vector<std::pair<int, int>>;

int hostIndexOf (int parameterIndex)
{
    return ParameterTable::get().getHostIndex (parameterIndex);
}

// Squares of a column lit in a strip's picture, counted bottom up.
int litSquaresIn (const juce::Image& strip, int columnX, juce::Colour lit)
{
    namespace TS = SectionTable::TouchSlider;
    int count = 0;

    for (int y : TS::squareY)
        if (strip.getPixelAt (columnX + TS::squareSize / 2, y + TS::squareSize / 2) == lit)
            ++count;

    return count;
}
}

class TouchSliderTest : public SectionFixture
{
protected:
    TouchSliderTest() : sliders (page.add (SectionTable::sliders, 0))
    {
        forgetAll();
    }

    P_Slider& slider (int number) { return *sliders.getTouchSlider (number); }
    P_Pad& pad() { return *sliders.getPad(); }

    // Clicks a latch's LED, as the musician switches it.
    void switchLatch (int latch)
    {
        auto& control = *sliders.getControls()[latch];
        click (control, centreOf (control));
        settleAndDeliver();
    }

    static juce::Point<float> centreOf (const juce::Component& c) { return c.getLocalBounds().getCentre().toFloat(); }

    GroupClass& sliders;
};

TEST_F (TouchSliderTest, SliderOneAtItsTopSendsController14At127AndReleaseSendsZeroUnlessLatched)
{
    struct Case
    {
        bool latched;
        int dragToX;             // the pressure grows beyond the strip's 36 px
        Controllers atTop;       // the last controllers the drag sent
        Controllers onRelease;
    };

    // In this order: each unlatched case leaves the slider back at 0.
    const Case cases[] {
        { false, 18, { { cc14, 127 } }, { { cc14, 0 } } },
        { false, 46, { { cc14, 127 }, { cc17, 10 } }, { { cc14, 0 }, { cc17, 0 } } },
        { true, 46, { { cc14, 127 }, { cc17, 10 } }, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.latched ? "latched" : "not latched");

        if (c.latched != (rig.model().sliderLatch1 == 1))
            switchLatch (0);

        forgetAll();
        mouseDown (slider (1), at (18, 100));
        mouseDrag (slider (1), at (18, 50));
        mouseDrag (slider (1), at (c.dragToX, 0));
        const auto dragged = controllersReceived();
        ASSERT_GE (dragged.size(), c.atTop.size());
        EXPECT_EQ (Controllers (dragged.end() - (long) c.atTop.size(), dragged.end()), c.atTop);

        mouseUp (slider (1), at (c.dragToX, 0));
        const auto all = controllersReceived();
        EXPECT_EQ (Controllers (all.begin() + (long) dragged.size(), all.end()), c.onRelease);

        // The host heard the slider's top, and its return to 0 when it was not latched.
        const auto host = hostValues (hostIndexOf (MidiCntrState::slider1Index));
        ASSERT_FALSE (host.empty());
        EXPECT_FLOAT_EQ (host.back(), c.latched ? 1.0f : 0.0f);
    }
}

TEST_F (TouchSliderTest, BelowTheStripsRangeSendsZeroAndSliderTwoSendsItsOwnController)
{
    mouseDown (slider (1), at (18, 10));
    mouseDrag (slider (1), at (18, 27));     // 127 - 27 = 100
    mouseUp (slider (1), at (18, 27));
    forgetAll();

    switchLatch (1);
    forgetAll();

    // Slider 2 at slider 1's last position still sends, since Slider 2 differs.
    mouseDown (slider (2), at (18, 10));
    mouseDrag (slider (2), at (18, 27));
    EXPECT_EQ (controllersReceived(), (Controllers { { cc15, 100 } }));

    mouseDrag (slider (2), at (18, 200));    // below y = 127: 0
    mouseUp (slider (2), at (18, 200));
    EXPECT_EQ (controllersReceived(), (Controllers { { cc15, 100 }, { cc15, 0 } }));
    EXPECT_EQ (rig.model().slider2.load(), 0);
}

TEST_F (TouchSliderTest, AStripLightsOneSquarePerThresholdItsValueIsAbove)
{
    struct Case
    {
        int value, lit;
    };

    const Case cases[] { { 0, 0 }, { 12, 1 }, { 13, 2 }, { 50, 4 }, { 51, 5 }, { 113, 8 }, { 114, 9 }, { 127, 9 } };

    for (const auto& c : cases)
    {
        slider (1).showPosition (c.value, 127 - c.value);
        const auto picture = snapshot (slider (1));
        EXPECT_EQ (litSquaresIn (picture, SectionTable::TouchSlider::positionColumnX, juce::Colour (0xff800000)), c.lit)
            << "position " << c.value;
        EXPECT_EQ (litSquaresIn (picture, SectionTable::TouchSlider::pressureColumnX, juce::Colour (0xffa3a3a3)),
                   P_Slider::litSquares (127 - c.value))
            << "pressure " << 127 - c.value;
    }

    // Showing sends nothing.
    EXPECT_TRUE (controllersReceived().empty());
    EXPECT_TRUE (rig.host.changes.empty());
}

TEST_F (TouchSliderTest, ThePadDraggedToItsMiddleSendsBothSlidersAt64)
{
    mouseDown (pad(), at (60, 60));
    mouseDrag (pad(), at (44, 44));
    EXPECT_EQ (controllersReceived(), (Controllers { { cc14, 64 }, { cc15, 64 } }));

    // The sliders show what went out once the command handler has seen it.
    settleAndDeliver();
    EXPECT_EQ (rig.model().slider1.load(), 64);
    EXPECT_EQ (rig.model().slider2.load(), 64);

    // Each axis goes back to 0 on release: both latches are off.
    mouseUp (pad(), at (44, 44));
    EXPECT_EQ (controllersReceived(), (Controllers { { cc14, 64 }, { cc15, 64 }, { cc14, 0 }, { cc15, 0 } }));
}

TEST_F (TouchSliderTest, ThePadsTopLeftCornerSendsOnlyTheAxisThatChanged)
{
    mouseDown (pad(), at (30, 30));
    mouseDrag (pad(), at (0, 0));
    EXPECT_EQ (controllersReceived(), (Controllers { { cc14, 127 } }));
    EXPECT_EQ (pad().getVerticalValue(), 127);
    EXPECT_EQ (pad().getHorizontalValue(), 0);
}

TEST_F (TouchSliderTest, ReleasingThePadWithLatchOneOnKeepsTheVerticalValue)
{
    switchLatch (0);
    forgetAll();

    mouseDown (pad(), at (60, 60));
    mouseDrag (pad(), at (44, 44));
    mouseUp (pad(), at (44, 44));
    EXPECT_EQ (controllersReceived(), (Controllers { { cc14, 64 }, { cc15, 64 }, { cc15, 0 } }));
    EXPECT_EQ (pad().getVerticalValue(), 64);
}

// The pad compares with what the strips show, not with what it sent itself:
// slider 1 moved on its strip meanwhile, the pad's same place sends again.
TEST_F (TouchSliderTest, ThePadSendsAnAxisAgainThatAStripMovedMeanwhile)
{
    switchLatch (0);
    switchLatch (1);
    forgetAll();

    mouseDown (pad(), at (60, 60));
    mouseDrag (pad(), at (44, 44));
    mouseUp (pad(), at (44, 44));
    settleAndDeliver();
    EXPECT_EQ (controllersReceived(), (Controllers { { cc14, 64 }, { cc15, 64 } }));

    mouseDown (slider (1), at (18, 100));
    mouseDrag (slider (1), at (18, 200));    // below the strip: 0
    mouseUp (slider (1), at (18, 200));
    settleAndDeliver();
    ASSERT_EQ (rig.model().slider1.load(), 0);
    forgetAll();

    mouseDown (pad(), at (60, 60));
    mouseDrag (pad(), at (44, 44));
    mouseUp (pad(), at (44, 44));
    EXPECT_EQ (controllersReceived(), (Controllers { { cc14, 64 } }));
    EXPECT_EQ (rig.synth.getReceivedChannelMessages().size(), 1u);

    settleAndDeliver();
    EXPECT_EQ (rig.model().slider1.load(), 64);
    EXPECT_EQ (rig.model().slider2.load(), 64);
}

TEST_F (TouchSliderTest, APadClickWithoutMovementSendsNothing)
{
    click (pad(), at (44, 44));
    EXPECT_TRUE (controllersReceived().empty());
    EXPECT_TRUE (rig.host.changes.empty());
}

TEST_F (TouchSliderTest, TheLatchesSwitchThroughTheProcessorAndComeBackToTheirControls)
{
    switchLatch (1);
    EXPECT_EQ (rig.model().sliderLatch2.load(), 1);
    EXPECT_EQ (sliders.getControls()[1]->shownValue, 1);
    EXPECT_EQ (hostValues (hostIndexOf (MidiCntrState::sliderLatch2Index)), std::vector<float> { 1.0f });
    EXPECT_TRUE (controllersReceived().empty());   // a latch is the plug-in's own: nothing goes to the synthesizer
}
