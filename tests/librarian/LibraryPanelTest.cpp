// The library page's workflows through the real librarian window: imports
// with the append-or-replace questions, saving, clearing, renaming, deleting,
// adding the program being edited, and applying a program by selecting it.

#include "LibraryRecords.h"
#include "LibraryTestSupport.h"
#include "LibrarianTestSupport.h"
#include "ParDes.h"
#include "RepaintRecorder.h"
#include "SettingsFiles.h"
#include "SimulatedProphet12.h"
#include "VarnixAudioProcessor.h"

using namespace LibrarianTestSupport;
using LibraryTestSupport::ScopedChooserAnswer;
using ScriptedAnswers::ScopedMenuAnswers;
using ScriptedAnswers::ScopedMessageBoxAnswers;

namespace
{
// SetUp opens the librarian window and points page at its library tab. Every helper below goes
// through page.
class LibraryPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        screen.open();
        page = &screen.libraryTab();
    }

    QmsFile& list() { return page->getList(); }
    TextInputCont& dialog() { return *page->getDialog(); }
    // Checks the pointer first, because a page that has not yet asked anything may have no dialog.
    bool dialogShown() { return page->getDialog() != nullptr && page->getDialog()->isVisible(); }

    // Clicks the page button with this id at the button centre, and lets the click be handled
    // before returning.
    void press (int id) { WindowTest::clickAndHandle (*page->getButton (id), buttonCentre()); }
    void answer (LibBut& button) { WindowTest::clickAndHandle (button, buttonCentre()); }

    // The scripted menu answer exists only while LOAD is pressed, so the menus it saw are copied
    // into loadMenus before it goes out of scope.
    void load (ScopedMenuAnswers::Answer item)
    {
        ScopedMenuAnswers menu { item };
        press (libButLoadLibrary);
        loadMenus.push_back (menu.menus);
    }

    // Writes a library file under the test's settings folder that holds the given records end to
    // end, and returns that file so a chooser answer can pick it.
    juce::File libraryFileWith (const juce::String& name, std::initializer_list<juce::MemoryBlock> records)
    {
        const auto file = screen.rig.settings.root().getChildFile (name);
        TempSettingsFolder::put (file, LibraryTestSupport::libraryFileOf (LibraryTestSupport::joined (records)));
        return file;
    }

    bool isVisible (int id) { return page->getButton (id)->isVisible(); }

    LibrarianOnScreen screen;
    LibClass* page = nullptr;
    // Holds one entry per load(), and each entry holds one item list per menu shown.
    // loadMenus[0][0] is therefore the first menu of the first load.
    std::vector<std::vector<std::vector<ScriptedAnswers::MenuItem>>> loadMenus;
};
}

TEST_F (LibraryPanel, LaysOutItsButtonsAndShowsOnlyThoseThatCanActNow)
{
    // The lower buttons are placed up from 528. RENAME is at 398, DELETE at 358, ADD CURRENT at
    // 318 and DONE at 488. All seven buttons share x = 880 and a 100 x 34 size.
    const std::pair<int, int> places[] { { libButLoadLibrary, 10 }, { libButSave, 50 }, { libButClearAll, 90 },
                                         { libButRename, 528 - 130 }, { libButDelete, 528 - 170 },
                                         { libButAddCurrent, 528 - 210 }, { libButOk, 528 - 40 } };

    for (auto [id, y] : places)
        EXPECT_EQ (page->getButton (id)->getBounds(), juce::Rectangle<int> (880, y, 100, 34)) << id;

    EXPECT_EQ (list().getBounds(), juce::Rectangle<int> (20, 10, 334, 510));
    EXPECT_EQ (page->getCategoryChooser().getBounds(), juce::Rectangle<int> (400, 140, 440, 380));

    // Empty: LOAD, ADD CURRENT and DONE only.
    for (auto id : { libButSave, libButClearAll, libButRename, libButDelete })
        EXPECT_FALSE (isVisible (id)) << id;

    // With records present, SAVE and CLEAR ALL appear. RENAME and DELETE still need a selected
    // row.
    LibraryTestSupport::fillLibrary (list(), 5);
    EXPECT_TRUE (isVisible (libButSave));
    EXPECT_TRUE (isVisible (libButClearAll));
    EXPECT_FALSE (isVisible (libButRename));

    WindowTest::click (list(), rowPoint (2));
    EXPECT_TRUE (isVisible (libButRename));
    EXPECT_TRUE (isVisible (libButDelete));
}

TEST_F (LibraryPanel, TheLoadMenuOffersFilesTheEightSynthBanksAndThePresetBank)
{
    // Answering with 0 only records the menu. The test then requires that no question follows.
    load (0);

    std::vector<juce::String> texts;

    // Separators carry id 0, so they are written as "--" to keep the expected list readable.
    for (const auto& item : loadMenus[0][0])
        texts.push_back (item.id == 0 ? juce::String ("--") : juce::String (item.id) + " " + item.text);

    EXPECT_EQ (texts, (std::vector<juce::String> {
        "200 From Library File", "300 From Program Bank File", "--",
        "100 User Bank 1", "101 User Bank 2", "102 User Bank 3", "103 User Bank 4", "--",
        "104 Factory Bank 1", "105 Factory Bank 2", "106 Factory Bank 3", "107 Factory Bank 4", "--",
        "777 Import from FX Preset Bank" }));
    EXPECT_FALSE (dialogShown());
}

