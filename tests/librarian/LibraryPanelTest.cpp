// The library page's workflows through the real librarian window: imports
// with the append-or-replace questions, saving, clearing, renaming, deleting,
// adding the program being edited, and applying a program by selecting it.

#include "LibraryRecords.h"
#include "LibraryTestSupport.h"
#include "LibrarianTestSupport.h"
#include "ParDes.h"
#include "RepaintRecorder.h"
#include "SettingsFiles.h"

using namespace LibrarianTestSupport;
using LibraryTestSupport::ScopedChooserAnswer;
using ScriptedAnswers::ScopedMenuAnswers;
using ScriptedAnswers::ScopedMessageBoxAnswers;

namespace
{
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
    bool dialogShown() { return page->getDialog() != nullptr && page->getDialog()->isVisible(); }

    void press (int id) { WindowTest::click (*page->getButton (id), buttonCentre()); }
    void answer (LibBut& button) { WindowTest::click (button, buttonCentre()); }

    void load (ScopedMenuAnswers::Answer item)
    {
        ScopedMenuAnswers menu { item };
        press (libButLoadLibrary);
        loadMenus.push_back (menu.menus);
    }

    juce::File libraryFileWith (const juce::String& name, std::initializer_list<juce::MemoryBlock> records)
    {
        const auto file = screen.rig.settings.root().getChildFile (name);
        TempSettingsFolder::put (file, LibraryTestSupport::libraryFileOf (LibraryTestSupport::joined (records)));
        return file;
    }

    bool isVisible (int id) { return page->getButton (id)->isVisible(); }

    LibrarianOnScreen screen;
    LibClass* page = nullptr;
    std::vector<std::vector<std::vector<ScriptedAnswers::MenuItem>>> loadMenus;
};
}

TEST_F (LibraryPanel, LaysOutItsButtonsAndShowsOnlyThoseThatCanActNow)
{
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
    load (0);

    std::vector<juce::String> texts;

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
    load ("Factory Bank 2");
    EXPECT_FALSE (dialogShown());
    EXPECT_EQ (list().getNumRecords(), 99);
    EXPECT_EQ (page->getCategoryChooser().getCountLabel (26)->getText(), "Size: 99");

    load ("Factory Bank 3");
    ASSERT_TRUE (dialogShown());
    EXPECT_EQ (dialog().getMessage(), "Append Programs?");
    EXPECT_EQ (dialog().getOkButton().getCaption(), "YES");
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
    answer (dialog().getNoButton());
    ASSERT_TRUE (dialogShown());
    EXPECT_EQ (dialog().getMessage(), "Save the Current Library?");

    ScopedChooserAnswer cancel (std::nullopt);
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
    EXPECT_EQ (saved.getSize(), 26 + 5 * 1024);
    EXPECT_EQ (list().getNumRecords(), 99);

    load ("User Bank 2");
    answer (dialog().getNoButton());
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
    ScopedMessageBoxAnswers boxes;

    press (libButSave);
    ASSERT_EQ (boxes.boxes.size(), 1u);
    EXPECT_EQ (boxes.boxes[0].title, "Library not saved");

    // Before an import that would replace the library, and before CLEAR ALL.
    load ("Factory Bank 1");
    answer (dialog().getNoButton());
    answer (dialog().getOkButton());
    EXPECT_EQ (boxes.boxes.size(), 2u);
    EXPECT_EQ (list().getNumRecords(), 5);

    press (libButClearAll);
    EXPECT_EQ (dialog().getMessage(), "Save Current Library?");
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
    // The preset bank: its 99 programs (two of them the same) and one all-zero record past them.
    {
        auto& model = screen.model();
        const juce::ScopedLock sl (model.lock);
        model.programBank->setProgramBytes (7, model.programBank->getProgramBlock (6));
    }
    load (777);
    EXPECT_EQ (list().getNumRecords(), 99);
    EXPECT_EQ (LibraryRecords::recordAt (list().libraryBlock, 98), juce::MemoryBlock (1024, true));

    // A synth bank of 99 identical programs stages one.
    {
        auto& model = screen.model();
        const juce::ScopedLock sl (model.lock);

        for (int slot = 1; slot < 99; ++slot)
            model.synthBanks[2]->setProgramBytes (slot, model.synthBanks[2]->getProgramBlock (0));
    }
    load ("User Bank 3");
    answer (dialog().getOkButton());
    EXPECT_EQ (list().getNumRecords(), 100);

    // A library file holding one program three times stages it once; appended, the library holds it twice.
    const auto pad = LibraryTestSupport::makeRecord ("Pad", 23, 1);
    ScopedChooserAnswer chooser (libraryFileWith ("Three.p12l", { pad, pad, pad }));
    const auto padsBefore = list().getCategoryCount (23);
    load ("From Library File");
    EXPECT_EQ (list().stagingBlock.getSize(), 1024u);
    answer (dialog().getOkButton());
    load ("From Library File");
    answer (dialog().getOkButton());
    EXPECT_EQ (list().getNumRecords(), 102);
    EXPECT_EQ (list().getCategoryCount (23), padsBefore + 2);
}

