#pragma once

#include "QmsFileListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class Bank_Program;
class FileMan;

// The library: its store of program records (the library block, the records
// of the last import waiting to be appended or to replace it, the rows shown:
// every record or those of one category, the counts per category) and the
// scrolling list that shows them, one row per record with its number, name
// and category. A press selects a row and reports it; the list scrolls by
// wheel, by dragging the thumb, and by auto-repeat while the mouse is held
// above or below the thumb. A press takes the keyboard focus; keys go on to
// the parents (the librarian's note player). The library panel lays it out,
// sets its colours and metrics, and runs the user's workflows on the store.
// Message thread only.
class QmsFile : public juce::Component,
                public juce::Timer
{
public:
    enum QmsFileCode
    {
        rowSelected = 201,
        categoriesCounted = 202
    };

    static constexpr int countedValue = 100;       // the value reported with categoriesCounted
    static constexpr int numCounters = 30;
    static constexpr int repeatIntervalMs = 200;

    enum ListMode
    {
        allRecords = 0,
        filterCategoryRecords = 1
    };

    // What became of a save; only `failed` means the old file may not hold what the user expects.
    enum class SaveResult
    {
        saved,
        nothingToSave,   // the library is empty: nothing written, an existing file keeps its content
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
    void scrollTo (int position);

    int getNumRows() const noexcept { return (int) rowIndex.size(); }
    int getRecordOfRow (int row) const noexcept;   // -1 for no such row
    int getSelectedRow() const noexcept { return selectedRow; }
    int getSelectedRecord() const noexcept { return selectedRecord; }
    bool hasValidSelection() const noexcept;       // a row is selected and its record exists
    int getListMode() const noexcept { return listMode; }
    int getScrollPosition() const noexcept { return scrollPosition; }
    int getFirstShownRow() const noexcept { return firstShownRow; }
    int getVisibleRows() const noexcept;
    bool needsScrollBar() const noexcept { return getNumRows() > getVisibleRows(); }
    int getThumbY() const noexcept;                // where the thumb stands for the scroll position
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

    void commitStaged (bool append);
    void addRecord (const juce::String& name, const juce::MemoryBlock& program);
    void deleteSelected();
    void clearLibrary();

    void rebuildIndex (int mode);
    void countCategories();

    juce::MemoryBlock buildLibraryFile() const;
    SaveResult saveLibrary (const juce::File& file) const;
    SaveResult saveLibraryAs() const;      // dialog 104, proposed name "Untitled"

    // Replaces the library by the default library file's records, when that
    // file holds a whole record; then shows all records. True when loaded.
    bool loadDefaultLibrary();
    bool loadLibraryFile (const juce::File& file);

    //==============================================================================
    // Set by the owner (the library panel).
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

    // The category shown in filter mode; set before asking for rebuildIndex (filterCategoryRecords).
    int filterCategory = 0;

    // The library's records and the records of the last import. The panel
    // renames the selected record in place (LibraryRecords::setRecordName).
    juce::MemoryBlock libraryBlock;
    juce::MemoryBlock stagingBlock;

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

private:
    template <typename Call>
    void callListeners (Call&&);
    void notifyChanged (int code, int value);
    void notifyDoubleClicked();
    void repaintRow (int row);
    bool isInRowArea (int x) const noexcept { return x > 0 && x < rowsWidth - 30; }
    int lastScrollPosition() const noexcept;   // the scroll position that shows the last row at the bottom
    void stageSysexBankFile (FileMan& files);
    void appendToLibrary (const void* records, int numRecords);

    void paintRow (juce::Graphics&, int row, bool selected) const;
    void paintScrollBar (juce::Graphics&);

    juce::Array<QmsFileListener*> listeners;
    juce::CriticalSection listenerLock;

    int listMode = allRecords;
    std::array<int, numCounters> categoryCounters {};
    int scrollPosition = 0;
    int repeatDirection = 0;       // 0 towards later rows, 1 towards earlier ones
    int selectedRow = -1;
    std::vector<int> rowIndex;     // the record shown in each row, in record order
    int selectedRecord = -1;
    int firstShownRow = 0;
    bool rowPressActive = false;
    bool thumbDragActive = false;
    juce::Image thumbImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QmsFile)
};
