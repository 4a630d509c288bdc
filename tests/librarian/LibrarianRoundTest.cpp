// The librarian as the plug-in's editor window opens it: once, from the menu
// button of the editor page, then only shown and hidden; its strip; closing
// the editor with it open. And a musician's whole round through it: a bank
// received from the synthesizer, three of its programs added to the library,
// one renamed, the library saved, cleared and loaded back, and one of its
// programs applied; the edit buffer, the program display and the host follow,
// and applying sends nothing to the synthesizer.

#include "../mainwindow/EditorRig.h"
#include "../mainwindow/BusySynthesizer.h"
#include "AppBar.h"
#include "AppSetBarBut.h"
#include "BankComp.h"
#include "Lib_Manager_Win.h"
#include "LibrarianTestSupport.h"
#include "LibraryRecords.h"
#include "LibraryTestSupport.h"
#include "MainMenus.h"
#include "ProgBar.h"
#include "QmsBut.h"
#include "SettingsFiles.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace LibrarianTestSupport;
using LibraryTestSupport::ScopedChooserAnswer;
using ScriptedAnswers::ScopedMenuAnswers;

namespace
{
juce::MemoryBlock blockOf (const LoopbackMidi::Bytes& bytes)
{
    return { bytes.data(), bytes.size() };
}

void click (juce::Component& c) { WindowTest::clickAndHandle (c, buttonCentre()); }
void clickCentre (juce::Component& c) { WindowTest::click (c, c.getLocalBounds().getCentre().toFloat()); }

struct LibrarianFromEditor : public ::testing::Test
{
    LibrarianFromEditor()
    {
        juce::Desktop::setMousePosition ({ 1919, 1079 });
        rig.open();
        rig.settleScreen();
    }

    // The editor page's three-bar menu button; returns once the window
    // manager has shown the window.
    Lib_Manager_Win& openLibrarian()
    {
        WindowTest::click (rig.page().getMenuButton(), { 18.0f, 18.0f });
        EXPECT_TRUE (WindowTest::pumpUntil ([this] { return window() != nullptr; }));
        waitUntilManaged (*window());
        return *window();
    }

    // Where the window is on the screen once shown: centred on the display.
    static void expectCentred (const Lib_Manager_Win& window, const char* opening)
    {
        const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        const auto bounds = window.getScreenBounds();
        EXPECT_EQ (bounds.getCentre().x, display.getCentreX()) << opening << " opening: centred on the display";
        EXPECT_LE (std::abs (bounds.getCentre().y - display.getCentreY()), 1) << opening << " opening";
        EXPECT_EQ (bounds.getWidth(), 1000) << opening << " opening";
    }

    Lib_Manager_Win* window() const { return rig.main().librarianWindow.get(); }
    Lib_Manager_Comp& content() const { return window()->getContent(); }

    LibClass& libraryTab()
    {
        if (content().getLibraryPanel() == nullptr || ! content().getLibraryPanel()->isVisible())
            click (content().getTabButton (1));

        return *content().getLibraryPanel();
    }

    Plugin_Bank& presetBankTab()
    {
        if (! content().getPresetBankPanel()->isVisible())
            click (content().getTabButton (0));

        return *content().getPresetBankPanel();
    }

    // The app bar's button that shows and hides the bank panel.
    QmsBut& banksButton() const
    {
        auto& bar = rig.page().getAppBar();

        for (int i = 0; i < bar.getNumActionButtons(); ++i)
            if (bar.getActionButton (i)->getCaption() == "BANKS")
                return *bar.getActionButton (i);

        ADD_FAILURE() << "no BANKS button";
        return *bar.getActionButton (0);
    }

    // The window manager places the librarian where it likes and may put it
    // over the editor's buttons; clicks there would then belong to it, as a
    // real pointer's would. A musician moves it aside first.
    void keepLibrarianClearOf (juce::Component& target)
    {
        auto& librarian = *window();

        if (! librarian.getScreenBounds().intersects (target.getScreenBounds()))
            return;

        // A click finds its component only where the window system shows no
        // other window: the move counts once the window manager has made it.
        const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea;
        const juce::Point<int> aside { area.getRight() - librarian.getWidth(), area.getBottom() - librarian.getHeight() };
        librarian.setTopLeftPosition (aside);
        ASSERT_TRUE (WindowTest::waitUntilWindowAt (librarian, aside));
        ASSERT_FALSE (librarian.getScreenBounds().intersects (target.getScreenBounds()));
    }

