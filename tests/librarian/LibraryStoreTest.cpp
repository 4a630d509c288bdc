// The library store: staging imports with the duplicate rule, committing,
// adding, deleting, the rows of a category, the counts and the record names.

#include "Bank_Program.h"
#include "LibraryRecords.h"
#include "LibraryTestSupport.h"
#include "SettingsFiles.h"
#include "TempSettingsFolder.h"

#include <algorithm>
#include <limits>

using namespace LibraryTestSupport;

namespace
{
// Three programs named Brass, Strings and Lead, of categories 3, 5 and 8. Seeds 1, 2 and 3 give
// each of them different parameter bytes, so the duplicate rule never merges two of them.
const auto brass = makeRecord ("Brass", 3, 1);
const auto strings = makeRecord ("Strings", 5, 2);
const auto lead = makeRecord ("Lead", 8, 3);

// Each test gets a fresh store with a RecordingListener attached in SetUp, so every notification
// the store sends during the test is recorded in order.
class LibraryStore : public ::testing::Test
{
protected:
    void SetUp() override { list.addListener (&listener); }

    // Stages from offset 0 and then commits with false, which replaces the library rather than
    // appending. The recorded events are cleared afterwards, so a test sees only the events its
    // own steps cause. Staging applies the duplicate rule, so repeated records given here end up
    // stored once.
    void libraryOf (const juce::MemoryBlock& records)
    {
        list.stageRecords (records, 0);
        list.commitStaged (false);
        listener.events.clear();
    }

