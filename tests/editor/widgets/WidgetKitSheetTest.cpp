/*
 * Draws every widget into one image file for a person to inspect; the only assertion is that the
 * file was written. A Sheet lays cells out left to right on a 1500 x 3000 canvas, wraps when a
 * cell would pass the right margin, and starts a new row at each heading. One Stage in a window
 * hosts each widget in turn through put. Each section function drives its widget into a state with
 * the mouse, photographs it, then releases the button or moves the mouse away, so the next widget
 * starts at rest.
 */
#include "ArialFont.h"
#include "Check_But.h"
#include "HorScrollClass.h"
#include "LCD_Comp.h"
#include "MidiCntrState.h"
#include "QmBut.h"
#include "QmsBut.h"
#include "QmsGrid.h"
#include "QmsLabel.h"
#include "RenameCnt.h"
#include "SimpleLabel.h"
#include "SwitchLED.h"
#include "TestSlots.h"
#include "WinMovCan.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

// Every widget of the kit in each of its styles and states, at 100 % and
// 200 %, on one sheet: build/test-artifacts/widget-kit-sheet.png, for a
// person to look at. Each widget sits on a host in a window, is driven into
// its state by the mouse, and is photographed there.
namespace
{
// Sheet, Stage and the owner-drawn check box all fill with this colour, so snapshots sit
// seamlessly on the sheet.
const juce::Colour panel { 0xff1c1e22 };
const juce::Colour captionColour { 0xff8c939c };

class Sheet
{
public:
    // image is declared before g, so it is built first and g can draw into it; the canvas is then
    // filled with the panel colour.
    Sheet() : image (juce::Image::ARGB, 1500, 3000, true), g (image) { g.fillAll (panel); }

    void heading (const juce::String& text)
    {
        // Starts below the tallest cell of the row so far, so a heading never overlaps a
        // photograph.
        nextRow();
        g.setColour (juce::Colours::white);
        g.setFont (arialFont (15.0f, juce::Font::bold));
        g.drawText (text, 10, y, 1400, 18, juce::Justification::centredLeft);
        // 18 px of text plus a 4 px gap.
        y += 22;
    }

    // One cell: the widget at 100 % above its 200 % view, with a caption.
    void cell (juce::Component& widget, const juce::String& caption, bool bothScales = true)
    {
        const auto one = WindowTest::snapshot (widget, 1.0f);
        const auto two = bothScales ? WindowTest::snapshot (widget, 2.0f) : juce::Image();
        // A cell is as wide as its wider snapshot, but at least 90 px so short captions fit. For
        // example, a 50 x 18 OK button gives 50 and 100, so the cell is 100 wide.
        const int width = juce::jmax (one.getWidth(), two.isValid() ? two.getWidth() : 0, 90);

        // The canvas is 1500 wide, so a cell whose right edge would pass 1490 moves to a new row.
        if (x + width > image.getWidth() - 10)
            nextRow();

        g.setColour (captionColour);
        g.setFont (arialFont (12.0f));
        g.drawText (caption, x, y, width + 20, 14, juce::Justification::centredLeft);
        g.drawImageAt (one, x, y + 18);
        // The 100 % snapshot starts 18 px down: a 14 px caption plus 4 px.
        int bottom = y + 18 + one.getHeight();

        if (two.isValid())
        {
            g.drawImageAt (two, x, bottom + 6);
            bottom += 6 + two.getHeight();
        }

        // rowBottom keeps the lowest edge of any cell in the row, which nextRow steps past.
        rowBottom = juce::jmax (rowBottom, bottom);
        // 24 px of space between cells.
        x += width + 24;
    }

    void nextRow()
    {
        // jmax keeps a heading's own advance. After heading, y is 22 below rowBottom, so rowBottom
        // + 14 is less than y and y stays.
        y = juce::jmax (y, rowBottom + 14);
        // A new row has no cells yet, so its bottom is its top.
        rowBottom = y;
        x = 10;
    }

    // The sheet down to its last row.
    juce::Image used() { nextRow(); return image.getClippedImage ({ 0, 0, image.getWidth(), juce::jmin (image.getHeight(), y) }); }