    // User bank 2 received from the synthesizer as a musician does it, with
    // the librarian open: the bank panel's MIDI menu, "Receive" > "User Bank
    // 2", its progress panel until the last program, then the editor page again.
    void receiveUserBank2()
    {
        auto& main = rig.main();
        keepLibrarianClearOf (banksButton());
        clickCentre (banksButton());
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return main.bankPanelShown && main.bankPanel != nullptr && main.bankPanel->isShowing(); }));

        // The synthesizer answers the first request once the panel has been looked at.
        rig.synth.setAnswersRequests (false);
        {
            ScopedMenuAnswers menu { MainMenus::transferReceiveBase + 1 };
            keepLibrarianClearOf (*main.bankPanel->midiButton);
            clickCentre (*main.bankPanel->midiButton);
            ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! menu.menus.empty(); }));
        }

        ASSERT_NE (main.progressPanel, nullptr);
        EXPECT_TRUE (main.progressPanel->isCurrentlyModal());
        EXPECT_TRUE (window()->isVisible()) << "the librarian stays open beside the progress panel";
        rig.settle();
        ASSERT_EQ (rig.synth.getProgramRequests(), (std::vector<std::pair<int, int>> { { 1, 0 } }));
        rig.synth.setAnswersRequests (true);
        rig.synth.sendRaw (SimulatedProphet12::makeProgramDump (0x2b, 1, 0, rig.synth.getProgram (1, 0)));
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return main.progressPanel == nullptr; }));
        EXPECT_EQ (rig.model().transferKind, TransferKind::idle);
        EXPECT_FALSE (rig.model().transferRunning);

        for (int slot = 0; slot < 99; ++slot)
            ASSERT_EQ (rig.model().getSynthBankProgram (1, slot), blockOf (rig.synth.getProgram (1, slot))) << slot;

        keepLibrarianClearOf (banksButton());
        clickCentre (banksButton());
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! main.bankPanelShown; }));
        rig.settleScreen();
    }

    EditorRig rig;
};
}

TEST_F (LibrarianFromEditor, OpensOnceInFrontAndEachOpeningOnlyShowsItAgain)
{
    auto& first = openLibrarian();
    expectCentred (first, "first");
    EXPECT_EQ (first.getContent().getBounds(), juce::Rectangle<int> (0, 0, 1000, 620));
    EXPECT_EQ (first.getWidth(), 1000);
    EXPECT_EQ (first.getHeight(), 620);
    EXPECT_TRUE (first.isAlwaysOnTop());
    EXPECT_EQ (content().getTabName(), "PRESET BANK");

    // The close strip hides it; the next opening shows the same window with the same tab.
    click (libraryTab().getDoneButton());
    EXPECT_FALSE (first.isVisible());
    auto& again = openLibrarian();
    EXPECT_EQ (&again, &first);
    EXPECT_TRUE (again.isVisible());
    expectCentred (again, "second");
    EXPECT_EQ (content().getTabName(), "LIBRARY");

    WindowTest::mouseDown (content().getCloseStrip(), { 9.0f, 10.0f });
    WindowTest::mouseUp (content().getCloseStrip(), { 9.0f, 10.0f });
    EXPECT_FALSE (first.isVisible());
}

TEST_F (LibrarianFromEditor, TheMainComponentMinimisesTogglesFullScreenAndHidesOnlyForTheLibrariansStrip)
{
    auto& window = openLibrarian();
    auto& strip = content().getCloseStrip();

    WinMovCan otherStrip (true, true);
    rig.main().winToolClicked (&otherStrip, winToolClose);
    EXPECT_TRUE (window.isVisible());

    rig.main().winToolClicked (&strip, winToolFullScreen);
    EXPECT_TRUE (window.isFullScreen());
    rig.main().winToolClicked (&strip, winToolFullScreen);
    EXPECT_FALSE (window.isFullScreen());

    rig.main().winToolClicked (&strip, winToolClose);
    EXPECT_FALSE (window.isVisible());
}

TEST_F (LibrarianFromEditor, ClosingTheEditorWithTheLibrarianOpenDeletesBothAndWritesTheLibrary)
{
    openLibrarian();
    LibraryTestSupport::fillLibrary (libraryTab().getList(), 4);
    const juce::Component::SafePointer<Lib_Manager_Comp> librarian (&content());

    {
        BusySynthesizer synthesizer (rig, 2, 7, 20);
        WindowTest::pump (40);
        rig.close();
        WindowTest::pump (20);
    }

    EXPECT_EQ (librarian.getComponent(), nullptr);
    rig.model().library.waitUntilWritten();   // written off the message thread
    EXPECT_EQ (SettingsFiles::getLibraryFile().getSize(), 26 + 4 * 1024);
    rig.settle();

    // The model goes on without either: codes posted now wait for the next editor.
    rig.model().postStateCommand (makeCommand (CommandFamily::KeyCommand, 0, KeyCommandNumber::F7));
    WindowTest::pump (30);

    // A new editor builds a new librarian, which reads the library back.
    rig.open();
    openLibrarian();
    EXPECT_EQ (libraryTab().getList().getNumRecords(), 4);
}

