#include "QmsFile.h"
#include "LibraryRecords.h"
#include "WidgetArt.h"

QmsFile::QmsFile()
{
    setOpaque (true);
    setWantsKeyboardFocus (true);
    thumbImage = WidgetArt::get ("lib_list_thumb");
}

QmsFile::~QmsFile()
{
    stopTimer();
}

void QmsFile::addListener (QmsFileListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void QmsFile::removeListener (QmsFileListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

template <typename Call>
void QmsFile::callListeners (Call&& call)
{
    juce::Array<QmsFileListener*> toCall;
    {
        const juce::ScopedLock sl (listenerLock);
        toCall = listeners;
    }

    // Last registered first, without the lock: a listener may register another.
    for (int i = toCall.size(); --i >= 0;)
        call (*toCall.getUnchecked (i));
}

void QmsFile::notifyChanged (int code, int value)
{
    callListeners ([=] (QmsFileListener& l) { l.qmsFileChanged (code, value); });
}

void QmsFile::notifyDoubleClicked()
{
    callListeners ([] (QmsFileListener& l) { l.qmsFileDoubleClicked (0, 0); });
}

//==============================================================================
int QmsFile::getRecordOfRow (int row) const noexcept
{
    return row >= 0 && row < getNumRows() ? rowIndex[(size_t) row] : -1;
}

bool QmsFile::hasValidSelection() const noexcept
{
    return getNumRows() > 0 && selectedRow >= 0 && LibraryRecords::isValidRecord (libraryBlock, selectedRecord);
}

int QmsFile::getVisibleRows() const noexcept
{
    return rowHeight > 0 ? getHeight() / rowHeight : 0;
}

int QmsFile::lastScrollPosition() const noexcept
{
    return getNumRows() - getVisibleRows();
}

int QmsFile::getThumbY() const noexcept
{
    // scroll position / (rows per pixel), in whole numbers so that the last
    // position puts the thumb exactly at the end of the track.
    const auto track = getHeight() - thumbHeight;
    const auto hiddenRows = lastScrollPosition();

    if (track <= 0 || hiddenRows <= 0)
        return 0;

    return (int) ((juce::int64) scrollPosition * track / hiddenRows);
}

int QmsFile::getCategoryCount (int category) const noexcept
{
    return category >= 0 && category < numCounters ? categoryCounters[(size_t) category] : 0;
}

void QmsFile::selectRow (int row)
{
    if (row < 0 || row >= getNumRows())
        return;

    const auto previous = selectedRow;
    selectedRow = row;
    selectedRecord = rowIndex[(size_t) row];
    repaintRow (previous);
    repaintRow (row);
    notifyChanged (rowSelected, selectedRecord);
}

void QmsFile::repaintRow (int row)
{
    const auto shownAt = row - firstShownRow;

    if (row >= 0 && shownAt >= 0 && shownAt < getVisibleRows())
        repaint (0, shownAt * rowHeight, rowsWidth, rowHeight);
}

void QmsFile::scrollTo (int position)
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
void QmsFile::mouseDown (const juce::MouseEvent& e)
{
    rowPressActive = false;
    thumbDragActive = false;
    grabKeyboardFocus();

    const auto x = e.x, y = e.y;

    if (isInRowArea (x))
    {
        rowPressActive = true;

        // A press below the last row selects the last row.
        if (getNumRows() > 0)
            selectRow (juce::jlimit (0, getNumRows() - 1, y / rowHeight + firstShownRow));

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

void QmsFile::mouseDrag (const juce::MouseEvent& e)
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

void QmsFile::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
}

void QmsFile::timerCallback()
{
    scrollTo (scrollPosition + (repeatDirection == 0 ? 1 : -1));
}

void QmsFile::mouseDoubleClick (const juce::MouseEvent& e)
{
    // Only a row is double-clicked: two quick presses on the scroll bar just scroll.
    if (isInRowArea (e.x))
        notifyDoubleClicked();
}

void QmsFile::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! needsScrollBar())
        return;

    // One row per wheel event, whatever its size.
    scrollTo (scrollPosition + (wheel.deltaY < 0.0f ? 1 : wheel.deltaY > 0.0f ? -1 : 0));
}
