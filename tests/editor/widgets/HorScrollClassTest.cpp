/*
 * Tests a horizontal scroll bar shown in a real window: its step size, thumb position, paging
 * clicks, drags, wheel handling and very narrow widths. BarOnScreen hosts the bar 20 px in from
 * the left, and ChangeCounter counts the broadcasts the bar delivers.
 */
#include "HorScrollClass.h"
#include "WidgetTestListeners.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

using WidgetTestListeners::ChangeCounter;

namespace
{
// window and changes are declared after host and bar because they are built from them, and they
// are destroyed before host and bar.
struct BarOnScreen
{
    explicit BarOnScreen (int width)
    {
        host.setSize (width + 40, 60);
        // The bar is 14 px tall, so every click at y 7 lands mid-height.
        bar.setBounds (20, 20, width, 14);
        host.addAndMakeVisible (bar);
    }

    juce::Component host;
    HorScrollClass bar;
    WindowTest::OnScreen window { host };
    ChangeCounter changes { bar };
};
}

TEST (HorScrollClass, A300PxBarSteps19PxAndItsThumbSitsAt223To283AtTheEnd)
{
    BarOnScreen b (300);
    // At width 300 the expected thumb x is 14 + 19 × position and the thumb is 60 px wide, so
    // position 11 gives 14 + 209 = 223..283.
    EXPECT_EQ (b.bar.getStep(), 19);

    // setPosition itself delivers one broadcast.
    b.bar.setPosition (11);
    EXPECT_EQ (b.bar.getThumbX(), 223);
    EXPECT_EQ (b.changes.delivered(), 1);

    // On the thumb (223..283) nothing moves; just left of it pages back by 2.
    for (const float x : { 223.0f, 253.0f, 283.0f })
        WindowTest::click (b.bar, { x, 7 });

    EXPECT_EQ (b.bar.position, 11);
    EXPECT_EQ (b.changes.delivered(), 1);

    // x 222 is one pixel left of the thumb: the bar pages back from 11 to 9 and broadcasts again.
    WindowTest::click (b.bar, { 222, 7 });
    EXPECT_EQ (b.bar.position, 9);
    EXPECT_EQ (b.changes.delivered(), 2);
}

TEST (HorScrollClass, ClicksStepPageAndStopAtTheEnds)
{
    BarOnScreen b (300);

    // broadcasts is a running total, and the bar is never reset, so each case starts from the
    // previous case's position.
    struct Click { float x; int position; int broadcasts; };
    const Click clicks[] {
        { 5, 0, 0 },      // left end at 0: nothing
        { 295, 1, 1 },    // right end: one step
        { 200, 3, 2 },    // right of the thumb (33..93): a page
        { 20, 1, 3 },     // left of the thumb (71..131): a page back
        { 287, 2, 4 },    // right end
    };

    for (const auto& c : clicks)
    {
        WindowTest::click (b.bar, { c.x, 7 });
        EXPECT_EQ (b.bar.position, c.position) << "click at " << c.x;
        EXPECT_EQ (b.changes.delivered(), c.broadcasts) << "click at " << c.x;
    }

    // Moving from 2 to 11 delivers the fifth broadcast, so still 5 after the click means the click
    // added none.
    b.bar.setPosition (11);
    WindowTest::click (b.bar, { 295, 7 });
    EXPECT_EQ (b.bar.position, 11);
    EXPECT_EQ (b.changes.delivered(), 5) << "the right end at the maximum changes nothing";
}

TEST (HorScrollClass, DraggingFollowsThePointerInWholeSteps)
{
    BarOnScreen b (300);

    // Position = (x - 30 - 14) div 19, clamped to 0..11.
    WindowTest::drag (b.bar, { 60, 7 }, { 44 + 19 * 5 + 3, 7 });
    // Only the end point counts: (142 - 44) div 19 = 5.
    EXPECT_EQ (b.bar.position, 5);

    WindowTest::drag (b.bar, { 140, 7 }, { 380, 7 });
    // (380 - 44) div 19 = 17, which is clamped to 11.
    EXPECT_EQ (b.bar.position, 11);

    WindowTest::drag (b.bar, { 250, 7 }, { -50, 7 });
    EXPECT_EQ (b.bar.position, 0);
}

TEST (HorScrollClass, TheWheelDoesNotMoveIt)
{
    BarOnScreen b (300);
    // One event in each direction; neither may move the bar or broadcast.
    WindowTest::mouseWheel (b.bar, { 150, 7 }, -0.5f);
    WindowTest::mouseWheel (b.bar, { 150, 7 }, 0.5f);
    EXPECT_EQ (b.bar.position, 0);
    EXPECT_EQ (b.changes.delivered(), 0);
}

// Too narrow for its thumb: (60 - 60 - 28) div 11 would be negative.
TEST (HorScrollClass, ANarrowBarStillDrawsAndTakesDrags)
{
    BarOnScreen b (60);
    EXPECT_EQ (b.bar.getStep(), 1);

    // The second drag ends at x 0, so the bar ends at 0 whatever the first drag did.
    WindowTest::drag (b.bar, { 30, 7 }, { 55, 7 });
    WindowTest::drag (b.bar, { 30, 7 }, { 0, 7 });
    EXPECT_EQ (b.bar.position, 0);

    // Each width is dragged across and then painted; a valid snapshot shows that painting still
    // produces an image at 20 and 1 px.
    for (const int width : { 60, 20, 1 })
    {
        b.bar.setSize (width, 14);
        WindowTest::drag (b.bar, { 0, 7 }, { (float) width, 7 });
        EXPECT_TRUE (WindowTest::snapshot (b.bar).isValid());
    }
}
