#include "QmsFile.h"
#include "Bank_Program.h"
#include "LibraryRecords.h"
#include "ProgramData.h"

int QmsFile::getNumRecords() const noexcept
{
    return LibraryRecords::count (libraryBlock);
}

bool QmsFile::hasStagedRecords() const noexcept
{
    return LibraryRecords::count (stagingBlock) > 0;
}

void QmsFile::stageRecords (const juce::MemoryBlock& block, size_t start)
{
    // Staging the staged records again reads them before they are emptied.
    if (&block == &stagingBlock)
    {
        const auto staged = stagingBlock;
        stageRecords (staged, start);
        return;
    }

    // Compared before subtracting, so a start past the end never wraps round.
    if (start > block.getSize() || block.getSize() - start < LibraryRecords::recordSize)
        return;

    const auto numRecords = (int) ((block.getSize() - start) / LibraryRecords::recordSize);

    // Staged records are compared with each other only, never with the library.
    stagingBlock.reset();
    LibraryRecords::appendDistinct (stagingBlock, static_cast<const char*> (block.getData()) + start, numRecords);
}

void QmsFile::stageBank (const Bank_Program& bank, int count)
{
    if (count <= 0)
        return;

    stageRecords (ByteBlock::slice (bank.data, 0, (size_t) count * LibraryRecords::recordSize), 0);
}

void QmsFile::appendToLibrary (const void* records, int numRecords)
{
    // Whole records only, so record n always starts at n x 1024.
    libraryBlock.setSize ((size_t) getNumRecords() * LibraryRecords::recordSize);
    libraryBlock.append (records, (size_t) numRecords * LibraryRecords::recordSize);
}

void QmsFile::recordsReplaced()
{
    recordIndex.clear();
    indexedData = nullptr;
    indexedSize = 0;
    recordsAreBaseline = false;
}

void QmsFile::updateIndex() const
{
    if (indexedData == libraryBlock.getData() && indexedSize == libraryBlock.getSize())
        return;

    const auto total = getNumRecords();
    const auto* records = static_cast<const juce::uint8*> (libraryBlock.getData());
    recordIndex.clear();

    // With room, as the block has, so the additions to come never rehash it.
    recordIndex.reserve (LibraryBlock::withRoom ((size_t) total));

    // The hashes of the records as they came, while the block is still that.
    const auto& known = baseline.recordHashes;
    const bool useKnown = recordsAreBaseline && known.size() == (size_t) total;

    for (int n = 0; n < total; ++n)
        recordIndex.emplace (useKnown ? known[(size_t) n]
                                      : LibraryFile::recordHash (records + (size_t) n * LibraryRecords::recordSize), n);

    indexedData = libraryBlock.getData();
    indexedSize = libraryBlock.getSize();
}

bool QmsFile::containsRecord (const juce::MemoryBlock& program) const
{
    if (program.getSize() != LibraryRecords::recordSize)
        return false;

    updateIndex();

    const auto* records = static_cast<const juce::uint8*> (libraryBlock.getData());
    const auto [first, last] = recordIndex.equal_range (LibraryFile::recordHash (program.getData()));

    for (auto it = first; it != last; ++it)
        if (LibraryRecords::isValidRecord (libraryBlock, it->second)
             && LibraryRecords::sameRecord (records + (size_t) it->second * LibraryRecords::recordSize, program.getData()))
            return true;

    return false;
}

void QmsFile::commitStaged (bool append)
{
    const auto staged = LibraryRecords::count (stagingBlock);

    if (staged == 0)
        return;

    if (! append)
        libraryBlock.reset();

    // The index follows an append, as it follows an addition: it costs the
    // records imported, not the library.
    const bool indexCurrent = append && indexedData == libraryBlock.getData() && indexedSize == libraryBlock.getSize();
    const auto first = getNumRecords();

    // Appended as they are: an import may put a second copy of a program into the library.
    appendToLibrary (stagingBlock.getData(), staged);

    if (indexCurrent)
    {
        const auto* records = static_cast<const juce::uint8*> (libraryBlock.getData());

        for (int n = first; n < first + staged; ++n)
            recordIndex.emplace (LibraryFile::recordHash (records + (size_t) n * LibraryRecords::recordSize), n);

        indexedData = libraryBlock.getData();
        indexedSize = libraryBlock.getSize();
        recordsAreBaseline = false;
    }
    else
    {
        recordsReplaced();
    }

    rebuildIndex (allRecords);
}

