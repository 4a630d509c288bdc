#pragma once

#include "LibraryBlock.h"
#include "LibraryFile.h"
#include "ProgramRowList.h"
#include "QmsFileListener.h"
#include "WidgetListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <unordered_map>

class Bank_Program;
class FileMan;

// The library: its store of program records (the library block, the records
// of the last import waiting to be appended or to replace it, the rows shown:
// every record or those of one category, the counts per category) and the
// scrolling list that shows them, one row per record with its number, name
// and category (ProgramRowList). A press selects a row and reports it. The
// library panel lays it out, sets its colours and metrics, and runs the
// user's workflows on the store. Message thread only.
class QmsFile : public ProgramRowList
{
public:
    enum QmsFileCode
    {
        rowSelected = 201,
        categoriesCounted = 202
    };

    static constexpr int countedValue = 100;       // the value reported with categoriesCounted
    static constexpr int numCounters = 30;

    enum ListMode
    {
        allRecords = 0,
        filterCategoryRecords = 1
    };

    // What became of a save; only `failed` means the old file may not hold what the user expects.
    enum class SaveResult
    {
        saved,
        cancelled,       // the save dialog was cancelled
        failed           // nothing replaced: the old file, if any, is whole
    };

    QmsFile();
    ~QmsFile() override;

    // Each listener once; called from the last registered to the first.
    void addListener (QmsFileListener* listener);
    void removeListener (QmsFileListener* listener);

    //==============================================================================
    // The list.
    void selectRow (int row);    // a valid row: selected, repainted, 201 reported
    void showRecord (int record);   // its row, when shown, selected without a report and scrolled to

    int getRecordOfRow (int row) const noexcept { return getItemOfRow (row); }   // -1 for no such row
    int getSelectedRecord() const noexcept { return selectedItem; }
    bool hasValidSelection() const noexcept;       // a row is selected and its record exists
    int getListMode() const noexcept { return listMode; }
    int getCategoryCount (int category) const noexcept;

    //==============================================================================
    // The store.
    int getNumRecords() const noexcept;
    bool hasStagedRecords() const noexcept;

    // Stages the whole records of `block` from `start` on, each program once.
    // Fewer than 1024 bytes there change nothing.
    void stageRecords (const juce::MemoryBlock& block, size_t start);
    void stageBank (const Bank_Program& bank, int count);
    void stageProgramBankFile();   // dialog 3; the staged records are emptied first
    bool stageLibraryFile();       // dialog 4; false when cancelled (the staged records are emptied)

    // Why the file the user chose for the last import gave no record ("" when
    // it gave some, or when the dialog was cancelled).
    const juce::String& getRefusal() const noexcept { return refusal; }

    void commitStaged (bool append);

    // Its cost does not grow with the library: the duplicate check looks the
    // program up by its hash, the record is written into the room the library
    // block keeps, and the rows and counts take the new record as it comes.
    void addRecord (const juce::String& name, const juce::MemoryBlock& program);
    bool containsRecord (const juce::MemoryBlock& program) const;   // all 1024 bytes equal

    void renameRecord (int record, const juce::String& name, int category);
    void deleteSelected();
    void clearLibrary();

    void rebuildIndex (int mode);
    void countCategories();

    juce::MemoryBlock buildLibraryFile() const;
    SaveResult saveLibrary (const juce::File& file) const;
    SaveResult saveLibraryAs();            // dialog 104, proposed name "Untitled"

    // Why the last save failed, in the words of a message to the user.
    const juce::String& getSaveFailure() const noexcept { return saveFailure; }

    // Replaces the library by the default library file's records, when that
    // file holds a whole record; then shows all records. True when loaded.
    // Files of any size the memory holds are read.
    bool loadDefaultLibrary();
    bool loadLibraryFile (const juce::File& file);

    // The library given whole (the records of the default file the model
    // keeps across the editor's openings), all shown; and what it was when
    // it came, to tell at the close what changed.
    void takeLibrary (juce::MemoryBlock records, LibraryFile::Baseline baseline);
    const LibraryFile::Baseline& getBaseline() const noexcept { return baseline; }

    //==============================================================================
    // The category shown in filter mode; set before asking for rebuildIndex (filterCategoryRecords).
    int filterCategory = 0;

    // The library's records and the records of the last import. The panel
    // renames the selected record in place (LibraryRecords::setRecordName).
    LibraryBlock libraryBlock;
    juce::MemoryBlock stagingBlock;

private:
    void rowPressed (int row, const juce::MouseEvent&) override;
    void rowDoubleClicked() override;
    juce::String nameOfItem (int record) const override;
    int categoryOfItem (int record) const override;

    template <typename Call>
    void callListeners (Call&&);
    void notifyChanged (int code, int value);
    void stageSysexBankFile (FileMan& files);
    void appendToLibrary (const void* records, int numRecords);
    void recordsReplaced();

    // The library's records by their hash, for the duplicate check. Built
    // when first needed; it follows additions and is dropped by every other
    // change (or when the block was changed from outside).
    void updateIndex() const;
    mutable std::unordered_multimap<juce::uint64, int> recordIndex;
    mutable const void* indexedData = nullptr;
    mutable size_t indexedSize = 0;
    bool recordsAreBaseline = false;   // the block is still what takeLibrary gave

    // The block as the rows and counts were last made for.
    const void* rowsData = nullptr;
    size_t rowsSize = 0;

    WidgetListenerArray<QmsFileListener> listeners;

    int listMode = allRecords;
    std::array<int, numCounters> categoryCounters {};
    LibraryFile::Baseline baseline;
    juce::String refusal;
    mutable juce::String saveFailure;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QmsFile)
};
