#include "QmsGrid.h"

#include "KitArtNames.h"
#include "MidiCntrState.h"
#include "WidgetArt.h"

#include <utility>

namespace
{
constexpr int categoryColumn = 2;   // a right-click there asks for the category menu
constexpr int userBanks = 4;
}

QmsGrid::QmsGrid (MidiCntrState* modelToShow)
    : model (modelToShow),
      rowBackground (WidgetArt::get (KitArt::lcdDisplay)),
      thumbImage (WidgetArt::get (KitArt::gridThumb))
{
    for (int program = 0; program < Bank_Program::numSlots; ++program)
    {
        rowPrograms.add (program);
        rowBanks.add (0);
    }

    // The grid uses no key: neither a press nor the framework's default
    // focus rules give it the keyboard, which stays with the host (or with
    // the dialog around it, whose Return and Escape go on working).
    setWantsKeyboardFocus (false);
}

QmsGrid::~QmsGrid() = default;

//==============================================================================
void QmsGrid::setColumnWidths (juce::Array<int>& widths)
{
    selectedRow = -1;
    resetScrolling();
    columnCount = widths.size();
    columnWidths.swapWith (widths);
    widths.clear();
}

void QmsGrid::setColumnWidths (juce::Array<int>&& widths)
{
    setColumnWidths (widths);
}

void QmsGrid::setStandardLayout()
{
    rowCount = Bank_Program::numSlots;
    rowHeight = 46;
    fontHeight = 14;
    columnCount = 2;
}

void QmsGrid::setStandardColours()
{
    rowFillColour = juce::Colour (0x00000000);
    selectedRowFillColour = juce::Colour (0x22038fbe);
    spareColour1 = juce::Colour (0x1127293a);
    spareColour2 = juce::Colour (0x1100000a);
    slotTextColour = nameColour = juce::Colour (0xffd6d6d6);
    categoryColour = juce::Colour (0xff35c5f4);
    selectedSlotTextColour = selectedNameColour = juce::Colour (0xffffffff);
    selectedCategoryColour = juce::Colour (0xff76d8f8);
}

void QmsGrid::fillRows (int newMode, int argument)
{
    // The same rows filled again (a bank received, a program stored) keep
    // what the user looks at: the first row shown and the selected program.
    const bool refill = newMode == mode && argument == modeArgument;
    const int keptFirstRow = firstRow;
    const int keptBank = selectedRow >= 0 ? rowBanks[selectedRow] : -1;
    const int keptProgram = selectedRow >= 0 ? rowPrograms[selectedRow] : -1;

    mode = newMode;
    modeArgument = argument;
    selectedRow = -1;
    resetScrolling();
    rowPrograms.clearQuick();
    rowBanks.clearQuick();
    rowLayouts.clear();   // other slots now: their laid-out texts go

    if (mode == 0 && MidiCntrState::isValidBank (argument))
    {
        for (int program = 0; program < Bank_Program::numSlots; ++program)
        {
            rowPrograms.add (program);
            rowBanks.add (argument);
        }
    }
    else if (mode == 1 && model != nullptr)
    {
        // The MIDI input thread may be storing a received program meanwhile.
        const juce::ScopedLock sl (model->lock);

        for (int bank = 0; bank < userBanks; ++bank)
        {
            for (int program = 0; program < Bank_Program::numSlots; ++program)
            {
                if (model->synthBanks[bank]->getProgramCategory (program) == argument)
                {
                    rowPrograms.add (program);
                    rowBanks.add (bank);
                }
            }
        }
    }

    rowCount = rowPrograms.size();

    if (refill)
    {
        scrollToFirstRow (keptFirstRow);

        for (int row = 0; row < rowCount && keptBank >= 0; ++row)
            if (rowBanks.getUnchecked (row) == keptBank && rowPrograms.getUnchecked (row) == keptProgram)
                selectedRow = row;
    }

    repaint();
}

// Other rows or new columns start at the top with the thumb: the last request
// is forgotten too, so the next request of any position is acted on.
void QmsGrid::resetScrolling()
{
    firstRow = 0;
    scrollPosition = 0;
    lastRequestedPosition = 0;
}

//==============================================================================
int QmsGrid::getVisibleRows() const noexcept
{
    return rowHeight > 0 ? getHeight() / rowHeight : 0;
}

int QmsGrid::limitFirstRow (int row) const noexcept
{
    row = juce::jmin (row, rowCount - 1);
    row = juce::jmin (row, rowCount - getVisibleRows());
    return juce::jmax (0, row);
}

