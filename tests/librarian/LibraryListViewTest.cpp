// The library list on screen: selecting rows, the scroll bar with its thumb
// and auto-repeat, the wheel, what it reports, what it repaints, and how it looks.

#include "LibraryTestSupport.h"
#include "WindowTest.h"

#include <algorithm>
#include <limits>

using namespace LibraryTestSupport;
using WindowTest::pumpUntil;

namespace
{
// Rows are 34 px tall, so shown row n spans n * 34 to n * 34 + 33, and its centre is n * 34 + 17.
// For example, shown row 3 spans 102 to 135 and its centre is 119.
constexpr float rowCentre (int shownRow) { return (float) shownRow * 34.0f + 17.0f; }
// This x lies well inside the span that the press cases accept for the row area, which is 1 to
// 271.
constexpr float rowX = 100.0f;
constexpr float barX = 316.0f;   // over the scroll-bar track

// Each test calls show() with a record count before it touches the list.
class LibraryList : public ::testing::Test
{
protected:
    // The listener is added only after fillLibrary, so listener.events holds only what follows
    // show(). The "nothing selected" press cases rely on that list being empty.
    void show (int records)
    {
        layOutAsLibraryPanel (list);
        fillLibrary (list, records);
        list.addListener (&listener);
        // The fixture owns the window, so it stays open until the test ends.
        onScreen = std::make_unique<WindowTest::OnScreen> (list);
    }

    int selectedRecords() const { return (int) listener.eventsWithCode (201).size(); }