TEST_F (LibraryPanel, ImportingIntoAnEmptyLibraryReplacesItWithoutAQuestionAndIntoAFullOneAsks)
{
    // An empty library is replaced without asking. Afterwards count label 26 reads "Size: 99".
    load ("Factory Bank 2");
    EXPECT_FALSE (dialogShown());
    EXPECT_EQ (list().getNumRecords(), 99);
    EXPECT_EQ (page->getCategoryChooser().getCountLabel (26)->getText(), "Size: 99");

    load ("Factory Bank 3");
    ASSERT_TRUE (dialogShown());
    EXPECT_EQ (dialog().getMessage(), "Append Programs?");
    EXPECT_EQ (dialog().getOkButton().getCaption(), "YES");
    // YES appends, so the count becomes 99 + 99 = 198.
    answer (dialog().getOkButton());
    EXPECT_FALSE (dialogShown());
    EXPECT_EQ (list().getNumRecords(), 198);

    // CANCEL only closes the question.
    load ("Factory Bank 4");
    answer (dialog().getCancelButton());
    EXPECT_FALSE (dialogShown());
    EXPECT_EQ (list().getNumRecords(), 198);
}

TEST_F (LibraryPanel, NoThenYesWithACancelledSaveStillReplacesTheLibrary)
{
    LibraryTestSupport::fillLibrary (list(), 5);
    load ("Factory Bank 1");
    // NO, meaning "do not append", is followed by a question about saving first.
    answer (dialog().getNoButton());
    ASSERT_TRUE (dialogShown());
    EXPECT_EQ (dialog().getMessage(), "Save the Current Library?");

    ScopedChooserAnswer cancel (std::nullopt);
    // The save chooser is cancelled, yet the import still replaces the library. The first record
    // must equal program 0 of synth bank 4, which is where "Factory Bank 1" leads.
    answer (dialog().getOkButton());
    ASSERT_EQ (cancel.requests.size(), 1u);
    EXPECT_TRUE (cancel.requests[0].forSaving);
    EXPECT_EQ (cancel.requests[0].initialLocation.getFileName(), "Untitled");
    EXPECT_EQ (list().getNumRecords(), 99);
    EXPECT_EQ (LibraryRecords::recordAt (list().libraryBlock, 0), screen.model().getSynthBankProgram (4, 0));
}

TEST_F (LibraryPanel, NoThenNoReplacesTheLibraryAndYesSavesItFirst)
{
    LibraryTestSupport::fillLibrary (list(), 5);
    const auto saved = screen.rig.settings.root().getChildFile ("Kept.p12l");

    load ("User Bank 1");
    answer (dialog().getNoButton());
    {
        ScopedChooserAnswer keep (saved);
        answer (dialog().getOkButton());
    }
    // A saved library of 5 records takes 26 + 5 * 1024 = 5146 bytes.
    EXPECT_EQ (saved.getSize(), 26 + 5 * 1024);
    EXPECT_EQ (list().getNumRecords(), 99);

    load ("User Bank 2");
    answer (dialog().getNoButton());
    // NO to both questions replaces the library without saving it. Its first record must then come
    // from synth bank 1, which is where "User Bank 2" leads.
    answer (dialog().getNoButton());
    EXPECT_EQ (list().getNumRecords(), 99);
    EXPECT_EQ (LibraryRecords::recordAt (list().libraryBlock, 0), screen.model().getSynthBankProgram (1, 0));
}

TEST_F (LibraryPanel, ASaveThatFailsIsToldAndTheLibraryTheUserMeantToKeepStays)
{
    LibraryTestSupport::fillLibrary (list(), 5);

    // A folder stands where the file would go: nothing can be written there.
    const auto blocked = screen.rig.settings.root().getChildFile ("Blocked.p12l");
    ASSERT_TRUE (blocked.createDirectory());
    ScopedChooserAnswer chooser (blocked);
    // Each failed save adds one message box here, so the count of boxes gives the number of
    // failures.
    ScopedMessageBoxAnswers boxes;

    press (libButSave);
    ASSERT_EQ (boxes.boxes.size(), 1u);
    EXPECT_EQ (boxes.boxes[0].title, "Library not saved");

    // Before an import that would replace the library, and before CLEAR ALL.
    load ("Factory Bank 1");
    answer (dialog().getNoButton());
    // The save before replacing fails, so the import does not go ahead: a second box appears and
    // the 5 records stay.
    answer (dialog().getOkButton());
    EXPECT_EQ (boxes.boxes.size(), 2u);
    EXPECT_EQ (list().getNumRecords(), 5);

    press (libButClearAll);
    EXPECT_EQ (dialog().getMessage(), "Save Current Library?");
    // The save before clearing fails the same way, so a third box appears and nothing is cleared.
    answer (dialog().getOkButton());
    EXPECT_EQ (boxes.boxes.size(), 3u);
    EXPECT_EQ (list().getNumRecords(), 5);

    // A save that works is not reported at all.
    const auto good = screen.rig.settings.root().getChildFile ("Good.p12l");
    ScopedChooserAnswer goodChooser (good);
    press (libButSave);
    EXPECT_EQ (boxes.boxes.size(), 3u);
    EXPECT_EQ (good.getSize(), 26 + 5 * 1024);
}