void QmsFile::addRecord (const juce::String& name, const juce::MemoryBlock& program)
{
    const auto category = (int) ByteBlock::read (program, (size_t) ProgramLayout::categoryOffset);
    const bool shown = listMode != filterCategoryRecords || category == filterCategory;

    // The rows and counts follow the block from the last rebuild on, unless
    // the block was changed from outside the store since.
    const bool rowsCurrent = rowsData == libraryBlock.getData() && rowsSize == libraryBlock.getSize();

    if (program.getSize() == LibraryRecords::recordSize)
    {
        auto named = program;
        writeProgramName (named, (size_t) ProgramLayout::nameOffset, name);

        if (! containsRecord (named))
        {
            const auto record = getNumRecords();
            appendToLibrary (named.getData(), 1);

            // The index, the rows and the counts take the new record as it
            // is, as a rebuild would find them.
            recordIndex.emplace (LibraryFile::recordHash (named.getData()), record);
            recordsAreBaseline = false;
            indexedData = rowsData = libraryBlock.getData();
            indexedSize = rowsSize = libraryBlock.getSize();

            if (shown)
                rowIndex.push_back (record);

            if (category < numCounters)
                ++categoryCounters[(size_t) category];
        }
    }

    // Also when nothing was added: the last row is then the program the
    // library already held. The list shows its rows from the top, with no
    // selection, as after a rebuild, and the counts are told.
    if (rowsCurrent)
    {
        setRows (std::move (rowIndex));
        notifyChanged (categoriesCounted, countedValue);
    }
    else
    {
        rebuildIndex (listMode);
    }

    if (shown)
        selectRow (getNumRows() - 1);
}

void QmsFile::renameRecord (int record, const juce::String& name, int category)
{
    if (! LibraryRecords::isValidRecord (libraryBlock, record))
        return;

    LibraryRecords::setRecordName (libraryBlock, record, name);
    LibraryRecords::setRecordCategory (libraryBlock, record, category);
    recordsReplaced();
    rowsData = nullptr;   // the counts and a category's rows wait for the rebuild the caller makes
}

void QmsFile::deleteSelected()
{
    if (getNumRows() == 0 || ! LibraryRecords::isValidRecord (libraryBlock, selectedItem))
        return;

    LibraryRecords::removeRecord (libraryBlock, selectedItem);
    recordsReplaced();
    rebuildIndex (listMode);
}

void QmsFile::clearLibrary()
{
    libraryBlock.reset();
    recordsReplaced();
    rebuildIndex (allRecords);
}

void QmsFile::rebuildIndex (int mode)
{
    listMode = mode;
    rowsData = libraryBlock.getData();
    rowsSize = libraryBlock.getSize();

    const auto total = getNumRecords();
    std::vector<int> rows;
    rows.reserve (LibraryBlock::withRoom ((size_t) total));   // the additions to come never copy the rows

    for (int n = 0; n < total; ++n)
        if (mode != filterCategoryRecords || LibraryRecords::getRecordCategory (libraryBlock, n) == filterCategory)
            rows.push_back (n);

    setRows (std::move (rows));
    countCategories();
}

void QmsFile::countCategories()
{
    categoryCounters.fill (0);

    const auto* bytes = static_cast<const juce::uint8*> (libraryBlock.getData());

    for (int n = 0, total = getNumRecords(); n < total; ++n)
        if (const auto category = (int) bytes[(size_t) n * LibraryRecords::recordSize + ProgramLayout::categoryOffset];
            category < numCounters)
            ++categoryCounters[(size_t) category];

    notifyChanged (categoriesCounted, countedValue);
}
