#include "MidiCntrState.h"
#include "QmsGrid.h"
#include "RepaintRecorder.h"
#include "TestSlots.h"
#include "WidgetTestListeners.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using WidgetTestListeners::GridRecorder;

namespace
{
// The grid as the bank panel and the write dialog build it, 300 x 460, in a window.
struct GridOnScreen
{
    explicit GridOnScreen (int bank = 0, int height = 460) : grid (&model)
    {
        grid.setColumnWidths ({ 50, 140, 100, 0 });
        grid.setStandardLayout();
        grid.setStandardColours();
        grid.scrollBarWidth = 32;
        grid.fillRows (0, bank);
        grid.addListener (&recorder);

        host.setSize (360, height + 40);
        grid.setBounds (20, 20, 300, height);
        host.addAndMakeVisible (grid);
        window = std::make_unique<WindowTest::OnScreen> (host);
    }

    void wheel (int events, float deltaY)
    {
        for (int i = 0; i < events; ++i)
            WindowTest::mouseWheel (grid, { 100, 100 }, deltaY);
    }

    MidiCntrState model;
    juce::Component host;
    QmsGrid grid;
    GridRecorder recorder;
    std::unique_ptr<WindowTest::OnScreen> window;
};

// A category no user-bank program holds, whichever factory set the build embeds.
int emptiedCategory (MidiCntrState& model)
{
    constexpr int category = 25;
    const juce::ScopedLock sl (model.lock);

    for (int bank = 0; bank < 4; ++bank)
        for (int slot = 0; slot < Bank_Program::numSlots; ++slot)
            if (model.synthBanks[bank]->getProgramCategory (slot) == category)
                model.synthBanks[bank]->setProgramCategory (slot, 0);

    return category;
}
}

TEST (QmsGrid, TenRowsOf46PxShowIn460PxAndScroll0To89OneRowPerWheelEvent)
{
    GridOnScreen g;
    EXPECT_EQ (g.grid.getVisibleRows(), 10);
    EXPECT_EQ (g.grid.rowCount, 99);

    g.wheel (1, -0.2f);
    EXPECT_EQ (g.grid.getScrollPosition(), 1);
    EXPECT_EQ (g.grid.getFirstRow(), 1);

    g.wheel (120, -0.2f);
    EXPECT_EQ (g.grid.getScrollPosition(), 89);
    EXPECT_EQ (g.grid.getFirstRow(), 89);
    EXPECT_EQ (g.grid.getThumbY(), 460 - 31) << "the thumb ends at the bottom";

    g.wheel (1, 0.2f);
    EXPECT_EQ (g.grid.getFirstRow(), 88) << "a request past the end did not count as a new one";

    g.wheel (120, 0.2f);
    EXPECT_EQ (g.grid.getScrollPosition(), 0);
    EXPECT_EQ (g.grid.getFirstRow(), 0);
    EXPECT_TRUE (g.recorder.reports.empty()) << "scrolling reports nothing";
}

TEST (QmsGrid, SlotTextsNameEveryBank)
{
    GridOnScreen g (0);
    EXPECT_EQ (g.grid.getSlotText (0), "U1 P 1");
    EXPECT_EQ (g.grid.getSlotText (98), "U1 P 99");

    g.grid.fillRows (7, 0);
    EXPECT_EQ (g.grid.rowCount, 0) << "no mode 7";

    const std::tuple<int, int, const char*> cases[] {
        { 3, 0, "U4 P 1" }, { 4, 0, "F1 P 1" }, { 7, 98, "F4 P 99" },
    };

    for (const auto& [bank, row, text] : cases)
    {
        g.grid.fillRows (0, bank);
        EXPECT_EQ (g.grid.getSlotText (row), text);
    }
}

