#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The scrolling program list of both librarian pages (the library's QmsFile
// and the preset bank's Plugin_File): rows of number, program name and
// category; a press in the row area picks a row, the list scrolls by wheel,
// by dragging the thumb of its scroll bar, and by auto-repeat while the mouse
// is held above or below the thumb. What a row shows and what a press or a
// double-click reports is the derived list's. The list is opaque, draws only
// its visible rows, and repaints only the rows a selection touches. A press
// takes the keyboard focus; keys go on to the parents. Message thread only.
class ProgramRowList : public juce::Component,
                       public juce::Timer
{
public:
    static constexpr int repeatIntervalMs = 200;

    ~ProgramRowList() override;

    // Scrolls so that `position` is the first row, kept within 0 .. the last
    // position that still fills the list.
    void scrollTo (int position);

    int getNumRows() const noexcept { return (int) rowIndex.size(); }
    int getSelectedRow() const noexcept { return selectedRow; }
    int getScrollPosition() const noexcept { return scrollPosition; }
    int getFirstShownRow() const noexcept { return firstShownRow; }
    int getVisibleRows() const noexcept;
    bool needsScrollBar() const noexcept { return getNumRows() > getVisibleRows(); }
    int getThumbY() const noexcept;   // where the thumb stands for the scroll position

    //==============================================================================
    // Set by the owner (the panel).
    juce::Colour backgroundColour { 0xff373535 };
    int rowHeight = 34;
    int rowsWidth = 242;
    int thumbHeight = 43;
    int thumbWidth = 36;
    juce::Colour numberColour { 0xffaaaaaa }, nameColour { 0xffcccccc }, categoryColour { 0xffbbbbbb };
    juce::Colour selectedNumberColour { 0xffeeeeee }, selectedNameColour { 0xffffffff },
                 selectedCategoryColour { 0xffffffff };
    int numberFontHeight = 14;
    int nameFontHeight = 15;
    int categoryFontHeight = 12;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void timerCallback() override;

protected:
    ProgramRowList();

    // A press in the row area on `row` (a valid row; a press below the last row is on the last).
    virtual void rowPressed (int row, const juce::MouseEvent&) = 0;
    // A double-click in the row area; its press has been reported already.
    virtual void rowDoubleClicked() = 0;
    // What row shows for its item (the record or slot in rowIndex).
    virtual juce::String nameOfItem (int item) const = 0;
    virtual int categoryOfItem (int item) const = 0;

    // The row becomes the selected row and its item the selected item; the
    // rows it touches are repainted. Tells nobody; false for no such row.
    bool setSelectedRow (int row);

    // The row becomes the selected row, without telling anybody, and the
    // first shown row as far as the list allows; nothing for no such row or
    // the row already selected.
    void showRow (int row);

    // New rows: no selection, scrolled to the top, the whole list repainted.
    void setRows (std::vector<int> items);

    int getItemOfRow (int row) const noexcept;   // -1 for no such row

    std::vector<int> rowIndex;   // the item shown in each row
    int selectedRow = -1;
    int selectedItem = -1;

private:
    bool isInRowArea (int x) const noexcept { return x > 0 && x < rowsWidth - 30; }
    int lastScrollPosition() const noexcept;   // the scroll position that shows the last row at the bottom
    void repaintRow (int row);
    void paintRow (juce::Graphics&, int row, bool selected) const;
    void paintScrollBar (juce::Graphics&);

    int scrollPosition = 0;
    int firstShownRow = 0;
    int repeatDirection = 0;       // 0 towards later rows, 1 towards earlier ones
    bool rowPressActive = false;
    bool thumbDragActive = false;
    juce::Image thumbImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgramRowList)
};