TEST_F (LibraryPanel, ALibraryFileWithoutAWholeRecordAsksNothing)
{
    LibraryTestSupport::fillLibrary (list(), 2);
    const auto file = screen.rig.settings.root().getChildFile ("Short.p12l");
    TempSettingsFolder::put (file, juce::MemoryBlock (1036, true));
    ScopedChooserAnswer chooser (file);

    load ("From Library File");
    EXPECT_FALSE (dialogShown());
    EXPECT_EQ (list().getNumRecords(), 2);
}

TEST_F (LibraryPanel, APressOnARowMakesItTheProgramBeingEditedWithoutSendingAnything)
{
    LibraryTestSupport::fillLibrary (list(), 20);
    screen.rig.processor->setCurrentProgram (12);
    screen.rig.forgetSent();
    screen.rig.takeCommands();

    WindowTest::click (list(), rowPoint (3));
    const auto record = LibraryRecords::recordAt (list().libraryBlock, 3);
    EXPECT_EQ (screen.model().getEditBuffer(), record);
    EXPECT_EQ (screen.model().getProgramBankSlot (12), record);
    EXPECT_EQ (screen.rig.processor->getProgramName (12), "Program 4");
    EXPECT_TRUE (screen.rig.takeCommands().contains (makeCommand (CommandFamily::EditBufferChanged)));
    EXPECT_TRUE (screen.rig.sent().empty());

    // A double-click applies the row and closes the window.
    WindowTest::doubleClick (list(), rowPoint (5));
    EXPECT_EQ (screen.model().getEditBuffer(), LibraryRecords::recordAt (list().libraryBlock, 5));
    EXPECT_FALSE (screen.window->isVisible());
}

TEST_F (LibraryPanel, ChoosingACategoryFiltersTheListAndHidesSaveWhenItHasNoRecords)
{
    LibraryTestSupport::fillLibrary (list(), 20);   // categories 0..19
    auto& chooser = page->getCategoryChooser();
    EXPECT_EQ (chooser.getCountLabel (4)->getText(), "1");
    EXPECT_EQ (chooser.getCountLabel (22)->getText(), "");

    WindowTest::click (*chooser.getButton (22), { 50.0f, 9.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return list().getListMode() == QmsFile::filterCategoryRecords; }));
    EXPECT_EQ (page->getCategoryLabelText(), ParDes::categoryName (22));
    EXPECT_EQ (list().getNumRows(), 0);
    EXPECT_FALSE (isVisible (libButSave));
    EXPECT_FALSE (isVisible (libButClearAll));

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

TEST_F (LibraryPanel, RenameSetsNameAndCategoryAndShowsTheFilterCategory)
{
    LibraryTestSupport::fillLibrary (list(), 4);
    WindowTest::click (list(), rowPoint (2));
    press (libButRename);

    ASSERT_TRUE (dialogShown());
    EXPECT_EQ (dialog().getMessage(), "Rename Program 3       :");
    EXPECT_EQ (dialog().getText(), "Program 3       ");
    EXPECT_EQ (dialog().getCategory(), 2);

    {
        ScopedMenuAnswers menu { 6 };   // category 5
        WindowTest::click (dialog(), dialog().getCategoryBox().getCentre().toFloat());
    }
    dialog().getEditor().setText ("Glass Bells", false);
    answer (dialog().getOkButton());

    EXPECT_EQ (LibraryRecords::getRecordName (list().libraryBlock, 2), "Glass Bells     ");
    EXPECT_EQ (LibraryRecords::getRecordCategory (list().libraryBlock, 2), 5);

    // The list now shows category 0 (none chosen yet), without a selection.
    EXPECT_EQ (list().getListMode(), QmsFile::filterCategoryRecords);
    EXPECT_EQ (list().filterCategory, 0);
    EXPECT_EQ (list().getSelectedRow(), -1);
    EXPECT_FALSE (isVisible (libButRename));
}