// A left click selects; a right click selects and then asks for a menu, 88
// on the category column, 90 elsewhere; the fields are the row's each time.
TEST (QmsGrid, ClicksReportSelectionThenTheMenuCode)
{
    struct Case
    {
        juce::Point<float> at;
        bool right;
        std::vector<int> codes;
    };

    const Case cases[] {
        { { 20, 100 }, false, { 91 } },
        { { 20, 100 }, true, { 91, 90 } },
        { { 100, 100 }, true, { 91, 90 } },
        { { 189, 100 }, true, { 91, 90 } },
        { { 190, 100 }, true, { 91, 88 } },
        { { 250, 100 }, true, { 91, 88 } },
        { { 50, 100 }, true, { 91, 88 } },    // exactly on the first column's edge
        { { 260, 100 }, true, { 91, 88 } },   // past the row art, left of the scroll bar
        { { 0, 100 }, true, {} },             // x 0 is not in the rows
        { { 290, 100 }, true, {} },           // the scroll bar
    };

    for (const auto& c : cases)
    {
        GridOnScreen g (5);
        g.wheel (3, -0.2f);   // row 3 at the top: y 100 is row 5
        WindowTest::click (g.grid, c.at, c.right ? WindowTest::right : WindowTest::left);

        EXPECT_EQ (g.recorder.codes(), c.codes) << c.at.toString() << (c.right ? " right" : " left");

        for (const auto& report : g.recorder.reports)
        {
            EXPECT_EQ (report.program, 5);
            EXPECT_EQ (report.bank, 5);
        }

        if (! c.codes.empty())
            EXPECT_EQ (g.grid.getSelectedRow(), 5);
    }
}

TEST (QmsGrid, CategoryModeListsTheUserBanksProgramsOfThatCategory)
{
    GridOnScreen g;
    ASSERT_TRUE (storeTestSlot (g.model, 0, 7, "Bell One", 4));
    ASSERT_TRUE (storeTestSlot (g.model, 2, 0, "Bell Two", 4));
    ASSERT_TRUE (storeTestSlot (g.model, 3, 98, "Bell Three", 4));
    ASSERT_TRUE (storeTestSlot (g.model, 5, 1, "Factory Bell", 4));   // factory banks are not listed

    g.grid.fillRows (1, 4);
    juce::StringArray ours;

    for (int row = 0; row < g.grid.rowCount; ++row)
    {
        const int bank = g.grid.getRowBank (row);
        EXPECT_LT (bank, 4);
        EXPECT_EQ (g.model.synthBanks[bank]->getProgramCategory (g.grid.getRowProgram (row)), 4);
        const auto name = g.model.synthBanks[bank]->getProgramName (g.grid.getRowProgram (row));

        if (juce::StringArray { "Bell One", "Bell Two", "Bell Three", "Factory Bell" }.contains (name))
            ours.add (g.grid.getSlotText (row) + " " + name);
    }

    // In bank order, then program order.
    EXPECT_EQ (ours, (juce::StringArray { "U1 P 8 Bell One", "U3 P 1 Bell Two", "U4 P 99 Bell Three" }));
    EXPECT_EQ (g.grid.getSelectedRow(), -1);
}

// Where no row is, a right click reports no menu: an empty grid reports
// nothing at all; below the last row the last row is selected (91) and no
// menu is asked for.
TEST (QmsGrid, ARightClickWhereNoRowIsAsksForNoMenu)
{
    GridOnScreen g;
    WindowTest::rightClick (g.grid, { 100, 30 });
    ASSERT_EQ (g.recorder.codes(), (std::vector<int> { 91, 90 }));
    g.recorder.reports.clear();

    const auto unusedCategory = emptiedCategory (g.model);
    g.grid.fillRows (1, unusedCategory);
    ASSERT_EQ (g.grid.rowCount, 0);
    WindowTest::rightClick (g.grid, { 100, 30 });
    WindowTest::rightClick (g.grid, { 220, 30 });
    EXPECT_TRUE (g.recorder.reports.empty());

    ASSERT_TRUE (storeTestSlot (g.model, 1, 10, "Lonely", unusedCategory));
    ASSERT_TRUE (storeTestSlot (g.model, 2, 20, "Alone", unusedCategory));
    g.grid.fillRows (1, unusedCategory);
    ASSERT_EQ (g.grid.rowCount, 2);

    WindowTest::rightClick (g.grid, { 100, 200 });
    ASSERT_EQ (g.recorder.reports.size(), 1u);
    EXPECT_EQ (g.recorder.reports[0].code, 91);
    EXPECT_EQ (g.recorder.reports[0].program, 20);
    EXPECT_EQ (g.recorder.reports[0].bank, 2);
    EXPECT_EQ (g.grid.getSelectedRow(), 1);
}

