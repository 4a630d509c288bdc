/*
 * Tests a button whose hit areas, notifications, child button and font depend on its style code.
 * ButtonOnScreen builds one captioned "Write" with id 7, places it at (20, 20, 80, 24) and shows
 * it in a window. ButtonListener appends "name:id" to a shared Log on each click, and the tests
 * compare those logs or count their entries.
 */
#include "QmsBut.h"
#include "WidgetTestListeners.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

using namespace WidgetTestListeners;

namespace
{
// A button of one style set up at (20, 20, 80, 24) on a host shown in a window.
struct ButtonOnScreen
{
    // The final true makes setup place the button; with false, the bounds stay empty.
    explicit ButtonOnScreen (int style) : button ("Write", 7, style)
    {
        host.setSize (200, 100);
        button.setup (20, 20, 80, 24, true);
        host.addAndMakeVisible (button);
    }

    juce::Component host;
    QmsBut button;
    // The window is declared last, so it is destroyed before the button and the host.
    WindowTest::OnScreen window { host };
};
}

TEST (QmsBut, ListenersAreCalledLastRegisteredFirstAndEachOnce)
{
    ButtonOnScreen b (qmsButFlat);
    Log log;
    ButtonListener a (log, "A"), bb (log, "B"), c (log, "C");
    b.button.addListener (&a);
    b.button.addListener (&bb);
    b.button.addListener (&c);
    // a is added twice, yet the expected log holds "A:7" once and last, as the first registration
    // made it.
    b.button.addListener (&a);   // a second registration changes nothing

    WindowTest::click (b.button, { 40, 12 });

    // Newest listener first, and each entry carries id 7 from ButtonOnScreen.
    EXPECT_EQ (log, (Log { "C:7", "B:7", "A:7" }));
}

// Where a press and its release land, per style, and how many clicks reach the listener.
TEST (QmsBut, WhichPressAndReleaseNotify)
{
    struct Case
    {
        int style;
        juce::Point<float> press, release;
        int clicks;
        const char* why;
    };

    // For the dark style the child ends 2 px above the button's bottom, so y 23 falls in the
    // uncovered strip and y 10 hits the child.
    const Case cases[] {
        { qmsButLight, { 40, 12 }, { 40, 12 }, 1, "the child button fires on a release over it" },
        { qmsButLightB, { 40, 12 }, { 40, 12 }, 1, "as style 130" },
        { qmsButLight, { 40, 12 }, { 40, 60 }, 0, "released outside: the framework's button rule" },
        { qmsButFlat, { 40, 12 }, { 40, 12 }, 1, "a plain click" },
        { qmsButFlat, { 40, 12 }, { 150, 60 }, 1, "style 5 notifies wherever the release lands" },
        { qmsButDark, { 40, 10 }, { 40, 10 }, 1, "a click on the child" },
        { qmsButDark, { 40, 23 }, { 40, 23 }, 1, "a click on the 2-px strip below the child" },
        { qmsButDark, { 40, 10 }, { 40, 60 }, 0, "the child pressed and released outside" },
        { qmsButLed, { 10, 12 }, { 10, 12 }, 1, "a press on the LED" },
        { qmsButLed, { 40, 12 }, { 40, 12 }, 1, "a press right of x 25 shows nothing but its release notifies" },
    };

    for (const auto& c : cases)
    {
        // A fresh button and log for each case, so no press state or count carries over.
        ButtonOnScreen b (c.style);
        Log log;
        ButtonListener listener (log, "L");
        b.button.addListener (&listener);

        // Moved to the release point with the button held, as a real mouse is.
        WindowTest::mouseDown (b.button, c.press);
        WindowTest::mouseDrag (b.button, c.release);
        WindowTest::mouseUp (b.button, c.release);

        // The log has one entry per notification, so its size is the click count.
        EXPECT_EQ ((int) log.size(), c.clicks) << "style " << c.style << ": " << c.why;
    }
}

TEST (QmsBut, OnlyAPressOnTheLedShowsPressed)
{
    ButtonOnScreen b (qmsButLed);

    // A press at x 30 does not show pressed, while one at x 25 does.
    WindowTest::mouseDown (b.button, { 30, 12 });
    EXPECT_FALSE (b.button.isPressed());
    WindowTest::mouseUp (b.button, { 30, 12 });

    WindowTest::mouseDown (b.button, { 25, 12 });
    EXPECT_TRUE (b.button.isPressed());
    WindowTest::mouseUp (b.button, { 25, 12 });
    EXPECT_FALSE (b.button.isPressed());
}

TEST (QmsBut, SetupGivesEachStyleItsChildAndFont)
{
    struct Case { int style; bool child; juce::Rectangle<int> childBounds; float fontHeight; };
    const Case cases[] {
        { qmsButLight, true, { 0, -3, 80, 30 }, 12.0f },
        { qmsButLightB, true, { 0, -3, 80, 30 }, 12.0f },
        { qmsButDark, true, { 0, -5, 80, 27 }, 13.0f },
        { qmsButLed, false, {}, 13.0f },
        { qmsButFlat, false, {}, 13.0f },
    };

    for (const auto& c : cases)
    {
        QmsBut button ("OK", 1, c.style);
        // place is false, so setup sets style-dependent parts without moving the button.
        button.setup (5, 6, 80, 24, false);
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int>()) << "not placed when place is false";
        // Only the light styles and the dark style create a child button.
        EXPECT_EQ (button.getChildButton() != nullptr, c.child) << c.style;
        EXPECT_EQ (button.fontHeight, c.fontHeight) << c.style;

        // Light children reach 3 px above and below the 24 px button (-3 + 30 = 27); the dark
        // child starts 5 px above and ends at 22.
        if (c.child)
            EXPECT_EQ (button.getChildButton()->getBounds(), c.childBounds) << c.style;
    }
}

// The caption is painted black over the light child, centred in the
// button's own bounds (the child reaches 3 px beyond top and bottom).
TEST (QmsBut, Style130CaptionIsBlackAndCentredOverTheChild)
{
    // The host is never put in a window; the snapshot paints the button directly.
    juce::Component host;
    host.setSize (120, 40);
    QmsBut button ("MMMM", 1, qmsButLight);
    button.setup (20, 8, 80, 24, true);
    host.addAndMakeVisible (button);

    const auto image = WindowTest::snapshot (button);
    juce::Rectangle<int> ink;

    // Grows a bounding box over every pixel darker than 0.15 brightness, which is taken as the
    // caption's ink.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() < 0.15f)
                ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

    ASSERT_FALSE (ink.isEmpty());
    // (40, 12) is the centre of the 80 × 24 button, in the button's own coordinates.
    EXPECT_NEAR (ink.getCentreX(), 40, 2);
    EXPECT_NEAR (ink.getCentreY(), 12, 2);
    // A box under 14 px tall rules out dark pixels from the child, which is 30 px tall.
    EXPECT_LT (ink.getHeight(), 14) << "only the caption is dark, not the child's frame";
}
