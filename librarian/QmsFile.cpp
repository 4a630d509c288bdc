/*
 * Turns presses and double-clicks on the rows into reports to every QmsFileListener, called from
 * the last registered to the first. It also reads each row's name and category from the library
 * block through LibraryRecords.
 */
#include "QmsFile.h"
#include "LibraryRecords.h"

#include <algorithm>

QmsFile::QmsFile() = default;
QmsFile::~QmsFile() = default;

void QmsFile::addListener (QmsFileListener* listener)
{
    listeners.add (listener);
}

void QmsFile::removeListener (QmsFileListener* listener)
{
    listeners.remove (listener);
}

template <typename Call>
void QmsFile::callListeners (Call&& call)
{
    listeners.callLastFirst (call);
}

void QmsFile::notifyChanged (int code, int value)
{
    callListeners ([=] (QmsFileListener& l) { l.qmsFileChanged (code, value); });
}

void QmsFile::rowDoubleClicked()
{
    callListeners ([] (QmsFileListener& l) { l.qmsFileDoubleClicked (0, 0); });
}

//==============================================================================
bool QmsFile::hasValidSelection() const noexcept
{
    // A selection counts only while rows exist and the selected record is still inside the block,
    // so a record removed since fails.
    return getNumRows() > 0 && selectedRow >= 0 && LibraryRecords::isValidRecord (libraryBlock, selectedItem);
}

int QmsFile::getCategoryCount (int category) const noexcept
{
    // Categories outside 0..29, such as -1 or 30, give 0 rather than reading outside the counters.
    return category >= 0 && category < numCounters ? categoryCounters[(size_t) category] : 0;
}

void QmsFile::selectRow (int row)
{
    // Reports only when setSelectedRow returns true; the value sent is the selected record, not
    // the row.
    if (setSelectedRow (row))
        notifyChanged (rowSelected, selectedItem);
}

void QmsFile::showRecord (int record)
{
    // Finds the first row that shows the record: if record 7 sits at rowIndex position 3, row 3 is
    // shown. A record filtered out of the rows has no row, and nothing happens.
    const auto row = std::find (rowIndex.begin(), rowIndex.end(), record);

    if (row != rowIndex.end())
        showRow ((int) (row - rowIndex.begin()));
}

void QmsFile::rowPressed (int row, const juce::MouseEvent&)
{
    // Reported on every press, also on the row already selected.
    selectRow (row);
}

juce::String QmsFile::nameOfItem (int record) const
{
    return LibraryRecords::getRecordName (libraryBlock, record);
}

int QmsFile::categoryOfItem (int record) const
{
    return LibraryRecords::getRecordCategory (libraryBlock, record);
}
