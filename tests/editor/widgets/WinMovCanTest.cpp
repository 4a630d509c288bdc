/*
 * Tests the window-tool strip, which reports the zone clicked to its winToolListeners as 120, 121
 * or 122. With both constructor flags set, it has three zones in 54 px; with neither, it is a 17 x
 * 30 close-only strip. A mixed pair keeps 54 px but draws and reports nothing. StripOnScreen puts
 * the strip at (20, 20) on a host in a window and registers a ToolListener that collects the
 * codes.
 */
#include "WidgetTestListeners.h"
#include "WinMovCan.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

using WidgetTestListeners::ToolListener;

namespace
{
struct StripOnScreen
{
    StripOnScreen (bool first, bool second) : strip (first, second)
    {
        host.setSize (200, 100);
        strip.setTopLeftPosition (20, 20);
        host.addAndMakeVisible (strip);
        strip.addListener (&listener);
    }

    juce::Component host;
    WinMovCan strip;
    ToolListener listener;
    WindowTest::OnScreen window { host };
};
}

TEST (WinMovCan, ThreeZoneStripReportsAZoneOnlyWhenPressAndReleaseShareIt)
{
    struct Case
    {
        juce::Point<float> press, release;
        std::vector<int> codes;
    };

    // From these cases, x up to 19 is zone 120, 20 to 37 is 121, and 38 to 53 is 122. A press and
    // a release in the same zone report it; a release in another zone or outside the strip reports
    // nothing.
    const Case cases[] {
        { { 30, 7 }, { 30, 7 }, { 121 } },
        { { 10, 7 }, { 10, 7 }, { 120 } },
        { { 19, 7 }, { 19, 7 }, { 120 } },
        { { 20, 7 }, { 37, 7 }, { 121 } },
        { { 38, 7 }, { 53, 29 }, { 122 } },
        { { 10, 7 }, { 45, 7 }, {} },         // pressed on minimise, released on close
        { { 10, 7 }, { 10, 40 }, {} },        // released below the strip
        { { 45, 7 }, { 60, 7 }, {} },         // released right of the strip
    };

    for (const auto& c : cases)
    {
        StripOnScreen s (true, true);
        EXPECT_EQ (s.strip.getBounds().getWidth(), 54);
        WindowTest::mouseDown (s.strip, c.press);
        WindowTest::mouseUp (s.strip, c.release);
        EXPECT_EQ (s.listener.codes, c.codes) << c.press.x << " -> " << c.release.toString();
    }
}

TEST (WinMovCan, CloseOnlyStripClosesWherevertheReleaseLands)
{
    StripOnScreen s (false, false);
    EXPECT_EQ (s.strip.getBounds().getWidth(), 17);
    EXPECT_EQ (s.strip.getHeight(), 30);

    WindowTest::mouseDown (s.strip, { 3, 3 });
    // A release at (150, 80), far outside the strip, still closes. (16, 29) is the bottom-right
    // pixel of the 17 x 30 strip.
    WindowTest::mouseUp (s.strip, { 150, 80 });
    WindowTest::click (s.strip, { 16, 29 });

    EXPECT_EQ (s.listener.codes, (std::vector<int> { 122, 122 }));
}

TEST (WinMovCan, AMixedStripNeitherDrawsNorReports)
{
    StripOnScreen s (true, false);
    EXPECT_EQ (s.strip.getWidth(), 54);
    WindowTest::click (s.strip, { 30, 7 });
    EXPECT_TRUE (s.listener.codes.empty());

    const auto image = WindowTest::snapshot (s.strip);
    bool anyInk = false;

    // Any pixel with a non-zero alpha counts as ink, so the snapshot must be fully transparent.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            anyInk = anyInk || image.getPixelAt (x, y).getAlpha() != 0;

    EXPECT_FALSE (anyInk);
}

TEST (WinMovCan, TheZoneUnderTheMouseIsHighlightedAlone)
{
    StripOnScreen s (true, true);

    struct Move { float x; int lit; };

    // Returning to x 12 after 50 shows the highlight follows the mouse back.
    for (const auto& move : { Move { 5, 120 }, Move { 25, 121 }, Move { 50, 122 }, Move { 12, 120 } })
    {
        WindowTest::mouseMove (s.strip, { move.x, 7 });

        for (const int code : { 120, 121, 122 })
            EXPECT_EQ (s.strip.isHighlighted (code), code == move.lit) << "at x " << move.x << ", zone " << code;
    }

    // In strip coordinates (120, 70) lies outside the 54 px strip but inside the 200 x 100 host.
    WindowTest::mouseMove (s.strip, { 120, 70 });
    EXPECT_FALSE (s.strip.isHighlighted (120));
}

TEST (WinMovCan, NotifyListenersReportsTheCodeLastRegisteredFirst)
{
    WinMovCan strip (false, false);
    std::vector<int> order;

    struct Named : public winToolListener
    {
        Named (std::vector<int>& o, int n) : order (o), number (n) {}
        void winToolClicked (WinMovCan*, int code) override { order.push_back (number * 1000 + code); }
        std::vector<int>& order;
        int number;
    };

    Named a (order, 1), b (order, 2), c (order, 3);

    // b is added twice but is heard once, at its first place; the expected order 3, 2, 1 shows the
    // last listener added is notified first.
    for (auto* listener : { &a, &b, &c, &b })
        strip.addListener (listener);

    strip.notifyListeners (122);
    EXPECT_EQ (order, (std::vector<int> { 3122, 2122, 1122 }));
}