TEST_F (LibraryPanel, ImportsFollowTheDuplicateRule)
{
    // The preset bank: its 99 programs, two of them the same; nothing past them.
    {
        auto& model = screen.model();
        // The model lock is held while a bank's bytes change.
        const juce::ScopedLock sl (model.lock);
        // Slot 7 becomes a copy of slot 6, so the preset bank's 99 programs contain one duplicate.
        // The import stages 98, and none of them may be an all-zero record.
        model.programBank->setProgramBytes (7, model.programBank->getProgramBlock (6));
    }
    load (777);
    ASSERT_EQ (list().getNumRecords(), 98);

    for (int n = 0; n < 98; ++n)
        EXPECT_NE (LibraryRecords::recordAt (list().libraryBlock, n), juce::MemoryBlock (1024, true)) << n;

    // A synth bank of 99 identical programs stages one.
    {
        auto& model = screen.model();
        const juce::ScopedLock sl (model.lock);

        // Every slot of synth bank 2 becomes a copy of slot 0. Appending that bank to the 98
        // records adds one, giving 99.
        for (int slot = 1; slot < 99; ++slot)
            model.synthBanks[2]->setProgramBytes (slot, model.synthBanks[2]->getProgramBlock (0));
    }
    load ("User Bank 3");
    answer (dialog().getOkButton());
    EXPECT_EQ (list().getNumRecords(), 99);

    // A library file holding one program three times stages it once; appended, the library holds it twice.
    const auto pad = LibraryTestSupport::makeRecord ("Pad", 23, 1);
    ScopedChooserAnswer chooser (libraryFileWith ("Three.p12l", { pad, pad, pad }));
    const auto padsBefore = list().getCategoryCount (23);
    load ("From Library File");
    // The three identical records in the file are staged as a single 1024-byte record.
    EXPECT_EQ (list().stagingBlock.getSize(), 1024u);
    answer (dialog().getOkButton());
    load ("From Library File");
    answer (dialog().getOkButton());
    // Appending the same file twice adds the pad both times, giving 99 + 2 = 101. Duplicates are
    // removed within one import but not against what the library already holds.
    EXPECT_EQ (list().getNumRecords(), 101);
    EXPECT_EQ (list().getCategoryCount (23), padsBefore + 2);
}

TEST_F (LibraryPanel, ALibraryFileWithoutAWholeRecordAsksNothingAndSaysWhy)
{
    LibraryTestSupport::fillLibrary (list(), 2);
    const auto file = screen.rig.settings.root().getChildFile ("Short.p12l");
    // 1036 bytes is the 13-byte head plus 1023 bytes, one byte short of the 1037 bytes a single
    // program would need.
    TempSettingsFolder::put (file, juce::MemoryBlock (1036, true));
    ScopedChooserAnswer chooser (file);
    ScopedMessageBoxAnswers boxes;

    load ("From Library File");
    EXPECT_FALSE (dialogShown());
    EXPECT_EQ (list().getNumRecords(), 2);
    // The message box arrives asynchronously, so the test pumps until it appears before checking
    // what it says.
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! boxes.boxes.empty(); }));
    ASSERT_EQ (boxes.boxes.size(), 1u);
    EXPECT_EQ (boxes.boxes[0].title, "Nothing imported");
    EXPECT_EQ (boxes.boxes[0].message, "Short.p12l holds no whole program: it is 1036 bytes long, and a library file "
                                       "holds a 13-byte head and programs of 1024 bytes each.");
}

// Every file the user picks that gives nothing says why, in a message.
TEST_F (LibraryPanel, ARefusedImportSaysWhy)
{
    const auto root = screen.rig.settings.root();
    const auto folder = root.getChildFile ("Folder.p12l");
    ASSERT_TRUE (folder.createDirectory());
    const auto noDumps = root.getChildFile ("Empty.syx");
    TempSettingsFolder::put (noDumps, juce::MemoryBlock (2000, true));

    // Each case has one file and one menu item, and the start of the message that must explain the
    // refusal. The cases are a folder, a file that does not exist, and 2000 zero bytes.
    const struct { juce::File file; const char* item; const char* reason; } cases[] {
        { folder, "From Library File", "Folder.p12l could not be read: it is a folder." },
        { root.getChildFile ("Gone.p12l"), "From Library File", "Gone.p12l could not be read: it is not there." },
        { noDumps, "From Program Bank File", "Empty.syx holds no program of the Prophet 12" },
    };

    for (const auto& c : cases)
    {
        // The chooser and box recorders are scoped to one iteration, so each case sees only its
        // own message. The library was never filled, so it must stay at 0 records.
        ScopedChooserAnswer chooser (c.file);
        ScopedMessageBoxAnswers boxes;
        load (c.item);
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! boxes.boxes.empty(); })) << c.reason;

        ASSERT_EQ (boxes.boxes.size(), 1u) << c.reason;
        EXPECT_TRUE (boxes.boxes[0].message.startsWith (c.reason)) << boxes.boxes[0].message;
        EXPECT_EQ (list().getNumRecords(), 0);
    }

    // A cancelled dialog is no refusal.
    ScopedChooserAnswer cancel (std::nullopt);
    ScopedMessageBoxAnswers boxes;
    load ("From Library File");
    WindowTest::pump (50);
    EXPECT_TRUE (boxes.boxes.empty());
}

