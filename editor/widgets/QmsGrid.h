#pragma once

#include "GridListener.h"
#include "WidgetListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class MidiCntrState;

// What a QmsGrid reports to its GridListeners (stored in `changeCode`).
enum GridChangeCode
{
    gridCategoryMenu = 88,   // right-click on the category column, as the button is let go
    gridSlotMenu = 90,       // right-click elsewhere on a row, as the button is let go
    gridRowSelected = 91     // a row was selected with either mouse button
};

// The scrolling list of program slots of the synth banks: one bank (mode 0)
// or every user-bank program of one category (mode 1). Each row shows slot
// text, name, category, A/B mode and arpeggiator tag, read from the model
// (under its lock) whenever it paints; the grid never writes to the model.
// A click selects a row, a right-click asks for a menu; both reach the
// GridListeners with `changeCode`, `selectedProgram` and `selectedBank` set.
// The row is selected as it is pressed; the menu is asked for once the press
// has ended (a menu run inside the press would leave the framework holding
// the button down when the window closed under it).
class QmsGrid : public juce::Component,
                public juce::ChangeListener
{
public:
    explicit QmsGrid (MidiCntrState* model);
    ~QmsGrid() override;

    // Takes the widths (the source array is left empty); resets selection and scrolling.
    void setColumnWidths (juce::Array<int>& widths);
    void setColumnWidths (juce::Array<int>&& widths);

    void setStandardLayout();    // 99 rows of 46 px, font 14, two counted columns
    void setStandardColours();

    // Mode 0: the 99 programs of bank `argument`; mode 1: the user banks'
    // programs of category `argument`. Other rows than those shown start at
    // the top with nothing selected; the same rows filled again keep their
    // first row shown (as far as the rows go) and their selected program.
    void fillRows (int mode, int argument);

    // Selects a row and shows it at the top where possible, the thumb with
    // it, so that the next wheel step or drag goes on from there; notifies
    // nothing.
    void setSelectedRow (int row);

    // Scrolls so that row `position` is the first shown, within 0..rows - visible rows.
    void setScrollPosition (int position);

    void addListener (GridListener* listener);

    int getSelectedRow() const noexcept { return selectedRow; }
    int getFirstRow() const noexcept { return firstRow; }
    int getScrollPosition() const noexcept { return scrollPosition; }
    int getVisibleRows() const noexcept;
    int getMode() const noexcept { return mode; }
    int getModeArgument() const noexcept { return modeArgument; }
    int getRowProgram (int row) const noexcept { return rowPrograms[row]; }   // 0 past the rows
    int getRowBank (int row) const noexcept { return rowBanks[row]; }         // 0 past the rows
    int getThumbY() const noexcept;

    // "U1 P 1" for bank 0, program 0; "F4 P 99" for bank 7, program 98.
    juce::String getSlotText (int row) const;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    int rowCount = 99;
    int columnCount = 0;
    int selectedProgram = 0;
    int selectedBank = 0;
    int changeCode = 0;
    int scrollBarWidth = 18;

    juce::Colour rowFillColour, selectedRowFillColour;
    juce::Colour spareColour1, spareColour2;   // kept for owners; never drawn
    juce::Colour slotTextColour, nameColour, categoryColour;
    juce::Colour selectedSlotTextColour, selectedNameColour, selectedCategoryColour;

    int rowHeight = 46;
    int fontHeight = 14;
    juce::Array<int> columnWidths;

private:
    struct RowTexts
    {
        juce::String name, category, abMode, arp;

        bool operator== (const RowTexts& other) const noexcept
        {
            return name == other.name && category == other.category && abMode == other.abMode && arp == other.arp;
        }
    };

    struct RowFonts
    {
        juce::Font selected, plain, category;
    };

    // One row's texts laid out relative to the row's top. Laying out text is
    // what painting costs most, so it is done again only when what the row
    // shows (its slot, texts or selection) or the font height changes.
    struct RowLayout
    {
        int bank = -1, program = -1, fontHeight = 0;
        bool selected = false;
        RowTexts texts;
        juce::GlyphArrangement slot, name, category, abMode, arp;
    };

    void notifyListeners();
    void resetScrolling();
    void scrollToFirstRow (int row);
    int limitFirstRow (int row) const noexcept;
    int columnAt (int x) const noexcept;
    void selectRowAt (int y);
    void readRowTexts (int count);
    void paintRowBackgrounds (juce::Graphics& g, int rowsAreaWidth, int visibleRows);
    const RowLayout& layRowOut (const RowFonts& fonts, int row, const RowTexts& texts);
    void paintRow (juce::Graphics& g, const RowFonts& fonts, int index, int row, const RowLayout& layout,
                   int rowsAreaWidth);
    void paintScrollBar (juce::Graphics& g, int visibleRows);

    MidiCntrState* model;
    WidgetListenerArray<GridListener> listeners;
    int selectedRow = -1;
    juce::Array<int> rowPrograms, rowBanks;
    int mode = 0, modeArgument = 0;
    int thumbHeight = 31;
    juce::Image rowBackground, thumbImage;
    juce::Image scaledRowBackground;   // the row art at the rows' pixel size and 25 %
    int firstRow = 0;
    float rowsPerPixel = 0.0f;
    int lastRequestedPosition = 0;
    int scrollPosition = 0;
    bool rowDragging = false, thumbDragging = false;
    int menuAskedFor = 0;   // the menu code of a right press on a row, reported on its release
    juce::Array<RowTexts> paintTexts;   // the shown rows' texts, copied under the model's lock
    std::vector<RowLayout> rowLayouts;  // by row, filled as rows are shown; emptied by a refill

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QmsGrid)
};