TEST_F (LibrarianFromEditor, ReceiveAddRenameSaveClearLoadAndApply)
{
    openLibrarian();
    receiveUserBank2();
    ASSERT_EQ (rig.synth.getProgramRequests().size(), 99u);

    // The received bank into the preset bank; three of its programs, each
    // made the program being edited, added to the library.
    auto& bank = presetBankTab();
    {
        ScopedMenuAnswers menu { "Load From User Bank 2" };
        click (*bank.getButton (libButLoadPreset));
    }

    for (int slot : { 4, 7, 11 })
    {
        WindowTest::click (presetBankTab().getList(), rowPoint (slot - bank.getList().getFirstShownRow()));
        ASSERT_EQ (rig.model().getEditBuffer(), blockOf (rig.synth.getProgram (1, slot)));

        auto& library = libraryTab();
        click (*library.getButton (libButAddCurrent));
        ASSERT_EQ (library.getDialog()->getText(), "Sim 2-" + juce::String (slot + 1).paddedLeft ('0', 3));
        click (library.getDialog()->getOkButton());
    }

    auto& library = libraryTab();
    auto& list = library.getList();
    ASSERT_EQ (list.getNumRecords(), 3);

    // Rename the second one; renaming shows the category last chosen, LIST ALL every record.
    WindowTest::click (list, rowPoint (1));
    click (*library.getButton (libButRename));
    library.getDialog()->getEditor().setText ("Round Trip Lead", false);
    click (library.getDialog()->getOkButton());
    EXPECT_EQ (LibraryRecords::getRecordName (list.libraryBlock, 1), "Round Trip Lead ");
    WindowTest::click (*library.getCategoryChooser().getButton (CatContainer::listAllIndex), { 50.0f, 9.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return list.getNumRows() == 3; }));

    // Save, clear, load back.
    const auto file = rig.settings.root().getChildFile ("Round.p12l");
    {
        ScopedChooserAnswer chooser (file);
        click (*library.getButton (libButSave));
    }
    ASSERT_EQ (file.getSize(), 26 + 3 * 1024);

    const auto saved = list.libraryBlock;
    click (*library.getButton (libButClearAll));
    click (library.getDialog()->getNoButton());
    ASSERT_EQ (list.getNumRecords(), 0);

    {
        ScopedChooserAnswer chooser (file);
        ScopedMenuAnswers menu { "From Library File" };
        click (*library.getButton (libButLoadLibrary));
    }
    EXPECT_FALSE (library.getDialog()->isVisible()) << "an empty library takes the file without a question";
    ASSERT_EQ (list.libraryBlock, saved);

    // Apply the renamed program: the edit buffer, the current host program's
    // slot, the program display and the host follow; nothing is sent.
    rig.settleScreen();
    rig.forgetSent();
    rig.host.changes.clear();
    const auto hostProgram = rig.model().currentHostProgram;

    // Another sound first, whose values the host hears (the renamed one
    // differs from the sound being edited in its name alone).
    WindowTest::click (list, rowPoint (0));
    EXPECT_TRUE (WindowTest::pumpUntil ([&] { return ! rig.host.changes.empty(); })) << "the host hears the new values";

    WindowTest::click (list, rowPoint (1));
    EXPECT_EQ (rig.model().getEditBuffer(), LibraryRecords::recordAt (saved, 1));
    EXPECT_EQ (rig.processor->getCurrentProgram(), hostProgram);
    EXPECT_EQ (rig.processor->getProgramName (hostProgram), "Round Trip Lead");

    auto& display = rig.page().getProgramDisplay();
    EXPECT_TRUE (WindowTest::pumpUntil ([&] { return display.name.trimEnd() == "Round Trip Lead"; })) << display.name;
    EXPECT_TRUE (rig.sent().empty());
    EXPECT_TRUE (rig.synth.getReceivedSysex().empty());

    // The preset bank shows the applied program in the current host program's slot.
    EXPECT_EQ (presetBankTab().getList().getSelectedSlot(), hostProgram);
}