// A library SAVE wrote loads back whole, whatever its size (above the 16 MiB of a SysEx file here).
TEST_F (LibraryPanel, ALargeLibraryFileLoadsBackWhole)
{
    // 17000 records of 1024 bytes make 17,408,000 bytes, more than the 16,777,216 bytes of 16 MiB.
    const int count = 17000;
    juce::MemoryBlock records ((size_t) count * 1024, true);

    for (int n = 0; n < count; ++n)
    {
        auto* record = static_cast<juce::uint8*> (records.getData()) + (size_t) n * 1024;
        // Writes n into the first two bytes in 7-bit parts, so every record differs and the
        // duplicate rule removes none of them. For example, n = 300 gives 44 and 2.
        record[0] = (juce::uint8) (n & 0x7f);
        record[1] = (juce::uint8) ((n >> 7) & 0x7f);
        record[ProgramLayout::categoryOffset] = (juce::uint8) (n % 26);
    }

    list().stageRecords (records, 0);
    list().commitStaged (false);
    const auto file = screen.rig.settings.root().getChildFile ("Large.p12l");
    {
        ScopedChooserAnswer chooser (file);
        press (libButSave);
    }
    // The file must exceed the SysEx read limit, or the test would not reach large files.
    ASSERT_GT (file.getSize(), (juce::int64) SettingsFiles::ReadLimit::sysexFile);

    list().clearLibrary();
    ScopedChooserAnswer chooser (file);
    ScopedMessageBoxAnswers boxes;
    load ("From Library File");
    WindowTest::pump (50);

    EXPECT_TRUE (boxes.boxes.empty());
    EXPECT_EQ (list().getNumRecords(), count);
    // The reloaded library must match the saved block byte for byte, in order.
    EXPECT_EQ (list().libraryBlock, records);
}

TEST_F (LibraryPanel, ImportingAPresetBankFileIntoAnEmptyLibraryGivesItsNinetyNinePrograms)
{
    // A ".fxb" of 99 different programs, loaded into the preset bank and imported from there.
    juce::MemoryBlock bankFile;
    {
        // A second processor builds the bank file, so the processor under test stays untouched
        // until the import.
        VarnixAudioProcessor other;
        {
            const juce::ScopedLock sl (other.model.lock);

            for (int slot = 0; slot < Bank_Program::numSlots; ++slot)
            {
                // Every slot gets makeProgram(2, slot). The check below rebuilds the same programs
                // to compare against the imported records.
                const auto program = SimulatedProphet12::makeProgram (2, slot);
                other.model.programBank->setProgramBytes (slot, juce::MemoryBlock (program.data(), program.size()));
            }
        }
        other.setCurrentProgram (0);   // the sound being edited is saved into its slot
        other.getStateInformation (bankFile);
    }

    const auto file = screen.rig.settings.root().getChildFile ("Bank.fxb");
    TempSettingsFolder::put (file, bankFile);
    {
        ScopedChooserAnswer chooser (file);
        ScopedMenuAnswers menu { "Load Preset Bank File" };
        // The file is loaded through the preset bank tab's own LOAD menu.
        WindowTest::clickAndHandle (*screen.presetBankTab().getButton (libButLoadPreset), buttonCentre());
    }

    // page is pointed at the library tab again before load() presses its LOAD button.
    page = &screen.libraryTab();
    load ("Import from FX Preset Bank");

    // The bank's 99 programs, and no all-zero record past them.
    ASSERT_EQ (list().getNumRecords(), Bank_Program::numSlots);

    for (int n = 0; n < Bank_Program::numSlots; ++n)
    {
        const auto program = SimulatedProphet12::makeProgram (2, n);
        EXPECT_EQ (LibraryRecords::recordAt (list().libraryBlock, n), juce::MemoryBlock (program.data(), program.size())) << n;
    }
}

TEST_F (LibraryPanel, APressOnARowMakesItTheProgramBeingEditedWithoutSendingAnything)
{
    LibraryTestSupport::fillLibrary (list(), 20);
    screen.rig.processor->setCurrentProgram (12);
    // Clears what was sent and the queued commands, so the checks below see only what the row
    // press caused.
    screen.rig.forgetSent();
    screen.rig.takeCommands();

    WindowTest::click (list(), rowPoint (3));
    const auto record = LibraryRecords::recordAt (list().libraryBlock, 3);
    EXPECT_EQ (screen.model().getEditBuffer(), record);
    EXPECT_EQ (screen.model().getProgramBankSlot (12), record);
    // Row 3 holds the fourth record, whose name is "Program 4". Slot 12, the current program,
    // takes the record and its name.
    EXPECT_EQ (screen.rig.processor->getProgramName (12), "Program 4");
    EXPECT_TRUE (screen.rig.takeCommands().contains (makeCommand (CommandFamily::EditBufferChanged)));
    // The press changes the edit buffer locally and queues EditBufferChanged, but sends nothing.
    EXPECT_TRUE (screen.rig.sent().empty());

    // A double-click applies the row and closes the window.
    WindowTest::doubleClick (list(), rowPoint (5));
    EXPECT_EQ (screen.model().getEditBuffer(), LibraryRecords::recordAt (list().libraryBlock, 5));
    // The double-click applies row 5 and then closes the librarian window.
    EXPECT_FALSE (screen.window->isVisible());
}