TEST (QmsGrid, DraggingTheThumbScrollsTheWholeRange)
{
    GridOnScreen g;

    // Thumb travel 46 x 10 - 31 = 429 px for 89 rows; the thumb's top is 31 px above the pointer.
    WindowTest::drag (g.grid, { 290, 40 }, { 290, 31 + 214 });
    EXPECT_EQ (g.grid.getScrollPosition(), 44);
    EXPECT_EQ (g.grid.getFirstRow(), 44);

    WindowTest::drag (g.grid, { 290, 245 }, { 290, 700 });
    EXPECT_EQ (g.grid.getScrollPosition(), 89);

    WindowTest::drag (g.grid, { 290, 400 }, { 290, -100 });
    EXPECT_EQ (g.grid.getScrollPosition(), 0);
    EXPECT_TRUE (g.recorder.reports.empty());
}

TEST (QmsGrid, AThumbDragOnAGridShorterThanItsThumbDoesNothing)
{
    GridOnScreen g (0, 20);
    EXPECT_EQ (g.grid.getVisibleRows(), 0);
    WindowTest::drag (g.grid, { 290, 5 }, { 290, 300 });
    EXPECT_EQ (g.grid.getScrollPosition(), 0);
    EXPECT_TRUE (WindowTest::snapshot (g.grid).isValid());
}

TEST (QmsGrid, DraggingARowBelowTheGridScrollsOneRowPerEvent)
{
    GridOnScreen g;
    WindowTest::mouseDown (g.grid, { 100, 400 });

    for (int i = 1; i <= 3; ++i)
        WindowTest::mouseDrag (g.grid, { 100, 470.0f + (float) i });

    EXPECT_EQ (g.grid.getFirstRow(), 3);
    EXPECT_EQ (g.grid.getScrollPosition(), 0) << "the thumb stays";

    WindowTest::mouseDrag (g.grid, { 100, -5 });
    EXPECT_EQ (g.grid.getFirstRow(), 2);
    WindowTest::mouseUp (g.grid, { 100, -5 });
}

// After setSelectedRow the rows, the thumb and the wheel agree: the thumb
// stands for the row shown at the top, and a wheel step moves one row from it.
TEST (QmsGrid, SetSelectedRowShowsItAtTheTopWithTheThumbAndTheWheelGoesOnFromThere)
{
    struct Case { int row, firstRow; };
    const Case cases[] { { 30, 30 }, { 50, 50 }, { 95, 89 }, { 0, 0 } };
    GridOnScreen reference;

    for (const auto& c : cases)
    {
        for (const float deltaY : { 0.2f, -0.2f })
        {
            GridOnScreen g;
            g.wheel (4, -0.2f);
            g.grid.setSelectedRow (c.row);

            EXPECT_EQ (g.grid.getSelectedRow(), c.row);
            EXPECT_EQ (g.grid.getFirstRow(), c.firstRow) << c.row;
            EXPECT_EQ (g.grid.getScrollPosition(), c.firstRow) << c.row;

            reference.grid.setScrollPosition (c.firstRow);
            EXPECT_EQ (g.grid.getThumbY(), reference.grid.getThumbY()) << "the thumb at row " << c.firstRow;
            EXPECT_TRUE (g.recorder.reports.empty());

            g.wheel (1, deltaY);
            const int expected = juce::jlimit (0, 89, c.firstRow + (deltaY > 0.0f ? -1 : 1));
            EXPECT_EQ (g.grid.getFirstRow(), expected) << c.row << " wheel " << deltaY;
            EXPECT_EQ (g.grid.getScrollPosition(), expected) << c.row << " wheel " << deltaY;
        }
    }
}

// An owner selects the row before it lays its panel out: once sized, the
// grid shows no row past the last and its thumb stays in its track.
TEST (QmsGrid, ARowSelectedBeforeTheGridIsSizedStaysWithinTheRows)
{
    MidiCntrState model;
    QmsGrid grid (&model);
    grid.setColumnWidths ({ 50, 140, 100, 0 });
    grid.setStandardLayout();
    grid.fillRows (0, 0);
    grid.setSelectedRow (95);

    grid.setBounds (0, 0, 300, 460);
    EXPECT_EQ (grid.getFirstRow(), 89);
    EXPECT_EQ (grid.getScrollPosition(), 89);
    EXPECT_EQ (grid.getThumbY(), 460 - 31);
}

TEST (QmsGrid, ARefillStartsAtTheTopAndTheNextRequestIsActedOn)
{
    GridOnScreen g;
    g.wheel (5, -0.2f);
    g.grid.fillRows (0, 1);
    EXPECT_EQ (g.grid.getScrollPosition(), 0);
    EXPECT_EQ (g.grid.getFirstRow(), 0);

    g.grid.setScrollPosition (5);
    EXPECT_EQ (g.grid.getFirstRow(), 5);
}

