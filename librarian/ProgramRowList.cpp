#include "ProgramRowList.h"
#include "WidgetArt.h"

ProgramRowList::ProgramRowList()
{
    setOpaque (true);
    setWantsKeyboardFocus (true);
    thumbImage = WidgetArt::get ("lib_list_thumb");
}

ProgramRowList::~ProgramRowList()
{
    stopTimer();
}

int ProgramRowList::getItemOfRow (int row) const noexcept
{
    return row >= 0 && row < getNumRows() ? rowIndex[(size_t) row] : -1;
}

int ProgramRowList::getVisibleRows() const noexcept
{
    return rowHeight > 0 ? getHeight() / rowHeight : 0;
}

int ProgramRowList::lastScrollPosition() const noexcept
{
    return getNumRows() - getVisibleRows();
}

int ProgramRowList::getThumbY() const noexcept
{
    // scroll position / (rows per pixel), in whole numbers so that the last
    // position puts the thumb exactly at the end of the track.
    const auto track = getHeight() - thumbHeight;
    const auto hiddenRows = lastScrollPosition();

    if (track <= 0 || hiddenRows <= 0)
        return 0;

    return (int) ((juce::int64) scrollPosition * track / hiddenRows);
}

bool ProgramRowList::setSelectedRow (int row)
{
    if (row < 0 || row >= getNumRows())
        return false;

    const auto previous = selectedRow;
    selectedRow = row;
    selectedItem = rowIndex[(size_t) row];
    repaintRow (previous);
    repaintRow (row);
    return true;
}

void ProgramRowList::showRow (int row)
{
    if (row != selectedRow && setSelectedRow (row))
        scrollTo (row);
}

void ProgramRowList::setRows (std::vector<int> items)
{
    rowIndex = std::move (items);
    scrollPosition = 0;
    firstShownRow = 0;
    selectedRow = -1;
    selectedItem = -1;
    repaint();
}

void ProgramRowList::repaintRow (int row)
{
    const auto shownAt = row - firstShownRow;

    if (row >= 0 && shownAt >= 0 && shownAt < getVisibleRows())
        repaint (0, shownAt * rowHeight, rowsWidth, rowHeight);
}

void ProgramRowList::scrollTo (int position)
{
    // Kept within 0 .. the last position, so the thumb never leaves its track
    // and a request that changes nothing costs nothing.
    const auto target = juce::jmax (0, juce::jmin (position, lastScrollPosition()));
    const auto first = juce::jmax (0, juce::jmin (target, getNumRows() - 1));

    if (target == scrollPosition && first == firstShownRow)
        return;

    scrollPosition = target;
    firstShownRow = first;
    repaint();
}

//==============================================================================
void ProgramRowList::mouseDown (const juce::MouseEvent& e)
{
    rowPressActive = false;
    thumbDragActive = false;
    grabKeyboardFocus();

    const auto x = e.x, y = e.y;

    if (isInRowArea (x))
    {
        rowPressActive = true;

        // A press below the last row is on the last row.
        if (getNumRows() > 0)
            rowPressed (juce::jlimit (0, getNumRows() - 1, y / rowHeight + firstShownRow), e);

        return;
    }

    if (x <= rowsWidth - 30 || ! needsScrollBar())
        return;

    const auto thumbTop = getThumbY();

    if (y > thumbTop && y < thumbTop + thumbHeight)
    {
        thumbDragActive = true;
    }
    else if (y < thumbTop || y > thumbTop + thumbHeight)
    {
        repeatDirection = y < thumbTop ? 1 : 0;
        timerCallback();
        startTimer (repeatIntervalMs);
    }
}

void ProgramRowList::mouseDrag (const juce::MouseEvent& e)
{
    if (thumbDragActive)
    {
        const auto trackLength = (float) (rowHeight * getVisibleRows() - thumbHeight);

        if (trackLength <= 0.0f)
            return;

        const auto rowsPerPixel = (float) lastScrollPosition() / trackLength;
        auto p = juce::jmax (0, e.y + 20 - thumbHeight);

        if ((float) p > trackLength)
            p = (int) (trackLength + 1.0f);

        scrollTo ((int) ((float) p * rowsPerPixel));
        return;
    }

    // A row pressed and dragged past the list's top or bottom edge scrolls one row per move.
    if (rowPressActive && needsScrollBar())
    {
        if (e.y < 0)
            scrollTo (firstShownRow - 1);
        else if (e.y >= getHeight())
            scrollTo (firstShownRow + 1);
    }
}

void ProgramRowList::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
}

void ProgramRowList::timerCallback()
{
    scrollTo (scrollPosition + (repeatDirection == 0 ? 1 : -1));
}

void ProgramRowList::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Only a row is double-clicked: two quick presses on the scroll bar just scroll.
    if (isInRowArea (e.x))
        rowDoubleClicked();
}

void ProgramRowList::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! needsScrollBar())
        return;

    // One row per wheel event, whatever its size.
    scrollTo (scrollPosition + (wheel.deltaY < 0.0f ? 1 : wheel.deltaY > 0.0f ? -1 : 0));
}