TEST_F (LibraryPanel, ChoosingACategoryFiltersTheListAndHidesSaveWhenItHasNoRecords)
{
    LibraryTestSupport::fillLibrary (list(), 20);   // categories 0..19
    auto& chooser = page->getCategoryChooser();
    // Twenty records give categories 0 to 19 one program each. Label 4 reads "1", and category 22,
    // which holds no program, shows an empty label.
    EXPECT_EQ (chooser.getCountLabel (4)->getText(), "1");
    EXPECT_EQ (chooser.getCountLabel (22)->getText(), "");

    WindowTest::click (*chooser.getButton (22), { 50.0f, 9.0f });
    // The chosen category reaches the list asynchronously, so the test pumps until the mode
    // changes.
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return list().getListMode() == QmsFile::filterCategoryRecords; }));
    EXPECT_EQ (page->getCategoryLabelText(), ParDes::categoryName (22));
    EXPECT_EQ (list().getNumRows(), 0);
    // A filter that shows no rows hides SAVE and CLEAR ALL, even though the library still holds 20
    // records.
    EXPECT_FALSE (isVisible (libButSave));
    EXPECT_FALSE (isVisible (libButClearAll));

    // Button 26 returns to the whole library and clears the category label.
    WindowTest::click (*chooser.getButton (26), { 50.0f, 9.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return list().getListMode() == QmsFile::allRecords; }));
    EXPECT_EQ (page->getCategoryLabelText(), "");
    EXPECT_EQ (list().getNumRows(), 20);
    EXPECT_TRUE (isVisible (libButSave));

    // A press on the page itself shows the category last chosen.
    WindowTest::click (*page, { 600.0f, 80.0f });
    EXPECT_EQ (list().getListMode(), QmsFile::filterCategoryRecords);
    EXPECT_EQ (list().filterCategory, 22);
}

// After a rename the list shows the program where it now is: its new
// category, with it selected, whether the list showed every program or its
// old category; it is not applied again (the sound being edited stays).
TEST_F (LibraryPanel, RenameSetsNameAndCategoryAndShowsTheProgramInItsCategorySelected)
{
    // The same rename runs twice, from the full list and from the category 2 filter. fillLibrary
    // refills the list at the start of each pass.
    for (const bool fromItsCategory : { false, true })
    {
        SCOPED_TRACE (fromItsCategory ? "the list showed its old category" : "the list showed every program");
        LibraryTestSupport::fillLibrary (list(), 40);   // categories 0..25, then 0..13

        if (fromItsCategory)
        {
            // The choice arrives as a change message.
            WindowTest::click (*page->getCategoryChooser().getButton (2), { 50.0f, 9.0f });
            ASSERT_TRUE (WindowTest::pumpUntil ([&] { return list().getListMode() == QmsFile::filterCategoryRecords
                                                             && list().filterCategory == 2; }));
        }

        ASSERT_EQ (list().getListMode(), fromItsCategory ? QmsFile::filterCategoryRecords : QmsFile::allRecords);
        // Record 2 is "Program 3", in category 2. It is row 2 of the full list and row 0 of the
        // category 2 filter.
        const auto row = fromItsCategory ? 0 : 2;   // "Program 3", category 2, either way
        WindowTest::click (list(), rowPoint (row));
        ASSERT_EQ (list().getSelectedRecord(), 2);
        press (libButRename);

        // The editor holds the name without the blanks that pad it: typing goes on at its end.
        ASSERT_TRUE (dialogShown());
        // The name in the message is padded to 16 characters: "Program 3" followed by 7 blanks.
        EXPECT_EQ (dialog().getMessage(), "Rename Program 3       :");
        EXPECT_EQ (dialog().getText(), "Program 3");
        EXPECT_EQ (dialog().getCategory(), 2);

        {
            ScopedMenuAnswers menu { 6 };   // category 5
            WindowTest::click (dialog(), dialog().getCategoryBox().getCentre().toFloat());
        }
        // setText is called with false, so the name is set in the editor directly rather than
        // typed.
        dialog().getEditor().setText ("Glass Bells", false);
        const auto editBuffer = screen.model().getEditBuffer();
        answer (dialog().getOkButton());

        EXPECT_EQ (LibraryRecords::getRecordName (list().libraryBlock, 2), "Glass Bells     ");
        EXPECT_EQ (LibraryRecords::getRecordCategory (list().libraryBlock, 2), 5);

        EXPECT_EQ (list().getListMode(), QmsFile::filterCategoryRecords);
        EXPECT_EQ (list().filterCategory, 5);
        EXPECT_EQ (page->getCategoryLabelText(), ParDes::categoryName (5));
        // With 40 records in category n % 26, category 5 already held records 5 and 31. The
        // renamed record makes 3, shown as the first row because it comes first.
        EXPECT_EQ (list().getNumRows(), 3);   // "Program 6", "Program 32" and the renamed one
        EXPECT_EQ (list().getSelectedRecord(), 2);
        EXPECT_EQ (list().getSelectedRow(), 0);
        EXPECT_EQ (page->getCategoryChooser().getCountLabel (5)->getText(), "3");
        // Category 2 keeps only record 28, so its label reads "1".
        EXPECT_EQ (page->getCategoryChooser().getCountLabel (2)->getText(), "1");

        for (auto id : { libButRename, libButDelete, libButSave, libButClearAll })
            EXPECT_TRUE (isVisible (id)) << id;

        // The edit buffer is captured before OK and must be unchanged afterwards.
        EXPECT_EQ (screen.model().getEditBuffer(), editBuffer) << "the program is not applied again";

        // RENAME goes on with the program as it is now.
        press (libButRename);
        EXPECT_EQ (dialog().getMessage(), "Rename Glass Bells     :");
        answer (dialog().getCancelButton());
    }
}