void QmsGrid::setSelectedRow (int row)
{
    selectedRow = row;

    if (row >= 0)
        scrollToFirstRow (row);

    repaint();
}

// The rows, the thumb and the last request all stand at `row` (as far down
// as the rows go): a wheel step from here moves one row from what is shown.
void QmsGrid::scrollToFirstRow (int row)
{
    firstRow = limitFirstRow (row);
    scrollPosition = lastRequestedPosition = firstRow;
}

// A grid sized after a row was selected (an owner selects before it lays
// its panel out) keeps the rows it shows within what its height allows.
void QmsGrid::resized()
{
    const int lastFirstRow = limitFirstRow (rowCount);

    if (firstRow > lastFirstRow)
        firstRow = lastFirstRow;

    if (scrollPosition > lastFirstRow)
        scrollPosition = lastRequestedPosition = lastFirstRow;
}

void QmsGrid::setScrollPosition (int position)
{
    // Clamped before it is compared, so a request past either end neither
    // moves the thumb out of its track nor counts as a new request.
    position = juce::jlimit (0, juce::jmax (0, rowCount - getVisibleRows()), position);
    scrollPosition = position;

    if (position == lastRequestedPosition)
        return;

    lastRequestedPosition = position;
    firstRow = limitFirstRow (position);
    repaint();
}

//==============================================================================
void QmsGrid::addListener (GridListener* listener)
{
    listeners.add (listener);
}

void QmsGrid::notifyListeners()
{
    listeners.callLastFirst ([this] (GridListener& l) { l.gridChanged (this); });
}

int QmsGrid::columnAt (int x) const noexcept
{
    int left = 0;

    for (int column = 0; column < columnCount; ++column)
    {
        const int right = left + columnWidths[column];

        if (left < x && x < right)
            return column;

        left = right;
    }

    return columnCount;
}

void QmsGrid::selectRowAt (int y)
{
    if (rowCount <= 0 || rowHeight <= 0)
        return;

    // Below the last row the last row is selected.
    const int row = juce::jlimit (0, rowCount - 1, y / rowHeight + firstRow);
    selectedRow = row;
    selectedProgram = rowPrograms[row];
    selectedBank = rowBanks[row];
    changeCode = gridRowSelected;
    notifyListeners();
    repaint();
}

void QmsGrid::mouseDown (const juce::MouseEvent& event)
{
    rowDragging = thumbDragging = false;
    menuAskedFor = 0;

    const int x = event.x, y = event.y;
    const int rowsRight = getWidth() - scrollBarWidth;

    if (x > 0 && x < rowsRight)
    {
        rowDragging = true;
        selectRowAt (y);

        // A menu only for a row that holds a slot: nowhere else would its
        // bank and program fields be this press's.
        const bool onARow = rowHeight > 0 && y >= 0 && y / rowHeight + firstRow < rowCount;

        if (event.mods.isRightButtonDown() && onARow)
            menuAskedFor = columnAt (x) == categoryColumn ? gridCategoryMenu : gridSlotMenu;
    }

    if (x > rowsRight)
        thumbDragging = true;
}

void QmsGrid::mouseDrag (const juce::MouseEvent& event)
{
    if (thumbDragging)
    {
        const int travel = rowHeight * getVisibleRows() - thumbHeight;

        if (travel <= 0)
            return;

        rowsPerPixel = (float) (rowCount - getVisibleRows()) / (float) travel;
        int thumbTop = juce::jmax (0, event.y - thumbHeight);

        if (thumbTop > travel)
            thumbTop = travel + 1;

        setScrollPosition ((int) ((float) thumbTop * rowsPerPixel));
    }
    else if (rowDragging)
    {
        const int step = event.y > getHeight() ? 1 : (event.y < 0 ? -1 : 0);
        const int first = limitFirstRow (firstRow + step);

        if (first != firstRow)
        {
            firstRow = first;
            repaint();
        }
    }
}

void QmsGrid::mouseUp (const juce::MouseEvent&)
{
    // The press is over: the framework has let its button go.
    if (const int code = std::exchange (menuAskedFor, 0); code != 0)
    {
        changeCode = code;
        notifyListeners();
    }
}

void QmsGrid::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (event.y < 0)
        return;

    const int step = wheel.deltaY < 0.0f ? 1 : (wheel.deltaY > 0.0f ? -1 : 0);
    setScrollPosition (scrollPosition + step);
}