    QmsFile list;
    RecordingListener listener;
    std::unique_ptr<WindowTest::OnScreen> onScreen;
};

//==============================================================================
struct PressCase
{
    // Labels the case. The presses never read it.
    const char* what;
    // These are in the list's own coordinates, as click() is given the list.
    float x, y;
    int selectedRow;   // -1: the press selects nothing
};

class LibraryListPress : public LibraryList, public ::testing::WithParamInterface<PressCase> {};

// A press on a row must report exactly one event, { 201, row }. A press off the rows must report
// nothing at all.
TEST_P (LibraryListPress, SelectsTheRowUnderTheMouse)
{
    show (10);
    const auto& c = GetParam();

    WindowTest::click (list, { c.x, c.y });

    EXPECT_EQ (list.getSelectedRow(), c.selectedRow);

    if (c.selectedRow >= 0)
        EXPECT_EQ (listener.eventsWithCode (201), (std::vector<std::pair<int, int>> { { 201, c.selectedRow } }));
    else
        EXPECT_TRUE (listener.events.empty());
}

// "A row's top pixel" is y = 170 = 5 * 34, which selects row 5. "Below the last row" is y = 450,
// past the 340 px that 10 rows fill, and it still selects row 9. The row area takes x from 1 to
// 271: x = 0 and x = 272 select nothing. With 10 rows there is no bar, yet a press at barX still
// selects nothing.
INSTANTIATE_TEST_SUITE_P (Presses, LibraryListPress, ::testing::Values (
    PressCase { "first row", rowX, rowCentre (0), 0 },
    PressCase { "fourth row", rowX, rowCentre (3), 3 },
    PressCase { "a row's top pixel", rowX, 34.0f * 5, 5 },
    PressCase { "below the last row", rowX, 450.0f, 9 },
    PressCase { "left edge of the row area", 1.0f, rowCentre (2), 2 },
    PressCase { "right edge of the row area", 271.0f, rowCentre (2), 2 },
    PressCase { "right of the row area", 272.0f, rowCentre (2), -1 },
    PressCase { "where the scroll bar would be", barX, rowCentre (2), -1 },
    PressCase { "the list's left edge", 0.0f, rowCentre (2), -1 }));

// Both presses must report { 201, 4 }, so a repeated press is not filtered out as a repeat.
TEST_F (LibraryList, ASecondPressOnTheSelectedRowReportsItAgain)
{
    show (10);

    WindowTest::click (list, { rowX, rowCentre (4) });
    WindowTest::click (list, { rowX, rowCentre (4) });

    EXPECT_EQ (listener.eventsWithCode (201), (std::vector<std::pair<int, int>> { { 201, 4 }, { 201, 4 } }));
    EXPECT_TRUE (list.hasKeyboardFocus (false));
    EXPECT_FALSE (WindowTest::keyPress (list, juce::KeyPress ('a')));   // keys go on to the parents
}

// At least two events are required, because the second press of the pair may report the row again
// between the first and last events.
TEST_F (LibraryList, ADoubleClickReportsTheRowThenTheDoubleClick)
{
    show (10);

    WindowTest::doubleClick (list, { rowX, rowCentre (6) });

    ASSERT_GE (listener.events.size(), 2u);
    EXPECT_EQ (listener.events.front(), std::make_pair (201, 6));
    EXPECT_EQ (listener.events.back(), std::make_pair (0, 0));
    EXPECT_EQ (listener.doubleClicks, 1);
}

// Fifteen rows of 34 px take 510 px. The test expects them to fit with no bar, so both the wheel
// and scrollTo leave row 0 on top.
TEST_F (LibraryList, AListThatFitsIgnoresTheWheelAndHasNoScrollBar)
{
    show (15);

    EXPECT_FALSE (list.needsScrollBar());
    WindowTest::mouseWheel (list, { rowX, 100.0f }, -1.0f);
    list.scrollTo (5);   // a request on a list that fits keeps the first row at the top

    EXPECT_EQ (list.getFirstShownRow(), 0);
    EXPECT_EQ (list.getScrollPosition(), 0);
    WindowTest::click (list, { rowX, rowCentre (0) });
    EXPECT_EQ (list.getSelectedRow(), 0);
}

//==============================================================================
TEST_F (LibraryList, TheWheelScrollsOneRowPerEvent)
{
    show (40);

    for (int i = 0; i < 3; ++i)
        WindowTest::mouseWheel (list, { rowX, 100.0f }, -0.6f);
    EXPECT_EQ (list.getFirstShownRow(), 3);

    WindowTest::mouseWheel (list, { rowX, 100.0f }, 5.0f);
    EXPECT_EQ (list.getFirstShownRow(), 2);

    WindowTest::click (list, { rowX, rowCentre (0) });
    EXPECT_EQ (list.getSelectedRow(), 2);
}

// 40 rows with 15 shown leave 25 as the last first row. At 25 the 43 px thumb sits at the bottom
// of the 510 px track, and larger requests are clamped to 25. A drag that starts on the thumb and
// leaves the list at either end pins it to that end.
TEST_F (LibraryList, TheThumbRunsTheWholeTrack)
{
    show (40);

    list.scrollTo (25);
    EXPECT_EQ (list.getThumbY(), 467);   // 510 - 43

    list.scrollTo (1000);
    EXPECT_EQ (list.getScrollPosition(), 25);

    list.scrollTo (0);
    WindowTest::drag (list, { barX, 20.0f }, { barX, 600.0f });
    EXPECT_EQ (list.getFirstShownRow(), 25);

    WindowTest::drag (list, { barX, 467.0f + 20.0f }, { barX, -50.0f });
    EXPECT_EQ (list.getFirstShownRow(), 0);
}

// The press steps one row at once and then starts the timer. After the release the timer stops,
// and 450 ms of pumping must move nothing.
TEST_F (LibraryList, HoldingBelowTheThumbScrollsUntilTheRelease)
{
    show (40);

    WindowTest::mouseDown (list, { barX, 300.0f });
    EXPECT_EQ (list.getFirstShownRow(), 1);   // one row at once
    EXPECT_TRUE (list.isTimerRunning());

    EXPECT_TRUE (pumpUntil ([&] { return list.getFirstShownRow() >= 3; }));   // then one every 200 ms

    WindowTest::mouseUp (list, { barX, 300.0f });
    EXPECT_FALSE (list.isTimerRunning());

    const auto released = list.getFirstShownRow();
    WindowTest::pump (450);
    EXPECT_EQ (list.getFirstShownRow(), released);
}

// Starting from 20, the press steps up to 19 at once, and the repeats must carry it to 17 or less.
TEST_F (LibraryList, HoldingAboveTheThumbScrollsUp)
{
    show (40);
    list.scrollTo (20);

    WindowTest::mouseDown (list, { barX, 10.0f });
    EXPECT_EQ (list.getFirstShownRow(), 19);
    EXPECT_TRUE (pumpUntil ([&] { return list.getFirstShownRow() <= 17; }));
    WindowTest::mouseUp (list, { barX, 10.0f });
}

// Starting from 23, the repeats reach the end at 25. The extra 450 ms of repeats must leave the
// position and the thumb at the end rather than push them further.
TEST_F (LibraryList, HoldingAtTheEndKeepsTheThumbOnItsTrack)
{
    show (40);
    list.scrollTo (23);

    WindowTest::mouseDown (list, { barX, 505.0f });
    EXPECT_TRUE (pumpUntil ([&] { return list.getFirstShownRow() == 25; }));
    WindowTest::pump (450);   // further repeats at the end

    EXPECT_EQ (list.getScrollPosition(), 25);
    EXPECT_EQ (list.getThumbY(), 467);
    WindowTest::mouseUp (list, { barX, 505.0f });

    // So the first wheel event up moves at once.
    WindowTest::mouseWheel (list, { rowX, 100.0f }, 1.0f);
    // One step up from 25 gives 24, so the repeats at the end stored no position beyond 25.
    EXPECT_EQ (list.getFirstShownRow(), 24);
}

// The rebuild puts row 0 on top. scrollTo(10) must then move the view even though the request
// equals the one made before the rebuild.
TEST_F (LibraryList, AfterARebuildTheSameRequestScrollsAgain)
{
    show (40);
    list.scrollTo (10);

    list.rebuildIndex (QmsFile::allRecords);
    EXPECT_EQ (list.getFirstShownRow(), 0);

    list.scrollTo (10);
    EXPECT_EQ (list.getFirstShownRow(), 10);
    EXPECT_EQ (list.getScrollPosition(), 10);
}

TEST_F (LibraryList, DraggingARowPastTheEdgesScrolls)
{
    show (40);
    list.scrollTo (5);

    // The press lands on shown row 2 while row 5 is on top, so it selects row 7. That row stays
    // selected while the drag above the top scrolls the view from 5 to 4.
    WindowTest::drag (list, { rowX, rowCentre (2) }, { rowX, -20.0f }, 3);
    EXPECT_EQ (list.getFirstShownRow(), 4);   // one row per move past the top edge
    EXPECT_EQ (list.getSelectedRow(), 7);

    // Starting from row 4 on top, two moves below the bottom edge give 6.
    WindowTest::drag (list, { rowX, rowCentre (2) }, { rowX, 1000.0f }, 2);   // two moves below the bottom edge
    EXPECT_EQ (list.getFirstShownRow(), 6);
}

// Both presses fall on the track below the thumb and each steps one row, from 0 to 2. Neither the
// pair nor the presses count as a double-click.
TEST_F (LibraryList, TwoQuickPressesOnTheScrollBarAreNoDoubleClick)
{
    show (40);

    WindowTest::doubleClick (list, { barX, 300.0f });

    EXPECT_EQ (listener.doubleClicks, 0);
    EXPECT_EQ (list.getFirstShownRow(), 2);
}

//==============================================================================
// The list is opaque: scrolling and selecting repaint the list, never what lies behind it.
class PaintCounter : public juce::Component
{
public:
    // Counts the panel's own paints. Filling with a solid colour makes any repaint of the panel
    // show up as a paint here.
    void paint (juce::Graphics& g) override { ++paints; g.fillAll (juce::Colours::darkgrey); }
    int paints = 0;
};

// Counts the list's paints, then paints it as QmsFile does.
class CountedList : public QmsFile
{
public:
    void paint (juce::Graphics& g) override { ++paints; QmsFile::paint (g); }
    int paints = 0;
};

TEST (LibraryListRepaint, ScrollingAndSelectingRepaintOnlyTheList)
{
    PaintCounter panel;
    CountedList list;
    panel.setSize (500, 600);
    panel.addAndMakeVisible (list);
    layOutAsLibraryPanel (list);
    fillLibrary (list, 10000);

    // Away from where other tests' windows open and close, which would expose this one.
    WindowTest::OnScreen onScreen (panel, { 1380, 420 });
    // The first paint of both components confirms the window is up before the count is taken.
    ASSERT_TRUE (pumpUntil ([&] { return panel.paints > 0 && list.paints > 0; }));

    // The window manager may still expose the new window once or twice: wait until it is quiet.
    ASSERT_TRUE (pumpUntil ([&]
    {
        // Each round resets both counters. The wait ends only on a 150 ms stretch in which neither
        // component paints.
        panel.paints = list.paints = 0;
        WindowTest::pump (150);
        return panel.paints == 0 && list.paints == 0;
    }));

    // Five wheel steps with short pumps between them, so each step's repaint can be handled before
    // the next step.
    for (int i = 0; i < 5; ++i)
    {
        WindowTest::mouseWheel (list, { rowX, 100.0f }, -1.0f);
        WindowTest::pump (20);
    }
    WindowTest::click (list, { rowX, rowCentre (3) });
    // Waits for at least two list paints after the wheel steps and the click, then pumps 50 ms
    // more so that any late repaint of the panel would be counted.
    EXPECT_TRUE (pumpUntil ([&] { return list.paints >= 2; }));
    WindowTest::pump (50);

    // Five steps put row 5 on top, and the click on shown row 3 selects record 5 + 3 = 8.
    EXPECT_EQ (list.getFirstShownRow(), 5);
    EXPECT_EQ (list.getSelectedRecord(), 8);
    EXPECT_EQ (panel.paints, 0);
}

//==============================================================================
TEST (LibraryListSnapshot, AScrolledLibraryWithASelection)
{
    QmsFile list;
    layOutAsLibraryPanel (list);

    // With 40 records the six names cycle: record n gets names[n % 6] and the number n / 6 + 1.
    // For example, record 7 is "Glass Pad 2" and its second argument is (7 * 5) % 26 = 9.
    const char* names[] = { "Analog Brass", "Glass Pad", "Sub Bass", "Saw Lead", "Rain Keys", "Vox Choir" };
    juce::MemoryBlock records;

    for (int n = 0; n < 40; ++n)
    {
        auto record = makeRecord (juce::String (names[n % 6]) + " " + juce::String (n / 6 + 1), (n * 5) % 26, n);

        // Among them a record of no known category whose name starts with zero bytes.
        if (n == 20)
        {
            record = makeRecord ("Unsorted", 99, 77);
            // Zeroes the first 4 bytes of the name field of record 20, which is found at
            // ProgramLayout::nameOffset within the record.
            std::fill_n (static_cast<char*> (record.getData()) + ProgramLayout::nameOffset, 4, 0);
        }

        // The records go end to end in one block, in the order they were made.
        records.append (record.getData(), record.getSize());
    }

    list.stageRecords (records, 0);
    list.commitStaged (false);

    WindowTest::OnScreen onScreen (list);
    // Row 12 goes on top, and the click on shown row 3 selects row 12 + 3 = 15.
    list.scrollTo (12);
    WindowTest::click (list, { rowX, rowCentre (3) });
    WindowTest::pump (50);

    EXPECT_EQ (list.getSelectedRow(), 15);
    WindowTest::saveSnapshot (list, "library-list");
    // The second snapshot passes 2.0f and is saved under its own name.
    WindowTest::saveSnapshot (list, "library-list-2x", 2.0f);
}
}