TEST_F (LibraryPanel, DeleteAsksWithTheNameAndRemovesOnOk)
{
    LibraryTestSupport::fillLibrary (list(), 4);
    WindowTest::click (list(), rowPoint (1));
    // Row 1 holds "Program 2", which appears padded to 16 in the question.
    press (libButDelete);

    EXPECT_EQ (dialog().getMessage(), "Delete Program 2        ?");
    answer (dialog().getCancelButton());
    EXPECT_EQ (list().getNumRecords(), 4);

    press (libButDelete);
    answer (dialog().getOkButton());
    EXPECT_EQ (list().getNumRecords(), 3);
    // After the delete, record 1 is the old record 2, "Program 3".
    EXPECT_EQ (LibraryRecords::getRecordName (list().libraryBlock, 1).trimEnd(), "Program 3");
}

TEST_F (LibraryPanel, AddCurrentOfAProgramAlreadyThereSaysSoAndAddsNothing)
{
    LibraryTestSupport::fillLibrary (list(), 4);
    // The click makes the edit buffer equal record 2, so ADD CURRENT finds it already in the
    // library.
    WindowTest::click (list(), rowPoint (2));   // the edit buffer is now that record

    press (libButAddCurrent);
    ASSERT_TRUE (dialogShown());
    EXPECT_EQ (dialog().getMessage(), "Program 3 Program already exists in the library.");
    EXPECT_FALSE (dialog().getOkButton().isVisible());
    EXPECT_FALSE (dialog().getCancelButton().isVisible());
    EXPECT_EQ (dialog().getNoButton().getCaption(), "OK");
    // The message shows only NO, captioned OK and centred: (1000 - 340) / 2 + 120 = 450.
    EXPECT_EQ (dialog().getNoButton().getX(), (1000 - 340) / 2 + 120);

    answer (dialog().getNoButton());
    EXPECT_FALSE (dialogShown());
    EXPECT_EQ (list().getNumRecords(), 4);
}

TEST_F (LibraryPanel, AddCurrentWithAnEmptyNameAddsUntitledAndTheEditBufferFollows)
{
    LibraryTestSupport::fillLibrary (list(), 2);
    screen.rig.forgetSent();

    press (libButAddCurrent);
    EXPECT_EQ (dialog().getMessage(), "Program name:");
    EXPECT_EQ (dialog().getText(), screen.model().programBank->getCurrentProgramName().trimEnd());
    // The emptied name is saved as "Untitled", padded to 16 characters.
    dialog().getEditor().setText ({}, false);
    {
        // Menu id 10 picks category 9.
        ScopedMenuAnswers menu { 10 };   // category 9
        WindowTest::click (dialog(), dialog().getCategoryBox().getCentre().toFloat());
    }
    answer (dialog().getOkButton());

    ASSERT_EQ (list().getNumRecords(), 3);
    EXPECT_EQ (LibraryRecords::getRecordName (list().libraryBlock, 2), "Untitled        ");
    EXPECT_EQ (LibraryRecords::getRecordCategory (list().libraryBlock, 2), 9);
    // The added record goes at the end, row 2, and is selected.
    EXPECT_EQ (list().getSelectedRow(), 2);
    EXPECT_EQ (screen.model().programBank->getCurrentProgramName(), "Untitled        ");
    EXPECT_EQ (screen.model().programBank->getCurrentCategory(), 9);
    // The edit buffer takes the new name and category without sending anything.
    EXPECT_TRUE (screen.rig.sent().empty());
}

TEST_F (LibraryPanel, ScrollingALibraryOf10000RepaintsOnlyTheList)
{
    LibraryTestSupport::fillLibrary (list(), 10000);
    WindowTest::click (list(), rowPoint (3));
    // Installed after the selecting click, so the recorder sees only the wheel steps and the
    // second click.
    auto& recorder = RepaintRecorder::install (*page);

    for (int step = 0; step < 5; ++step)
        WindowTest::mouseWheel (list(), rowPoint (5), -1.0f);

    WindowTest::click (list(), rowPoint (6));
    // Five wheel steps put row 5 on top. Every recorded repaint area must lie inside the list's
    // bounds.
    EXPECT_EQ (list().getFirstShownRow(), 5);
    ASSERT_FALSE (recorder.areas.isEmpty());

    for (const auto& area : recorder.areas)
        EXPECT_TRUE (list().getBounds().contains (area)) << area.toString();
}

TEST_F (LibraryPanel, Snapshots)
{
    LibraryTestSupport::fillLibrary (list(), 60);
    // Row 20 goes on top, and row 23 is selected before the first snapshot. The second snapshot
    // shows the rename question over the page.
    list().scrollTo (20);
    WindowTest::click (list(), rowPoint (3));
    WindowTest::saveSnapshot (*page, "librarian-library-panel");

    press (libButRename);
    WindowTest::saveSnapshot (*page, "librarian-library-rename");
}