    // The store under test. Its stagingBlock and libraryBlock are read and written directly by the
    // tests.
    QmsFile list;
    RecordingListener listener;
};

//==============================================================================
TEST_F (LibraryStore, ImportingAProgramHeldThreeTimesStagesItOnce)
{
    // The library file written here holds three copies of brass between the library head and tail
    // markers.
    const auto file = SettingsFiles::getSettingsFolder().getChildFile ("Three.p12l");
    TempSettingsFolder::put (file, libraryFileOf (joined ({ brass, brass, brass })));
    // The library already holds brass. The later append therefore shows that committing does not
    // check staged records against the library.
    libraryOf (brass);

    // While it lives, the chooser answers every dialog with this file and logs each request, so
    // the dialog's title can be checked.
    ScopedChooserAnswer chooser (file);
    ASSERT_TRUE (list.stageLibraryFile());
    EXPECT_EQ (chooser.requests.at (0).title, "Load Program 12 Library");
    // The three identical records in the file are staged as one.
    EXPECT_EQ (list.stagingBlock, brass);

    // Committing does not apply the rule: appending puts a second copy in.
    list.commitStaged (true);
    EXPECT_EQ (list.libraryBlock, joined ({ brass, brass }));
}

TEST_F (LibraryStore, StagingKeepsTheFirstOfIdenticalRecordsInOrder)
{
    // The block is five zero bytes, then six records, then eight trailing bytes. Staging from
    // offset 5 skips the zero bytes, and the trailing eight bytes are less than a record, so they
    // are not read.
    auto block = joined ({ juce::MemoryBlock (5, true), brass, strings, brass, lead, strings });
    block.append ("trailing", 8);

    list.stageRecords (block, 5);

    // Only the first brass and the first strings survive, in the order they first appear, with
    // lead between the two duplicates.
    EXPECT_EQ (list.stagingBlock, joined ({ brass, strings, lead }));
}

TEST_F (LibraryStore, RecordsDifferingInOneByteAreTwoPrograms)
{
    auto changed = brass;
    // Flips the lowest bit of the record's last byte. The two records keep the same name "Brass"
    // but still count as two, because the rule compares whole records.
    changed[1023] = (char) (changed[1023] ^ 1);

    list.stageRecords (joined ({ brass, changed }), 0);

    EXPECT_EQ (LibraryRecords::count (list.stagingBlock), 2);
}

TEST_F (LibraryStore, LessThanARecordToStageKeepsWhatWasStaged)
{
    list.stageRecords (joined ({ brass, strings }), 0);

    // The block is 2048 bytes long. Start 1025 leaves 1023 bytes, 2048 leaves none, and the later
    // starts lie past the end. The largest size_t would wrap around if a record length were added
    // to it. Each of these starts must leave the earlier staging untouched.
    const size_t starts[] = { 1024 + 1, 2048, 2049, 100000, std::numeric_limits<size_t>::max() };

    for (auto start : starts)
    {
        list.stageRecords (joined ({ brass, strings }), start);
        EXPECT_EQ (list.stagingBlock, joined ({ brass, strings })) << "start " << start;
    }
}

TEST_F (LibraryStore, StagingABankOfIdenticalProgramsStagesOne)
{
    // A user bank whose slots all hold the same program.
    Bank_Program bank ("User Bank 1");

    for (int slot = 0; slot < Bank_Program::numSlots; ++slot)
        bank.setProgramBytes (slot, lead);

    // Of the 99 identical records asked for, the duplicate rule keeps one.
    list.stageBank (bank, 99);
    EXPECT_EQ (list.stagingBlock, lead);

    // Nothing to stage keeps what was staged.
    list.stageBank (bank, 0);
    EXPECT_EQ (list.stagingBlock, lead);
}

TEST_F (LibraryStore, StagingPastTheBankEndAddsOneEmptyRecord)
{
    Bank_Program bank ("Program Bank");
    bank.setProgramBytes (0, brass);
    bank.setProgramBytes (1, strings);

    // Only two slots are filled, and 128 records are asked for. The result holds the two programs
    // and a single 1024-byte record of zeros, not one per slot or per record asked for.
    list.stageBank (bank, 128);

    EXPECT_EQ (list.stagingBlock, joined ({ brass, strings, juce::MemoryBlock (1024, true) }));
}

TEST_F (LibraryStore, StagingAProgramBankFileTakesItsDumps)
{
    const auto file = SettingsFiles::getSettingsFolder().getChildFile ("Bank.p12b");
    // Four ProgramDumps for slots 0 to 3 in one .p12b file, with brass sent twice.
    TempSettingsFolder::put (file, joined ({ programDumpOf (brass, 0), programDumpOf (strings, 1),
                                             programDumpOf (brass, 2), programDumpOf (lead, 3) }));

    {
        ScopedChooserAnswer chooser (file);
        list.stageProgramBankFile();
        EXPECT_EQ (chooser.requests.at (0).title, "Load Prophet 12 Program Bank");
        // The dumps are unpacked in file order, and the second brass is dropped.
        EXPECT_EQ (list.stagingBlock, joined ({ brass, strings, lead }));
    }

    // A file of 120 distinct dumps fills a bank's 99 slots: 99 records, no empty one.
    juce::MemoryBlock dumps, first99;

    // Each of the 120 programs has its own seed and name, so no two are duplicates. Only the first
    // 99 are kept in first99, the expected staging.
    for (int n = 0; n < 120; ++n)
    {
        const auto program = makeRecord ("Dump " + juce::String (n + 1), n % ProgramLayout::numCategories, n);
        const auto dump = programDumpOf (program, n);
        dumps.append (dump.getData(), dump.getSize());

        if (n < 99)
            first99.append (program.getData(), program.getSize());
    }

    TempSettingsFolder::put (file, dumps);
    {
        ScopedChooserAnswer chooser (file);
        list.stageProgramBankFile();
        // 99 records of 1024 bytes, 101376 bytes in all. The 21 dumps past the bank's slots add
        // nothing.
        EXPECT_EQ (list.stagingBlock.getSize(), 99u * 1024u);
        EXPECT_EQ (list.stagingBlock, first99);
    }

    // The staged records are emptied before the dialog, whatever the answer.
    ScopedChooserAnswer cancel (std::nullopt);
    list.stageProgramBankFile();
    EXPECT_TRUE (list.stagingBlock.isEmpty());
}

// The library dialog is given a file of program dumps with no library head or tail. It still
// stages the unpacked programs.
TEST_F (LibraryStore, TheLibraryDialogReadsAProgramBankFileAsABank)
{
    const auto file = SettingsFiles::getSettingsFolder().getChildFile ("Bank.p12b");
    TempSettingsFolder::put (file, joined ({ programDumpOf (brass, 0), programDumpOf (lead, 1) }));

    ScopedChooserAnswer chooser (file);
    ASSERT_TRUE (list.stageLibraryFile());
    EXPECT_EQ (list.stagingBlock, joined ({ brass, lead }));
}

// Staging held brass before the dialog. A cancelled chooser makes stageLibraryFile return false
// and leaves staging empty.
TEST_F (LibraryStore, ACancelledLibraryImportEmptiesTheStagedRecords)
{
    list.stageRecords (brass, 0);

    ScopedChooserAnswer chooser (std::nullopt);
    EXPECT_FALSE (list.stageLibraryFile());
    EXPECT_TRUE (list.stagingBlock.isEmpty());
}

//==============================================================================
TEST_F (LibraryStore, CommittingReplacesOrAppendsAndShowsAllRecords)
{
    // Of the two records, filter category 5 shows only strings, so the list starts in category
    // mode with one row.
    libraryOf (joined ({ brass, strings }));
    list.filterCategory = 5;
    list.rebuildIndex (QmsFile::filterCategoryRecords);

    list.stageRecords (lead, 0);
    // Appending adds lead after the existing records and switches the list to all records, so all
    // 3 rows show.
    list.commitStaged (true);
    EXPECT_EQ (list.libraryBlock, joined ({ brass, strings, lead }));
    EXPECT_EQ (list.getListMode(), QmsFile::allRecords);
    EXPECT_EQ (list.getNumRows(), 3);

    // Replacing drops brass and strings, so only lead is left.
    list.commitStaged (false);
    EXPECT_EQ (list.libraryBlock, lead);
    EXPECT_EQ (list.stagingBlock, lead);   // kept until the next import
}

TEST_F (LibraryStore, CommittingNothingChangesNothing)
{
    libraryOf (brass);
    // Empties the staging, so the commit below has nothing to apply.
    list.stagingBlock.reset();

    list.commitStaged (false);

    EXPECT_EQ (list.libraryBlock, brass);
    // An empty commit leaves the library as it was and sends no notification.
    EXPECT_TRUE (listener.events.empty());
}

//==============================================================================
struct NameCase
{
    // The name handed to addRecord, as UTF-8 text.
    const char* given;
    // The 16 characters getRecordName returns for the stored record.
    const char* stored;
};

class LibraryRecordNames : public ::testing::TestWithParam<NameCase> {};

TEST_P (LibraryRecordNames, AreCutPaddedAndKeptToTheirCharacters)
{
    QmsFile list;
    // brass is made with the name "Brass". The name passed here is the one that is stored.
    list.addRecord (juce::String (juce::CharPointer_UTF8 (GetParam().given)), brass);

    EXPECT_EQ (LibraryRecords::getRecordName (list.libraryBlock, 0), GetParam().stored);
}

// Short names are padded with spaces to 16 characters, and long names are cut at 16. The accented
// character comes back as one space: "Caf", a space, a space, "Strings" and four padding spaces
// add up to 16. An empty name becomes 16 spaces.
INSTANTIATE_TEST_SUITE_P (Names, LibraryRecordNames, ::testing::Values (
    NameCase { "Warm Pad", "Warm Pad        " },
    NameCase { "A name longer than sixteen", "A name longer th" },
    NameCase { "Caf\xc3\xa9 Strings", "Caf  Strings    " },
    NameCase { "", "                " }));

TEST (LibraryRecords, ANameOfZeroBytesReadsAsLetterA)
{
    auto record = brass;
    // Sets every name byte of the record to zero.
    std::fill_n (static_cast<char*> (record.getData()) + ProgramLayout::nameOffset, ProgramLayout::nameLength, 0);

    // Each zero name byte reads as the letter A. Index 1 lies past the single record in the block,
    // so it gives an empty name.
    EXPECT_EQ (LibraryRecords::getRecordName (record, 0), "AAAAAAAAAAAAAAAA");
    EXPECT_EQ (LibraryRecords::getRecordName (record, 1), "");
}

TEST_F (LibraryStore, AddingAppendsAndSelectsTheNewLastRow)
{
    libraryOf (joined ({ brass, strings }));

    // The new program goes in as record 2, becomes the selected row, and the listener is told once
    // with code 201 and record 2.
    list.addRecord ("Lead", lead);

    EXPECT_EQ (list.libraryBlock, joined ({ brass, strings, lead }));
    EXPECT_EQ (list.getSelectedRow(), 2);
    EXPECT_EQ (listener.eventsWithCode (201), (std::vector<std::pair<int, int>> { { 201, 2 } }));
}

TEST_F (LibraryStore, AddingAProgramTheLibraryHoldsAddsNothingButSelectsTheLastRow)
{
    libraryOf (joined ({ brass, strings }));

    // brass is already record 0. Nothing is added, but the last row, row 1, is selected and
    // reported.
    list.addRecord ("Brass", brass);

    EXPECT_EQ (list.libraryBlock, joined ({ brass, strings }));
    EXPECT_EQ (list.getSelectedRow(), 1);
    EXPECT_EQ (listener.eventsWithCode (201), (std::vector<std::pair<int, int>> { { 201, 1 } }));
}

TEST_F (LibraryStore, AddingInACategorySelectsOnlyAProgramOfThatCategory)
{
    libraryOf (joined ({ brass, strings }));
    // Filters category 3, so only brass (record 0) is a row. The events caused by the rebuild are
    // cleared so only those from adding are checked.
    list.filterCategory = 3;
    list.rebuildIndex (QmsFile::filterCategoryRecords);
    listener.events.clear();

    // Lead is added as record 2, but it is not of category 3, so nothing is selected and no 201
    // event is sent.
    list.addRecord ("Lead", lead);     // category 8
    EXPECT_EQ (list.getSelectedRow(), -1);
    EXPECT_TRUE (listener.eventsWithCode (201).empty());

    // Horns, of category 3, becomes record 3 and the second row. It is selected.
    list.addRecord ("Horns", makeRecord ("", 3, 7));
    EXPECT_EQ (list.getNumRows(), 2);
    EXPECT_EQ (list.getSelectedRecord(), 3);
}

// An addition takes the new record into the rows and counts as it comes (its
// cost does not grow with the library); they are what a rebuild makes.
TEST_F (LibraryStore, AddingKeepsTheRowsAndCountsARebuildWouldMake)
{
    // 60 distinct programs whose categories cycle 0 to 25.
    fillLibrary (list, 60);

    // Collects the record of each row followed by each category counter, so one comparison checks
    // both the rows and the counts against a rebuild.
    const auto rowsAndCounts = [this]
    {
        std::vector<int> all;

        for (int row = 0; row < list.getNumRows(); ++row)
            all.push_back (list.getRecordOfRow (row));

        for (int c = 0; c < QmsFile::numCounters; ++c)
            all.push_back (list.getCategoryCount (c));

        return all;
    };

    int seed = 100;

    // Runs once filtered on category 4 and once over all records.
    for (const int mode : { (int) QmsFile::filterCategoryRecords, (int) QmsFile::allRecords })
    {
        list.filterCategory = 4;
        list.rebuildIndex (mode);

        // Category 4 matches the filter and 9 does not. 27 is counted, as the category test shows,
        // though no category of the grid lists it. Category 4 comes twice so a second matching
        // addition follows the first.
        for (const int category : { 4, 9, 4, 27 })
        {
            // Each pass uses a new seed, so every program added is new. The second addRecord of
            // the same program adds nothing.
            const auto program = makeRecord ("New", category, seed++);
            list.addRecord ("New " + juce::String (seed), program);
            list.addRecord ("New " + juce::String (seed), program);   // a duplicate of the one just added

            const auto added = rowsAndCounts();
            // Adding leaves the scroll position at the top.
            EXPECT_EQ (list.getScrollPosition(), 0);
            list.rebuildIndex (mode);
            // The rows and counts taken right after adding must equal those the rebuild makes. The
            // message names the mode and category of a failing pass.
            EXPECT_EQ (added, rowsAndCounts()) << "mode " << mode << ", category " << category;
        }
    }

    // 60 records plus one new program in each of the 8 passes: 2 modes times 4 categories.
    EXPECT_EQ (list.getNumRecords(), 68);

    // The block replaced from outside the store: the rows follow it all the same.
    list.libraryBlock = joined ({ brass, strings });
    list.addRecord ("Lead", lead);
    // The last mode rebuilt in the loop lists all records. After the block is replaced, adding
    // lead gives 3 rows, with lead as record 2 and selected.
    EXPECT_EQ (list.getNumRows(), 3);
    EXPECT_EQ (list.getSelectedRecord(), 2);
    EXPECT_FALSE (list.containsRecord (recordOf (joined ({ makeRecord ("New", 4, 100) }), 0)));
}

TEST_F (LibraryStore, ARenamedRecordIsFoundUnderItsNewName)
{
    libraryOf (joined ({ brass, strings }));
    EXPECT_TRUE (list.containsRecord (strings));

    // Renames record 1 to "Violins" and gives it category 7. The violins record built below holds
    // the same bytes as the renamed record.
    list.renameRecord (1, "Violins", 7);
    auto violins = strings;
    LibraryRecords::setRecordName (violins, 0, "Violins");
    LibraryRecords::setRecordCategory (violins, 0, 7);

    // The lookup follows the renamed bytes. The old strings record is no longer found, and the new
    // one is.
    EXPECT_FALSE (list.containsRecord (strings));
    EXPECT_TRUE (list.containsRecord (violins));
    // The renamed program is already held, so adding it leaves two records.
    list.addRecord ("Violins", violins);
    EXPECT_EQ (list.getNumRecords(), 2);
}

TEST_F (LibraryStore, AProgramNotOf1024BytesIsNotAdded)
{
    // A block of 1000 bytes is not a whole record, so nothing is added.
    list.addRecord ("Short", juce::MemoryBlock (1000, true));
    EXPECT_EQ (list.getNumRecords(), 0);
}

TEST_F (LibraryStore, DeletingRemovesTheSelectedRecord)
{
    libraryOf (joined ({ brass, strings, lead }));

    // With no row selected, deleting removes nothing.
    list.deleteSelected();   // nothing selected
    EXPECT_EQ (list.getNumRecords(), 3);

    // Row 1 is strings. After deleting it, the selection is cleared.
    list.selectRow (1);
    list.deleteSelected();
    EXPECT_EQ (list.libraryBlock, joined ({ brass, lead }));
    EXPECT_EQ (list.getSelectedRow(), -1);

    // Clearing the library also leaves no rows.
    list.clearLibrary();
    EXPECT_EQ (list.getNumRecords(), 0);
    EXPECT_EQ (list.getNumRows(), 0);
}

//==============================================================================
TEST_F (LibraryStore, ACategoryShowsItsRecordsAndEveryRebuildCountsThem)
{
    // Categories 0, 3, 3, 27 and 40. Category 3 takes records 1 and 2, while 27 and 40 lie past
    // the categories of the grid.
    libraryOf (joined ({ makeRecord ("a", 0, 1), makeRecord ("b", 3, 2), makeRecord ("c", 3, 3),
                         makeRecord ("d", 27, 4), makeRecord ("e", 40, 5) }));
    // Selects record 0, whose category 0 is not part of the filter set below.
    list.selectRow (0);

    list.filterCategory = 3;
    list.rebuildIndex (QmsFile::filterCategoryRecords);

    EXPECT_EQ (list.getNumRows(), 2);
    EXPECT_EQ (list.getRecordOfRow (0), 1);
    EXPECT_EQ (list.getRecordOfRow (1), 2);
    // The selected record is not listed under category 3, so the rebuild leaves no row selected.
    EXPECT_EQ (list.getSelectedRow(), -1);

    EXPECT_EQ (list.getCategoryCount (0), 1);
    EXPECT_EQ (list.getCategoryCount (3), 2);
    EXPECT_EQ (list.getCategoryCount (27), 1);   // counted, though no category button shows it
    int counted = 0;
    for (int c = 0; c < QmsFile::numCounters; ++c)
        counted += list.getCategoryCount (c);
    // Of the five records, 0, 3, 3 and 27 fall within the counters, and 40 is counted by none of
    // them.
    EXPECT_EQ (counted, 4);                        // 40 is counted nowhere

    // The rebuild ends by sending code 202 with value 100.
    EXPECT_EQ (listener.events.back(), std::make_pair (202, 100));

    // A record of category 26 or more is never listed by a category of the grid.
    for (int category = 0; category < ProgramLayout::numCategories; ++category)
    {
        list.filterCategory = category;
        list.rebuildIndex (QmsFile::filterCategoryRecords);
        for (int row = 0; row < list.getNumRows(); ++row)
            EXPECT_LT (LibraryRecords::getRecordCategory (list.libraryBlock, list.getRecordOfRow (row)), 26);
    }
}

TEST (LibraryListeners, AreToldLastRegisteredFirstAndOnce)
{
    QmsFile list;
    std::vector<int> order;

    // A listener that logs its tag on each change, so the order of calls can be read from one
    // vector.
    struct Tagged : public QmsFileListener
    {
        Tagged (std::vector<int>& o, int t) : log (o), tag (t) {}
        void qmsFileChanged (int, int) override { log.push_back (tag); }
        void qmsFileDoubleClicked (int, int) override {}
        std::vector<int>& log;
        int tag;
    } first (order, 1), second (order, 2);

    // first is registered twice. The order 2, 1 expected below shows that the second registration
    // neither adds a second call nor moves first ahead of second.
    list.addListener (&first);
    list.addListener (&second);
    list.addListener (&first);

    // One count of the categories notifies each listener once.
    list.countCategories();

    EXPECT_EQ (order, (std::vector<int> { 2, 1 }));
}
}