    // Public so a caller can reach the full canvas; used() returns only its filled part, down to y
    // and at most the canvas height.
    juce::Image image;

private:
    juce::Graphics g;
    int x = 10, y = 0, rowBottom = 0;
};

// A window holding the widget being photographed; the host shows the panel colour.
struct Stage : public juce::Component
{
    // Large enough for the tallest widget: a 460-high grid at y 20 ends at 480.
    Stage() { setSize (700, 520); }
    void paint (juce::Graphics& g) override { g.fillAll (panel); }
};

template <typename Widget>
Widget& put (Stage& stage, std::unique_ptr<Widget>& holder, std::unique_ptr<Widget> widget, juce::Point<int> at = { 20, 20 })
{
    // Assigning destroys any widget already in the holder; a destroyed JUCE component leaves its
    // parent, so the stage shows one widget per holder.
    holder = std::move (widget);
    holder->setTopLeftPosition (at);
    stage.addAndMakeVisible (*holder);
    return *holder;
}

void buttons (Sheet& sheet, Stage& stage)
{
    sheet.heading ("QmsBut: styles 130, 135, 140, 1 and 5, at rest and held down");

    struct Look { int style; const char* caption; int w, h; };
    const Look looks[] {
        { qmsButLight, "RECEIVE", 80, 20 }, { qmsButLightB, "User 1", 70, 20 }, { qmsButDark, "GLOBALS", 70, 18 },
        { qmsButDark, "OK", 50, 18 }, { qmsButLed, "Arp Sync", 100, 20 }, { qmsButFlat, "WRITE", 80, 24 },
    };

    for (const auto& look : looks)
    {
        std::unique_ptr<QmsBut> holder;
        auto& button = put (stage, holder, std::make_unique<QmsBut> (look.caption, 1, look.style));
        button.setup (20, 20, look.w, look.h, true);
        sheet.cell (button, juce::String (look.style) + " " + look.caption);

        // 12 px in and vertically centred, inside every button, since the narrowest is 50 wide.
        const juce::Point<float> inside (12.0f, (float) look.h / 2.0f);
        WindowTest::mouseDown (button, inside);
        // Photographed between press and release, so the held look is captured.
        sheet.cell (button, juce::String (look.style) + " held");
        WindowTest::mouseUp (button, inside);
    }
}

void labels (Sheet& sheet, Stage& stage)
{
    sheet.heading ("QmsLabel (looks 0, 1, 2), SimpleLabel (text, count, too long), SwitchLED, Check_But");

    for (const int look : { 0, 1, 2 })
    {
        std::unique_ptr<QmsLabel> holder;
        auto& label = put (stage, holder, std::make_unique<QmsLabel>());
        label.setup (look == 2 ? "Chan: 1" : "ON LINE", "Arial", 13.0f);
        label.look = look;
        label.backgroundColour = juce::Colour (look == 2 ? 0xff000000 : 0xff2a5b2a);
        label.frameColour = juce::Colour (0xff9f9f9f);
        label.setSize (70, 18);
        sheet.cell (label, "look " + juce::String (look));
    }

    // A count of -1 means the text is shown; otherwise setCount (12) is used and the text is
    // ignored.
    const std::pair<const char*, int> simple[] { { "Bass", -1 }, { "", 12 }, { "Atmospheric Textures", -1 } };

    for (const auto& [text, count] : simple)
    {
        std::unique_ptr<SimpleLabel> holder;
        auto& label = put (stage, holder, std::make_unique<SimpleLabel> (14.0f, juce::Colour (0xff2b2f35),
                                                                         juce::Font::plain, juce::Justification::centredLeft));
        count >= 0 ? label.setCount (count) : label.setText (text);
        sheet.cell (label, count >= 0 ? "setCount (12)" : "setText");
    }

    for (const bool on : { false, true })
    {
        std::unique_ptr<SwitchLED> holder;
        auto& led = put (stage, holder, std::make_unique<SwitchLED> ("Use Loaded Data", 13.0f));
        // Repeats the position put already set.
        led.setTopLeftPosition (20, 20);
        led.setSize (150, 18);
        led.on = on;
        sheet.cell (led, on ? "SwitchLED on" : "SwitchLED off");
    }

    for (const int state : { 0, 1, 2 })
    {
        std::unique_ptr<Check_But> holder;
        auto& check = put (stage, holder, std::make_unique<Check_But>());
        check.setup ("Send program changes", 14.0f);
        check.captionDrawnByBox = true;
        check.setBounds (20, 20, 220, 15);
        check.setTicked (state == 1);

        // The held state comes from a mouse press at (8, 7), inside the 15 px high box, released
        // only after the snapshot.
        if (state == 2)
            WindowTest::mouseDown (check, { 8, 7 });

        sheet.cell (check, state == 0 ? "unticked" : state == 1 ? "ticked" : "held down");

        if (state == 2)
            WindowTest::mouseUp (check, { 8, 7 });
    }

    // The caption drawn by the owner beside the box.
    struct Owner : public juce::Component
    {
        Owner() { setSize (260, 25); check.setup ("Owner-drawn caption", 14.0f); check.setBounds (0, 5, 220, 15); addAndMakeVisible (check); }
        // The owner paints the background, then has the check box draw its caption into the
        // owner's graphics.
        void paint (juce::Graphics& g) override { g.fillAll (panel); check.paintCaption (g); }
        Check_But check;
    };

    std::unique_ptr<Owner> owner;
    // put returns the Owner, which cell accepts as a plain component.
    sheet.cell (put (stage, owner, std::make_unique<Owner>()), "paintCaption by the owner");
}

void stateButtons (Sheet& sheet, Stage& stage)
{
    sheet.heading ("QmBut: style 0 at rest, hovered, held, 140 and 60 wide; styles 1 and 2");

    struct Look { int style; int width; int state; const char* caption; };
    const Look looks[] {
        { 0, 100, 0, "rest" }, { 0, 100, 1, "hover" }, { 0, 100, 2, "held" },
        { 0, 140, 0, "140 wide" }, { 0, 60, 0, "60 wide" }, { 1, 100, 0, "style 1" }, { 2, 100, 0, "style 2" },
    };

    for (const auto& look : looks)
    {
        std::unique_ptr<QmBut> holder;
        auto& button = put (stage, holder, std::make_unique<QmBut> ("Atmosphere", 1));
        button.style = look.style;
        button.applyStyle();
        button.setBounds (20, 20, look.width, 18);

        // State 1 is shown by hovering, state 2 by pressing.
        if (look.state == 1)
            WindowTest::mouseMove (button, { 10, 9 });
        if (look.state == 2)
            WindowTest::mouseDown (button, { 10, 9 });

        sheet.cell (button, look.caption);

        if (look.state == 2)
            WindowTest::mouseUp (button, { 10, 9 });
        // Moving to (600, 400), inside the 700 x 520 stage but away from the button, ends any
        // hover before the next look.
        WindowTest::mouseMove (stage, { 600, 400 });
    }
}

void scrollBars (Sheet& sheet, Stage& stage)
{
    sheet.heading ("HorScrollClass: 300 px at positions 0, 5 and 11; 60 px (narrower than its thumb)");

    // Pairs of width and position; the 60 px bar is narrower than its thumb.
    for (const auto& [width, position] : { std::pair { 300, 0 }, { 300, 5 }, { 300, 11 }, { 60, 3 } })
    {
        std::unique_ptr<HorScrollClass> holder;
        auto& bar = put (stage, holder, std::make_unique<HorScrollClass>());
        bar.setSize (width, 14);
        bar.setPosition (position);
        sheet.cell (bar, juce::String (width) + " px, position " + juce::String (position));
    }
}

void windowStrips (Sheet& sheet, Stage& stage)
{
    sheet.heading ("WinMovCan: three zones at rest and each lit; close only at rest and lit");

    // A hoverX of -1 means no hover. One flag goes to both constructor arguments, so each strip is
    // three-zone or close-only, never mixed.
    struct Look { bool three; float hoverX; const char* caption; };
    const Look looks[] {
        { true, -1, "rest" }, { true, 8, "minimise" }, { true, 28, "full screen" }, { true, 45, "close" },
        { false, -1, "close only" }, { false, 8, "close only, lit" },
    };

    for (const auto& look : looks)
    {
        std::unique_ptr<WinMovCan> holder;
        auto& strip = put (stage, holder, std::make_unique<WinMovCan> (look.three, look.three));

        if (look.hoverX >= 0)
            WindowTest::mouseMove (strip, { look.hoverX, 7 });

        sheet.cell (strip, look.caption);
        WindowTest::mouseMove (stage, { 600, 400 });
    }
}

void displays (Sheet& sheet, Stage& stage)
{
    sheet.heading ("LCD_Comp (plain, long texts with A/B and arpeggiator) and RenameCnt over a display");

    std::unique_ptr<LCD_Comp> plain;
    put (stage, plain, std::make_unique<LCD_Comp>()).showProgram (0, 0, 2, "Basic Program", "Bass", "NOR", "");
    sheet.cell (*plain, "U1 P 1");

    std::unique_ptr<LCD_Comp> full;
    put (stage, full, std::make_unique<LCD_Comp>()).showProgram (7, 98, 20, "Glassy Stack Pad", "Atmosphere", "A | B", "(A)");
    sheet.cell (*full, "F4 P 99");

    std::unique_ptr<RenameCnt> rename;
    // Built at (0, 0); put then moves it to (40, 10) on the stage.
    put (stage, rename, std::make_unique<RenameCnt> (0, 0, "Glassy Stack Pad"), { 40, 10 });
    sheet.cell (*rename, "RenameCnt");
}

void grids (Sheet& sheet, Stage& stage)
{
    sheet.heading ("QmsGrid: a user bank scrolled by 3 with row 4 selected; one category; an empty category; a factory bank");

    MidiCntrState model;
    // Arguments are bank, slot, name, category, A/B mode and arpeggiator switch; slots 3 to 5 of
    // bank 0 hold three different programs.
    storeTestSlot (model, 0, 3, "Glassy Stack Pad", 20, 1, false);
    storeTestSlot (model, 0, 4, "Acid Arp Bass", 2, 2, true);
    storeTestSlot (model, 0, 5, "Warm Strings", 4, 0, false);
    storeTestSlot (model, 2, 10, "Warm Strings II", 4, 0, true);

    const auto makeGrid = [&] (std::unique_ptr<QmsGrid>& holder, int mode, int argument, int height) -> QmsGrid& {
        auto& grid = put (stage, holder, std::make_unique<QmsGrid> (&model));
        grid.setColumnWidths ({ 50, 140, 100, 0 });
        grid.setStandardLayout();
        grid.setStandardColours();
        grid.scrollBarWidth = 32;
        // Mode 0 fills the grid from a bank and mode 1 from a category, as the captions name them.
        grid.fillRows (mode, argument);
        grid.setSize (300, height);
        return grid;
    };

    std::unique_ptr<QmsGrid> bank, category, empty;
    auto& bankGrid = makeGrid (bank, 0, 0, 460);
    // After scrolling by 3, the stored slots are at the top; the click at y 56 selects the row the
    // heading calls row 4.
    bankGrid.setScrollPosition (3);
    WindowTest::click (bankGrid, { 100, 56 });
    sheet.cell (bankGrid, "bank U1", false);
    // Removes this grid before the next one, which lives in another holder, so two grids never sit
    // on the stage at once.
    bank.reset();

    sheet.cell (makeGrid (category, 1, 4, 230), "category 4", false);
    category.reset();
    int unused = 0;

    // Searches categories 25 down to 0 for one with no rows; each try replaces the previous grid
    // in empty. If none is empty, unused stays 0 and category 0 is shown.
    for (int c = 25; c >= 0 && unused == 0; --c)
        if (makeGrid (empty, 1, c, 230).rowCount == 0)
            unused = c;

    sheet.cell (makeGrid (empty, 1, unused, 230), "empty category", false);

    // Reuses the bank holder after its reset; this grid gets both scales.
    sheet.cell (makeGrid (bank, 0, 6, 184), "F3, 184 px high");
}
}

TEST (WidgetKitSheet, EveryWidgetInEachStyle)
{
    Stage stage;
    // Declared after the stage, so the window goes first and the stage outlives it.
    WindowTest::OnScreen window (stage);
    Sheet sheet;

    buttons (sheet, stage);
    labels (sheet, stage);
    stateButtons (sheet, stage);
    scrollBars (sheet, stage);
    windowStrips (sheet, stage);
    displays (sheet, stage);
    grids (sheet, stage);

    const auto file = WindowTest::saveImage (sheet.used(), "widget-kit-sheet");
    EXPECT_TRUE (file.existsAsFile());
}