// A question shown takes the keyboard: Return answers as its default button
// (YES or OK; a message's lone OK) and Escape as its cancel (CANCEL; a
// message's lone OK), as a click on that button does.
TEST_F (LibraryPanel, ReturnAndEscapeAnswerEachQuestionAsItsButtonsDo)
{
    // Records each answer's button together with the context and kind that the dialog reports, so
    // a key can be checked against the button it stands for.
    struct Answers : public textmsgListener
    {
        void textMsgOk (int context, int kind) override     { said.push_back ({ "ok", context, kind }); }
        void textMsgNo (int context, int kind) override     { said.push_back ({ "no", context, kind }); }
        void textMsgCancel (int context, int kind) override { said.push_back ({ "cancel", context, kind }); }

        struct Answer
        {
            std::string button;
            int context, kind;
            bool operator== (const Answer& o) const { return button == o.button && context == o.context && kind == o.kind; }
        };

        std::vector<Answer> said;
    };

    const auto askAppend = [this] { load ("User Bank 2"); };
    // Answering NO to "Append Programs?" brings up the save question.
    const auto askSaveBeforeReplacing = [this] { load ("User Bank 2"); answer (dialog().getNoButton()); };
    const auto askSaveBeforeClearing = [this] { press (libButClearAll); };
    const auto askDelete = [this] { WindowTest::click (list(), rowPoint (0)); press (libButDelete); };
    const auto sayAlreadyThere = [this] { WindowTest::click (list(), rowPoint (0)); press (libButAddCurrent); };

    const struct
    {
        const char* question;
        std::function<void()> ask;
        int context, kind;
        const char* onReturn;
        const char* onEscape;
    } cases[] {
        { "Append Programs?", askAppend, textMsgImport, textMsgAskAppend, "ok", "cancel" },
        { "Save the Current Library?", askSaveBeforeReplacing, textMsgImport, textMsgAskSave, "ok", "cancel" },
        { "Save Current Library?", askSaveBeforeClearing, textMsgClear, textMsgAskSave, "ok", "cancel" },
        { "Delete Program 1        ?", askDelete, textMsgDelete, textMsgPlain, "ok", "cancel" },
        { "Program 1 Program already exists in the library.", sayAlreadyThere, textMsgInformation, textMsgPlain, "no", "no" },
    };

    // Every save chooser is cancelled, so answering OK to a save question opens no real file
    // dialog.
    ScopedChooserAnswer cancelSaving (std::nullopt);
    Answers answers;

    for (const auto& c : cases)
    {
        for (const auto key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
        {
            SCOPED_TRACE (juce::String (c.question) + (key == juce::KeyPress::returnKey ? " Return" : " Escape"));
            // Every pass refills 3 records, so each question starts from the same library.
            LibraryTestSupport::fillLibrary (list(), 3);
            c.ask();
            ASSERT_TRUE (dialogShown());
            ASSERT_EQ (dialog().getMessage(), c.question);
            // The listener is added after the question appears. The pass then waits for the dialog
            // to hold the focus and clears anything recorded so far, so only the key's answer
            // remains.
            dialog().addListener (&answers);
            ASSERT_TRUE (WindowTest::pumpUntil ([&] { return dialog().hasKeyboardFocus (true); }));
            answers.said.clear();

            // keyPress must report the key as used. The answer recorded must match the button that
            // the case table gives for that key.
            EXPECT_TRUE (WindowTest::keyPress (dialog(), juce::KeyPress (key)));

            const auto* expected = key == juce::KeyPress::returnKey ? c.onReturn : c.onEscape;
            EXPECT_EQ (answers.said, (std::vector<Answers::Answer> { { expected, c.context, c.kind } }));

            // Whatever the answer led to (a further question, a library replaced) starts again with three records.
            if (dialogShown())
                answer (dialog().getCancelButton());

            // Closed, it keeps no keys: Space goes on to the host.
            EXPECT_FALSE (dialog().hasKeyboardFocus (true));
            // Space sent to the list must go unused once the question is closed.
            EXPECT_FALSE (WindowTest::keyPress (list(), juce::KeyPress (' ')));
        }
    }
}

// "Append Programs?" asked right after the library file's dialog closed
// answers Return and Escape: the file dialog, a window of its own, had the
// keys, and the librarian's window gets them back only once the question is
// shown (the window manager gives them back, and the framework hands them to
// what had them before the file dialog opened: here the list).
TEST_F (LibraryPanel, AQuestionAskedRightAfterAFileDialogAnswersReturnAndEscape)
{
    // The file holds two distinct records, so appending them to 3 gives 5.
    const auto file = libraryFileWith ("Two.p12l", { LibraryTestSupport::makeRecord ("Imported 1", 3, 901),
                                                     LibraryTestSupport::makeRecord ("Imported 2", 4, 902) });
    auto& window = *screen.window;

    const struct { int key; int records; } cases[] {
        { juce::KeyPress::returnKey, 5 },   // YES: appended (NO would replace)
        { juce::KeyPress::escapeKey, 3 },   // CANCEL: nothing changes
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key == juce::KeyPress::returnKey ? "Return" : "Escape");
        LibraryTestSupport::fillLibrary (list(), 3);
        // Each pass focuses the window again and clicks a row, so the list holds the focus before
        // the file dialog opens.
        ASSERT_TRUE (focusWindowAnew (window));
        ASSERT_TRUE (clickForFocus (list(), rowPoint (0)));   // as after choosing a program

        {
            // The file dialog answer is scoped to the load. It records that the dialog opened once
            // and that it had the focus.
            ScopedFileDialogAnswer fileDialog (file, window);
            load ("From Library File");
            ASSERT_EQ (fileDialog.opened, 1);
            ASSERT_TRUE (fileDialog.hadTheFocus);
        }

        ASSERT_TRUE (dialogShown());
        ASSERT_EQ (dialog().getMessage(), "Append Programs?");

        // The window gets the focus back, and the framework hands it to what
        // had it before the file dialog, as it does when the window system
        // reports the gain (that report may still be on its way).
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return window.getPeer()->isFocused(); }, 10000));
        window.getPeer()->handleFocusGain();

        EXPECT_TRUE (WindowTest::pumpUntil ([&] { return dialog().hasKeyboardFocus (true); }));
        EXPECT_TRUE (WindowTest::keyPress (dialog(), juce::KeyPress (c.key)));
        EXPECT_FALSE (dialogShown());
        // Return appends: 3 + 2 = 5. Escape cancels and leaves 3.
        EXPECT_EQ (list().getNumRecords(), c.records);

        if (dialogShown())
            answer (dialog().getCancelButton());
    }
}

