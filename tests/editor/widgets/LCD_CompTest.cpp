/*
 * Tests the program display: which click lands in which zone code, how queued broadcasts collapse,
 * how slot texts are formed, and that showProgram and setCategory store just what they are given.
 * DisplayOnScreen puts the display at (10, 10) in a shown host, and ChangeCounter counts delivered
 * broadcasts.
 */
#include "LCD_Comp.h"
#include "WidgetTestListeners.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

using WidgetTestListeners::ChangeCounter;

namespace
{
struct DisplayOnScreen
{
    DisplayOnScreen()
    {
        host.setSize (260, 80);
        display.setTopLeftPosition (10, 10);
        host.addAndMakeVisible (display);
    }

    juce::Component host;
    LCD_Comp display;
    WindowTest::OnScreen window { host };
    ChangeCounter changes { display };
};
}

TEST (LCD_Comp, ClickZonesAreTestedNameCategorySlotInThatOrder)
{
    DisplayOnScreen d;
    // The display sizes itself to 217 × 46; no size is set here.
    EXPECT_EQ (d.display.getWidth(), 217);
    EXPECT_EQ (d.display.getHeight(), 46);

    struct Case { juce::Point<float> at; int zone; };
    const Case cases[] {
        { { 100, 10 }, 3 },    // slot text and category overlap: category
        { { 50, 10 }, 1 },
        { { 10, 5 }, 1 },
        { { 112, 17 }, 3 },
        { { 150, 10 }, 3 },
        { { 183, 6 }, 3 },
        { { 100, 30 }, 2 },
        { { 10, 27 }, 2 },
        { { 178, 37 }, 2 },
        { { 5, 30 }, 0 },      // left of every zone
        { { 9, 10 }, 0 },      // bounds are exclusive
        { { 100, 18 }, 0 },
        { { 200, 30 }, 0 },
        { { 184, 10 }, 0 },
    };

    int broadcasts = 0;

    for (const auto& c : cases)
    {
        // zoneCode is cleared before each click, so a miss reads 0 instead of the previous hit's
        // code.
        d.display.zoneCode = 0;
        WindowTest::click (d.display, c.at);
        // The total grows only for hits, so any click that misses every zone must broadcast
        // nothing.
        broadcasts += c.zone != 0 ? 1 : 0;
        EXPECT_EQ (d.changes.delivered(), broadcasts) << c.at.toString();
        EXPECT_EQ (d.display.zoneCode, c.zone) << c.at.toString();
    }
}

TEST (LCD_Comp, TwoZoneClicksBeforeTheCallbackLeaveTheSecondCode)
{
    DisplayOnScreen d;

    struct Reader : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster* source) override
        {
            // The cast holds because the display is the only broadcaster this reader is added to.
            seen.push_back (static_cast<LCD_Comp*> (source)->zoneCode);
        }
        std::vector<int> seen;
    } reader;

    d.display.addChangeListener (&reader);
    WindowTest::click (d.display, { 50, 10 });
    WindowTest::click (d.display, { 100, 30 });
    // Both clicks queue before any delivery; change messages coalesce, so the reader runs once and
    // sees only the second click's code 2.
    d.display.dispatchPendingMessages();
    d.display.removeChangeListener (&reader);

    EXPECT_EQ (reader.seen, std::vector<int> { 2 });
}

TEST (LCD_Comp, SlotTexts)
{
    // Banks 0..3 show as U1..U4 and banks 4..7 as F1..F4, with the program shown one higher: bank
    // 4, program 98 gives "F1 P 99".
    const std::tuple<int, int, const char*> cases[] {
        { 0, 0, "U1 P 1" }, { 3, 0, "U4 P 1" }, { 4, 98, "F1 P 99" }, { 7, 98, "F4 P 99" }, { 2, 41, "U3 P 42" },
    };

    // One display is reused, so each setSlot must replace the previous text, bank and program.
    LCD_Comp display;

    for (const auto& [bank, program, text] : cases)
    {
        display.setSlot (bank, program);
        EXPECT_EQ (display.slotText, text);
        EXPECT_EQ (display.bank, bank);
        EXPECT_EQ (display.program, program);
    }
}

TEST (LCD_Comp, ShowsOnlyWhatItsOwnerGivesIt)
{
    LCD_Comp display;
    display.showProgram (5, 11, 3, "Glass Bells", "Bells", "A | B", "(A)");

    // Bank 5, program 11 gives "F2 P 12"; the other values come back exactly as they were passed.
    EXPECT_EQ (display.slotText, "F2 P 12");
    EXPECT_EQ (display.name, "Glass Bells");
    EXPECT_EQ (display.category, 3);
    EXPECT_EQ (display.categoryName, "Bells");
    EXPECT_EQ (display.abText, "A | B");
    EXPECT_EQ (display.arpTag, "(A)");

    display.setCategory (7, "Pads");
    EXPECT_EQ (display.category, 7);
    EXPECT_EQ (display.categoryName, "Pads");
    // setCategory replaces the category and its name and leaves the program name alone.
    EXPECT_EQ (display.name, "Glass Bells");
}
