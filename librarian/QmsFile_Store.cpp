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
    libraryBlock.setSize ((size_t) getNumRecords() * LibraryRecords::recordSize, false);
    libraryBlock.append (records, (size_t) numRecords * LibraryRecords::recordSize);
}

void QmsFile::commitStaged (bool append)
{
    const auto staged = LibraryRecords::count (stagingBlock);

    if (staged == 0)
        return;

    if (! append)
        libraryBlock.reset();

    // Appended as they are: an import may put a second copy of a program into the library.
    appendToLibrary (stagingBlock.getData(), staged);
    rebuildIndex (allRecords);
}

void QmsFile::addRecord (const juce::String& name, const juce::MemoryBlock& program)
{
    if (program.getSize() == LibraryRecords::recordSize)
    {
        auto named = program;
        writeProgramName (named, (size_t) ProgramLayout::nameOffset, name);

        if (! LibraryRecords::blockContainsRecord (libraryBlock, named))
            appendToLibrary (named.getData(), 1);
    }

    // Also when nothing was added: the last row is then the program the library already held.
    rebuildIndex (listMode);

    if (listMode == allRecords || ByteBlock::read (program, (size_t) ProgramLayout::categoryOffset) == filterCategory)
        selectRow (getNumRows() - 1);
}

void QmsFile::deleteSelected()
{
    if (getNumRows() == 0 || ! LibraryRecords::isValidRecord (libraryBlock, selectedItem))
        return;

    LibraryRecords::removeRecord (libraryBlock, selectedItem);
    rebuildIndex (listMode);
}

void QmsFile::clearLibrary()
{
    libraryBlock.reset();
    rebuildIndex (allRecords);
}

void QmsFile::rebuildIndex (int mode)
{
    listMode = mode;

    const auto total = getNumRecords();
    std::vector<int> rows;
    rows.reserve ((size_t) total);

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