//==============================================================================
// Every editor where a program name is typed in the librarian: RENAME and
// ADD CURRENT of the library, RENAME and SET CURRENT of the preset bank.
TEST_F (LibraryPanel, EveryNameEditorTakesSixteenCharactersThatAProgramNameCanHold)
{
    LibraryTestSupport::fillLibrary (list(), 3);
    WindowTest::click (list(), rowPoint (1));

    auto& bank = screen.presetBankTab();
    // Clicking the preset bank's row 2 selects a program there for its RENAME and SET CURRENT.
    // page is then pointed at the library tab again.
    WindowTest::click (bank.getList(), rowPoint (2));
    page = &screen.libraryTab();

    // Checks one editor with three inputs. Thirty typed characters keep the first 16. Three
    // characters at or above 0x7f are refused while 'x' is kept. A pasted text drops its two-byte
    // character and is cut to 16.
    const auto checkTyping = [] (juce::TextEditor& editor, const char* which)
    {
        ASSERT_TRUE (editor.isShowing()) << which;
        editor.setText ({}, false);
        editor.grabKeyboardFocus();

        for (auto c : juce::String ("Abcdefghijklmnopqrstuvwxyz0123"))
            WindowTest::keyPress (editor, juce::KeyPress ((int) c, juce::ModifierKeys(), c));

        EXPECT_EQ (editor.getText(), "Abcdefghijklmnop") << which;

        // Refused as they are typed: what a program name cannot hold.
        editor.setText ({}, false);

        for (juce::juce_wchar c : { (juce::juce_wchar) 0xe9, (juce::juce_wchar) 0x20ac, (juce::juce_wchar) 0x7f, (juce::juce_wchar) 'x' })
            WindowTest::keyPress (editor, juce::KeyPress ((int) c, juce::ModifierKeys(), c));

        EXPECT_EQ (editor.getText(), "x") << which;

        // A paste goes through the same door.
        editor.setText ({}, false);
        editor.insertTextAtCaret (juce::CharPointer_UTF8 ("Gl\xc3\xa4ss Bells with a long tail"));
        // Without the dropped character, the first 16 characters are "Glss Bells with ", ending in
        // a blank.
        EXPECT_EQ (editor.getText(), "Glss Bells with ") << which;
    };

    press (libButRename);
    checkTyping (dialog().getEditor(), "library RENAME");
    answer (dialog().getCancelButton());

    press (libButAddCurrent);
    ASSERT_EQ (dialog().getMessage(), "Program name:");
    checkTyping (dialog().getEditor(), "library ADD CURRENT");
    answer (dialog().getCancelButton());

    auto& presetBank = screen.presetBankTab();
    WindowTest::clickAndHandle (*presetBank.getButton (libButRename), buttonCentre());
    checkTyping (presetBank.getDialog()->getEditor(), "preset bank RENAME");
    WindowTest::clickAndHandle (presetBank.getDialog()->getCancelButton(), buttonCentre());

    WindowTest::clickAndHandle (*presetBank.getButton (libButSetCurrent), buttonCentre());
    checkTyping (presetBank.getSetCurrentDialog()->getEditor(), "SET CURRENT");
    WindowTest::clickAndHandle (presetBank.getSetCurrentDialog()->getCancelButton(), buttonCentre());
}

// A name shorter than 16 characters is padded with blanks in the program;
// RENAME gives the editor the name alone, so what is typed at its end follows it.
TEST_F (LibraryPanel, RenameEditsTheNameWithoutItsPaddingBlanks)
{
    LibraryTestSupport::fillLibrary (list(), 3);
    WindowTest::click (list(), rowPoint (1));
    press (libButRename);

    auto& editor = dialog().getEditor();
    editor.grabKeyboardFocus();
    editor.moveCaretToEnd();
    // The caret is at the end of "Program 2", so 'b' follows directly. The name is stored as
    // "Program 2b" followed by 6 blanks.
    WindowTest::keyPress (editor, juce::KeyPress ('b', juce::ModifierKeys(), 'b'));
    answer (dialog().getOkButton());

    EXPECT_EQ (LibraryRecords::getRecordName (list().libraryBlock, 1), "Program 2b      ");
}