TEST_F (LibraryPanel, DeleteAsksWithTheNameAndRemovesOnOk)
{
    LibraryTestSupport::fillLibrary (list(), 4);
    WindowTest::click (list(), rowPoint (1));
    press (libButDelete);

    EXPECT_EQ (dialog().getMessage(), "Delete Program 2        ?");
    answer (dialog().getCancelButton());
    EXPECT_EQ (list().getNumRecords(), 4);

    press (libButDelete);
    answer (dialog().getOkButton());
    EXPECT_EQ (list().getNumRecords(), 3);
    EXPECT_EQ (LibraryRecords::getRecordName (list().libraryBlock, 1).trimEnd(), "Program 3");
}

TEST_F (LibraryPanel, AddCurrentOfAProgramAlreadyThereSaysSoAndAddsNothing)
{
    LibraryTestSupport::fillLibrary (list(), 4);
    WindowTest::click (list(), rowPoint (2));   // the edit buffer is now that record

    press (libButAddCurrent);
    ASSERT_TRUE (dialogShown());
    EXPECT_EQ (dialog().getMessage(), "Program 3 Program already exists in the library.");
    EXPECT_FALSE (dialog().getOkButton().isVisible());
    EXPECT_FALSE (dialog().getCancelButton().isVisible());
    EXPECT_EQ (dialog().getNoButton().getCaption(), "OK");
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
    dialog().getEditor().setText ({}, false);
    {
        ScopedMenuAnswers menu { 10 };   // category 9
        WindowTest::click (dialog(), dialog().getCategoryBox().getCentre().toFloat());
    }
    answer (dialog().getOkButton());

    ASSERT_EQ (list().getNumRecords(), 3);
    EXPECT_EQ (LibraryRecords::getRecordName (list().libraryBlock, 2), "Untitled        ");
    EXPECT_EQ (LibraryRecords::getRecordCategory (list().libraryBlock, 2), 9);
    EXPECT_EQ (list().getSelectedRow(), 2);
    EXPECT_EQ (screen.model().programBank->getCurrentProgramName(), "Untitled        ");
    EXPECT_EQ (screen.model().programBank->getCurrentCategory(), 9);
    EXPECT_TRUE (screen.rig.sent().empty());
}

TEST_F (LibraryPanel, ScrollingALibraryOf10000RepaintsOnlyTheList)
{
    LibraryTestSupport::fillLibrary (list(), 10000);
    WindowTest::click (list(), rowPoint (3));
    auto& recorder = RepaintRecorder::install (*page);

    for (int step = 0; step < 5; ++step)
        WindowTest::mouseWheel (list(), rowPoint (5), -1.0f);

    WindowTest::click (list(), rowPoint (6));
    EXPECT_EQ (list().getFirstShownRow(), 5);
    ASSERT_FALSE (recorder.areas.isEmpty());

    for (const auto& area : recorder.areas)
        EXPECT_TRUE (list().getBounds().contains (area)) << area.toString();
}

TEST_F (LibraryPanel, Snapshots)
{
    LibraryTestSupport::fillLibrary (list(), 60);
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

    ScopedChooserAnswer cancelSaving (std::nullopt);
    Answers answers;

    for (const auto& c : cases)
    {
        for (const auto key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
        {
            SCOPED_TRACE (juce::String (c.question) + (key == juce::KeyPress::returnKey ? " Return" : " Escape"));
            LibraryTestSupport::fillLibrary (list(), 3);
            c.ask();
            ASSERT_TRUE (dialogShown());
            ASSERT_EQ (dialog().getMessage(), c.question);
            dialog().addListener (&answers);
            ASSERT_TRUE (WindowTest::pumpUntil ([&] { return dialog().hasKeyboardFocus (true); }));
            answers.said.clear();

            EXPECT_TRUE (WindowTest::keyPress (dialog(), juce::KeyPress (key)));

            const auto* expected = key == juce::KeyPress::returnKey ? c.onReturn : c.onEscape;
            EXPECT_EQ (answers.said, (std::vector<Answers::Answer> { { expected, c.context, c.kind } }));

            // Whatever the answer led to (a further question, a library replaced) starts again with three records.
            if (dialogShown())
                answer (dialog().getCancelButton());
        }
    }
}