// Scrolling by one row asks for a repaint of the grid alone, once.
TEST (QmsGrid, ScrollingOneRowRepaintsTheGridOnly)
{
    GridOnScreen g;
    juce::Component sibling;
    sibling.setBounds (0, 0, 20, 20);
    g.host.addAndMakeVisible (sibling);
    WindowTest::pump();
    auto& repaints = RepaintRecorder::install (g.host);

    g.wheel (1, -0.2f);

    EXPECT_EQ (repaints.areas, juce::Array<juce::Rectangle<int>> { g.grid.getBounds() });
}

// An empty grid still shows its row art but neither text nor scroll bar.
TEST (QmsGrid, AnEmptyGridDrawsRowArtOnly)
{
    GridOnScreen g;
    const auto full = WindowTest::snapshot (g.grid);
    EXPECT_GT (full.getPixelAt (280, 15).getAlpha(), 0) << "the thumb of a full bank";

    g.grid.fillRows (1, emptiedCategory (g.model));

    ASSERT_EQ (g.grid.rowCount, 0);
    const auto empty = WindowTest::snapshot (g.grid);
    EXPECT_GT (empty.getPixelAt (100, 440).getAlpha(), 0) << "the row art of the last row";
    EXPECT_EQ (empty.getPixelAt (280, 15).getAlpha(), 0) << "no track, no thumb";

    // No text: every row looks as the row art alone does.
    bool sameRows = true;

    for (int y = 0; y < 46; ++y)
        for (int x = 0; x < 253; ++x)
            sameRows = sameRows && empty.getPixelAt (x, y) == empty.getPixelAt (x, y + 46 * 9);

    EXPECT_TRUE (sameRows);
}

namespace
{
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (da.pixelStride * a.getWidth())) != 0)
            return false;

    return true;
}
}

// The grid keeps each row's laid-out texts between paints: after any change
// of what a row shows, it must look exactly as a grid that never painted.
TEST (QmsGrid, ARepaintAfterAChangeLooksAsAFreshGrid)
{
    MidiCntrState model;
    storeTestSlot (model, 0, 1, "Glass Pad", 24, 1, true);
    storeTestSlot (model, 0, 2, "Deep Bass", 8, 2, false);

    const auto makeGrid = [&model] {
        auto grid = std::make_unique<QmsGrid> (&model);
        grid->setColumnWidths ({ 50, 140, 100, 0 });
        grid->setStandardLayout();
        grid->setStandardColours();
        grid->scrollBarWidth = 32;
        grid->fillRows (0, 0);
        grid->setSize (300, 460);
        return grid;
    };

    struct Change
    {
        const char* what;
        std::function<void (QmsGrid&)> onGrid;
        std::function<void()> onModel;
    };

    const Change changes[] = {
        { "a row selected", [] (QmsGrid& g) { g.setSelectedRow (1); }, {} },
        { "another row selected", [] (QmsGrid& g) { g.setSelectedRow (2); }, {} },
        { "the selected slot renamed", {}, [&] { storeTestSlot (model, 0, 2, "Deeper Bass", 8, 2, false); } },
        { "a slot's category, mode and arpeggiator", {}, [&] { storeTestSlot (model, 0, 1, "Glass Pad", 3, 0, false); } },
        { "scrolled by one row", [] (QmsGrid& g) { g.setScrollPosition (1); }, {} },
        { "a larger font", [] (QmsGrid& g) { g.fontHeight = 16; }, {} },
        { "another bank", [] (QmsGrid& g) { g.fillRows (0, 5); }, {} },
        { "a category", [] (QmsGrid& g) { g.fillRows (1, 8); g.setSelectedRow (0); }, {} },
    };

    auto grid = makeGrid();
    std::vector<const Change*> done;

    for (float scale : { 1.0f, 2.0f })
        WindowTest::snapshot (*grid, scale);

    for (auto& change : changes)
    {
        if (change.onModel)
            change.onModel();

        if (change.onGrid)
            change.onGrid (*grid);

        done.push_back (&change);
        auto fresh = makeGrid();

        for (auto* earlier : done)
            if (earlier->onGrid)
                earlier->onGrid (*fresh);

        for (float scale : { 1.0f, 2.0f })
            EXPECT_TRUE (samePixels (WindowTest::snapshot (*grid, scale), WindowTest::snapshot (*fresh, scale)))
                << change.what << " at scale " << scale;
    }
}
