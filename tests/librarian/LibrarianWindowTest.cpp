// The librarian window: opening, tabs, closing and reopening with the same
// state, dragging by the title strip, the help line, its buttons, teardown.

#include "LibraryTestSupport.h"
#include "LibrarianTestSupport.h"
#include "SettingsFiles.h"

using namespace LibrarianTestSupport;

namespace
{
// Each test gets a fresh LibrarianOnScreen: its constructor parks the real pointer at (1919,
// 1079), away from the window, and its destructor destroys the window and pumps messages before
// the next test starts.
class LibrarianWindow : public ::testing::Test
{
protected:
    LibrarianOnScreen screen;
};
}

TEST_F (LibrarianWindow, OpensCentredOnTheDisplayWithThePresetBankAndTheCurrentHostProgramOnTop)
{
    // The host program is set before the first opening, so the preset bank has to select slot 40
    // as it opens and scroll it to the top.
    screen.rig.processor->setCurrentProgram (40);
    screen.open();

    auto& content = screen.content();

    // Where the window was put; a window manager may place it anew when it is shown.
    const auto display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    EXPECT_EQ (screen.openedBounds.getCentre().x, display.getCentreX());
    // The window is centred with a height of 620 in the user area; the vertical centre may be off
    // by one pixel when the free height left above and below is odd and its half is rounded.
    EXPECT_LE (std::abs (screen.openedBounds.getCentre().y - display.getCentreY()), 1);
    EXPECT_EQ (screen.openedBounds.getWidth(), 1000);
    EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 1000, 620));
    EXPECT_EQ (screen.window->getWidth(), 1000);

    EXPECT_EQ (content.getTabName(), "PRESET BANK");
    ASSERT_NE (content.getPresetBankPanel(), nullptr);
    // The preset bank page sits below the tabs, from y 50 down to y 578, which leaves 42 pixels of
    // the 620-pixel window below it.
    EXPECT_EQ (content.getPresetBankPanel()->getBounds(), juce::Rectangle<int> (0, 50, 1000, 528));
    EXPECT_EQ (content.getLibraryPanel(), nullptr) << "the library is not read until its tab is shown";

    auto& list = content.getPresetBankPanel()->getList();
    EXPECT_EQ (list.getSelectedSlot(), 40);
    // The selected slot is scrolled to the top row, not just brought into view.
    EXPECT_EQ (list.getFirstShownRow(), 40);

    EXPECT_EQ (content.getCloseStrip().getBounds(), juce::Rectangle<int> (980, 6, 18, 22));
    EXPECT_EQ (content.getTabButton (0).getBounds(), juce::Rectangle<int> (20, 22, 100, 34));
    EXPECT_EQ (content.getTabButton (1).getBounds(), juce::Rectangle<int> (130, 22, 100, 34));
}

TEST_F (LibrarianWindow, APresetBankTabWithTheLastProgramsScrollsOnlyAsFarAsTheListAllows)
{
    screen.rig.processor->setCurrentProgram (95);
    screen.open();

    auto& list = screen.content().getPresetBankPanel()->getList();
    EXPECT_EQ (list.getSelectedSlot(), 95);
    // Slot 95 cannot become the top row: the expected top, 84, is the last one that still leaves
    // slot 99 at the bottom of sixteen shown rows.
    EXPECT_EQ (list.getFirstShownRow(), 99 - 15);
}

TEST_F (LibrarianWindow, NoHostProgramChosenYetBecomesProgramOne)
{
    {
        // The model starts on host program 0; a negative one is made 0 all the same.
        const juce::ScopedLock sl (screen.model().lock);
        // A host program of -1 is the case chosen here; the next check shows that opening writes 0
        // back into the model itself, not just into the list.
        screen.model().currentHostProgram = -1;
    }

    screen.open();

    EXPECT_EQ (screen.model().currentHostProgram, 0);
    EXPECT_EQ (screen.content().getPresetBankPanel()->getList().getSelectedSlot(), 0);
}

TEST_F (LibrarianWindow, DoneOfEitherTabAndTheCloseStripHideTheWindowWhichReopensUnchanged)
{
    screen.open();
    auto& content = screen.content();

    // DONE of the preset bank.
    WindowTest::clickAndHandle (screen.presetBankTab().getDoneButton(), buttonCentre());
    EXPECT_FALSE (screen.window->isVisible());
    // The closer hides the window only on the close code, so a hidden window plus exactly one
    // recorded code shows that DONE sent that code and nothing else.
    EXPECT_EQ (screen.closer.codes, std::vector<int> { 122 });

    // The library, with a selection and a category; then the close strip.
    screen.open();
    auto& library = screen.libraryTab();
    auto& list = library.getList();
    LibraryTestSupport::fillLibrary (list, 40);
    // Scrolled to row 12, shown row 2 is record 12 + 2 = 14, which the assert below confirms
    // before the window is closed.
    list.scrollTo (12);
    WindowTest::click (list, rowPoint (2));
    ASSERT_EQ (list.getSelectedRow(), 14);
    // The close strip gets a separate press and release here, rather than clickAndHandle, so the
    // release alone must be enough to hide the window.
    WindowTest::mouseDown (content.getCloseStrip(), { 9.0f, 10.0f });
    WindowTest::mouseUp (content.getCloseStrip(), { 9.0f, 10.0f });
    EXPECT_FALSE (screen.window->isVisible());

    screen.open();
    // Reopening keeps the last tab, the same page object, its selection and its scroll position;
    // nothing is rebuilt.
    EXPECT_EQ (content.getTabName(), "LIBRARY");
    EXPECT_EQ (content.getLibraryPanel(), &library);
    EXPECT_TRUE (library.isVisible());
    EXPECT_EQ (list.getSelectedRow(), 14);
    EXPECT_EQ (list.getFirstShownRow(), 12);

    // DONE of the library.
    WindowTest::clickAndHandle (library.getDoneButton(), buttonCentre());
    EXPECT_FALSE (screen.window->isVisible());
    // Each of the three ways of closing sends the same code, the close strip included, so three
    // identical codes are recorded.
    EXPECT_EQ (screen.closer.codes, (std::vector<int> { 122, 122, 122 }));
}

TEST_F (LibrarianWindow, SwitchingTabsKeepsEachPageAndReselectsTheCurrentHostProgramQuietly)
{
    screen.open();
    auto& bank = screen.presetBankTab();
    auto* firstLibrary = &screen.libraryTab();
    EXPECT_FALSE (bank.isVisible());
    // The hidden bank page is parked off screen at (-1000, -1000) with a 20 by 20 size, not only
    // made invisible.
    EXPECT_EQ (bank.getBounds(), juce::Rectangle<int> (-1000, -1000, 20, 20));

    // The current host program changes meanwhile (the host chose another one).
    screen.rig.processor->setCurrentProgram (7);
    // Outgoing messages recorded so far are dropped, so the check at the end sees only what the
    // tab switches below send.
    screen.rig.forgetSent();
    screen.presetBankTab();
    EXPECT_EQ (&bank, screen.content().getPresetBankPanel());
    // Coming back to the bank picks up the host program chosen while it was hidden, selects it and
    // scrolls it to the top.
    EXPECT_EQ (bank.getList().getSelectedSlot(), 7);
    EXPECT_EQ (bank.getList().getFirstShownRow(), 7);

    // Already selected: the list neither scrolls nor tells the page.
    bank.getList().scrollTo (0);
    screen.libraryTab();
    // Asking for the library tab while it is already visible clicks nothing and returns the same
    // page created on first use.
    EXPECT_EQ (&screen.libraryTab(), firstLibrary);
    screen.presetBankTab();
    EXPECT_EQ (bank.getList().getFirstShownRow(), 0);
    EXPECT_EQ (screen.model().currentHostProgram, 7);
    EXPECT_TRUE (screen.rig.sent().empty()) << "nothing goes to the synthesizer";
}

TEST_F (LibrarianWindow, APressAboveY20ArmsDraggingAndTheWindowFollowsTheMouseExactly)
{
    screen.open();
    auto& content = screen.content();

    // y 20 does not arm a drag but y 19 does, so the drag strip covers rows 0 to 19 of the
    // content.
    WindowTest::mouseDown (content, { 600.0f, 20.0f });
    EXPECT_FALSE (content.isDragArmed());
    WindowTest::mouseUp (content, { 600.0f, 20.0f });

    const auto start = screen.window->getPosition();
    WindowTest::mouseDown (content, { 600.0f, 19.0f });
    EXPECT_TRUE (content.isDragArmed());

    // The content moves with the window, so each move is given where the mouse
    // now is on it. The window manager answers each move in its own time.
    WindowTest::mouseDrag (content, { 600.0f + 30.0f, 19.0f + 12.0f });
    EXPECT_TRUE (WindowTest::waitUntilWindowAt (*screen.window, start + juce::Point<int> (30, 12)));
    EXPECT_EQ (screen.window->getPosition(), start + juce::Point<int> (30, 12));
    // After the first move the content, and so the mouse position on it, has shifted by (30, 12);
    // to reach (45, -5) from the start the event is given at (600 + 45 - 30, 19 - 5 - 12) = (615,
    // 2).
    WindowTest::mouseDrag (content, { 600.0f + 45.0f - 30.0f, 19.0f - 5.0f - 12.0f });
    WindowTest::mouseUp (content, { 615.0f, 2.0f });
    EXPECT_TRUE (WindowTest::waitUntilWindowAt (*screen.window, start + juce::Point<int> (45, -5)));
    EXPECT_EQ (screen.window->getPosition(), start + juce::Point<int> (45, -5));

    // A press below the strip drags nothing.
    WindowTest::mouseDown (content, { 600.0f, 40.0f });
    WindowTest::mouseDrag (content, { 650.0f, 80.0f });
    WindowTest::mouseUp (content, { 650.0f, 80.0f });
    EXPECT_EQ (screen.window->getPosition(), start + juce::Point<int> (45, -5));
}

TEST_F (LibrarianWindow, TheNotePlayerLabelDragsTheWindowByExactlyTheMouseTravel)
{
    screen.open();
    auto& label = screen.content().getNotePlayer();
    // The label lies within the title strip, from y 4 to y 24, and is set to the librarian mode.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (100, 4, 200, 20));
    EXPECT_EQ (label.mode, KeyPlayClass::librarianMode);

    const auto start = screen.window->getPosition();
    WindowTest::mouseDown (label, { 50.0f, 10.0f });
    // The mouse moves by (-25, 40) in label coordinates, and the window must move by exactly that
    // much.
    WindowTest::mouseDrag (label, { 50.0f - 25.0f, 10.0f + 40.0f });
    EXPECT_TRUE (WindowTest::waitUntilWindowAt (*screen.window, start + juce::Point<int> (-25, 40)));
    WindowTest::mouseUp (label, { 25.0f, 50.0f });
    EXPECT_EQ (screen.window->getPosition(), start + juce::Point<int> (-25, 40));
}

TEST_F (LibrarianWindow, TheNotePlayerPlaysTheSynthesizerAndIgnoresDigits)
{
    screen.open();
    auto& label = screen.content().getNotePlayer();
    // Key presses reach the label only once it holds the keyboard focus, which clickForFocus waits
    // for.
    ASSERT_TRUE (clickForFocus (label, { 50.0f, 10.0f }));
    screen.rig.forgetSent();
    // Commands that came before are drained, so the comparison at the end sees only those caused
    // by the keys below.
    screen.rig.takeCommands();

    EXPECT_TRUE (WindowTest::keyPress (label, juce::KeyPress ('z')));
    WindowTest::saveSnapshot (screen.content(), "librarian_note_label_with_keys");   // its frame in the title strip
    EXPECT_TRUE (WindowTest::keyPress (label, juce::KeyPress ('5'))) << "digits are taken and do nothing";
    EXPECT_TRUE (WindowTest::keyPress (label, juce::KeyPress (juce::KeyPress::F7Key)));

    // Settling lets the simulated synthesizer receive everything sent before its messages are
    // read.
    screen.rig.settle();
    const auto received = screen.rig.synth.getReceivedChannelMessages();
    ASSERT_EQ (received.size(), 1u);
    // Only 'z' reaches the synthesizer as a channel message; the digit sends nothing and F7 is
    // passed on as a key command instead of a note.
    EXPECT_EQ (received[0], (LoopbackMidi::Bytes { 0x90, 36, 100 }));
    EXPECT_EQ (screen.rig.takeCommands(),
               juce::Array<CommandCode> { makeCommand (CommandFamily::KeyCommand, 0, KeyCommandNumber::F7) });
}

TEST_F (LibrarianWindow, HoveringAPageButtonShowsItsHelpInThePageAndTabsOrDoneClearTheWindowsLine)
{
    screen.open();
    auto& bank = screen.presetBankTab();

    WindowTest::mouseMove (*bank.getButton (libButLoadPreset), buttonCentre());
    // The page shows the button's help while the mouse is over it and clears it once the mouse
    // moves to an empty part of the page.
    EXPECT_EQ (bank.getHelpText(), "Load preset or preset bank from files.");
    WindowTest::mouseMove (bank, { 700.0f, 300.0f });
    EXPECT_EQ (bank.getHelpText(), "");

    WindowTest::mouseMove (screen.content().getTabButton (1), buttonCentre());
    // Hovering a tab button or DONE leaves the window's own help line empty.
    EXPECT_EQ (screen.content().getHelpText(), "");
    WindowTest::mouseMove (bank.getDoneButton(), buttonCentre());
    EXPECT_EQ (screen.content().getHelpText(), "");
}

TEST_F (LibrarianWindow, LibButReportsPressEnterAndExitToItsListenersLastAddedFirst)
{
    struct Recorder : public LibButListener
    {
        // Each entry starts with the recorder's name, so the log shows the order in which
        // listeners were called.
        Recorder (std::vector<juce::String>& l, const char* n) : log (l), name (n) {}
        void libButClicked (LibBut*, int id) override { log.push_back (name + " clicked " + juce::String (id)); }
        void libButEntered (LibBut*, int id) override { log.push_back (name + " entered " + juce::String (id)); }
        void libButExited (LibBut*, int id) override { log.push_back (name + " exited " + juce::String (id)); }
        std::vector<juce::String>& log;
        juce::String name;
    };

    std::vector<juce::String> log;
    Recorder first (log, "first"), second (log, "second");
    juce::Component host;
    host.setSize (200, 100);
    LibBut button ("LOAD", libButLoadLibrary, 12.0f);
    // A new button starts at 60 by 40; setPosition also gives it its size of 100 by 34 at the
    // position given.
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (0, 0, 60, 40));
    button.setPosition (20, 30);
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (20, 30, 100, 34));
    host.addAndMakeVisible (button);
    button.addListener (&first);
    button.addListener (&second);
    // Adding first a second time changes neither the count nor the order: each event below reaches
    // first once, and still after second.
    button.addListener (&first);
    WindowTest::OnScreen window (host);

    WindowTest::mouseDown (button, { 50.0f, 17.0f });
    // So far the log holds only the two enter reports; the click reports are posted and arrive
    // when the posted messages are pumped.
    EXPECT_EQ (log.size(), 2u) << "the press acts once it has returned";
    WindowTest::pumpPostedMessages();
    const std::vector<juce::String> pressed { "second entered 1319", "first entered 1319",
                                              "second clicked 1319", "first clicked 1319" };
    EXPECT_EQ (log, pressed) << "the press reports one message later, before any release";
    WindowTest::mouseUp (button, { 50.0f, 17.0f });
    EXPECT_EQ (log.size(), 4u) << "the release reports nothing";
    WindowTest::mouseMove (host, { 5.0f, 5.0f });
    // Moving onto the host outside the button reports the exit, and first is called last, as it
    // was for the other events.
    EXPECT_EQ (log.back(), "first exited 1319");
}

TEST_F (LibrarianWindow, ClosingWithTheLibraryOpenWritesItAndANewWindowReadsItBack)
{
    screen.open();
    LibraryTestSupport::fillLibrary (screen.libraryTab().getList(), 3);
    screen.window.reset();
    screen.model().library.waitUntilWritten();   // written off the message thread

    const auto file = SettingsFiles::getLibraryFile();
    ASSERT_TRUE (file.existsAsFile());
    // 26 + 3 * 1024 = 3098 bytes: a 13-byte head, three 1024-byte records and a 13-byte tail.
    EXPECT_EQ (file.getSize(), 26 + 3 * 1024);

    screen.open();
    // A window created anew reads the file back, with all three records.
    EXPECT_EQ (screen.libraryTab().getList().getNumRows(), 3);
}

// An emptied library is saved as such (head and tail, no program) and comes
// back empty: by CLEAR ALL, or by deleting every program.
TEST_F (LibrarianWindow, ALibraryEmptiedAndClosedReopensEmpty)
{
    // The two ways of emptying the library share the same fill, close, reopen and check steps in
    // the loop below.
    const std::function<void (LibClass&)> emptyings[] {
        [] (LibClass& page)
        {
            ScriptedAnswers::ScopedMenuAnswers noMenus;
            WindowTest::clickAndHandle (*page.getButton (libButClearAll), buttonCentre());
            // CLEAR ALL first asks whether to save; No clears without saving.
            WindowTest::clickAndHandle (page.getDialog()->getNoButton(), buttonCentre());   // no save first
        },
        [] (LibClass& page)
        {
            // Each pass selects the top row and deletes it after OK, until no row is left.
            while (page.getList().getNumRows() > 0)
            {
                WindowTest::click (page.getList(), rowPoint (0));
                WindowTest::clickAndHandle (*page.getButton (libButDelete), buttonCentre());
                WindowTest::clickAndHandle (page.getDialog()->getOkButton(), buttonCentre());
            }
        }
    };

    const auto file = SettingsFiles::getLibraryFile();

    for (size_t way = 0; way < std::size (emptyings); ++way)
    {
        SCOPED_TRACE (way == 0 ? "CLEAR ALL" : "DELETE of every program");
        screen.open();
        LibraryTestSupport::fillLibrary (screen.libraryTab().getList(), 3);
        screen.window.reset();
        screen.model().library.waitUntilWritten();
        // A full file with three records is the starting point for each way, so the emptied file
        // that follows comes only from the emptying.
        ASSERT_EQ (file.getSize(), 26 + 3 * 1024);

        screen.open();
        ASSERT_EQ (screen.libraryTab().getList().getNumRecords(), 3);
        emptyings[way] (screen.libraryTab());
        ASSERT_EQ (screen.libraryTab().getList().getNumRecords(), 0);
        screen.window.reset();
        screen.model().library.waitUntilWritten();

        // The saved file is head and tail alone, 26 bytes with no record between them.
        EXPECT_EQ (TempSettingsFolder::contentOf (file), juce::MemoryBlock ("Mopho  Libr >< Mopho  Libr", 26));
        EXPECT_FALSE (screen.model().notices.hasPending());

        // Read again from the file, as a new instance reads it.
        VarnixAudioProcessor next;
        // A new processor and a window that is never shown; showLibrary makes it read the file, as
        // another instance would.
        Lib_Manager_Win window (&next);
        window.getContent().showLibrary();
        EXPECT_EQ (window.getContent().getLibraryPanel()->getList().getNumRecords(), 0);
    }
}

// Two instances in one host share the library file: what one adds, the other
// keeps, whether it changed the library too or not.
TEST_F (LibrarianWindow, TwoInstancesKeepEachOthersSounds)
{
    const auto file = SettingsFiles::getLibraryFile();
    // The shared file starts with two known records, so each check below can look for them first.
    const auto original = LibraryTestSupport::joined ({ LibraryTestSupport::makeRecord ("One", 1, 1),
                                                        LibraryTestSupport::makeRecord ("Two", 2, 2) });
    TempSettingsFolder::put (file, LibraryTestSupport::libraryFileOf (original));

    VarnixAudioProcessor other;   // the second instance, on the same settings folder

    struct OtherLibrarian
    {
        explicit OtherLibrarian (VarnixAudioProcessor& p) : window (&p) { window.getContent().showLibrary(); }
        LibClass& page() { return *window.getContent().getLibraryPanel(); }

        void addCurrent()
        {
            // The second window is never on screen, so its button handler is called directly and
            // its OK button is notified without a mouse.
            page().libButClicked (nullptr, libButAddCurrent);
            page().getDialog()->getOkButton().notifyClicked();
        }

        Lib_Manager_Win window;
    };

    const auto addCurrent = [this]
    {
        WindowTest::clickAndHandle (*screen.libraryTab().getButton (libButAddCurrent), buttonCentre());
        WindowTest::clickAndHandle (screen.libraryTab().getDialog()->getOkButton(), buttonCentre());
    };

    // A is closed and its write awaited before B closes, so B's write comes last and must keep
    // what A added.
    const auto closeBoth = [&] (std::unique_ptr<OtherLibrarian>& second)
    {
        screen.window.reset();
        screen.model().library.waitUntilWritten();
        second.reset();
        other.model.library.waitUntilWritten();
    };

    // A adds a sound and closes; B, unchanged, closes after it.
    screen.rig.processor->setCurrentProgram (3);
    other.setCurrentProgram (5);
    auto second = std::make_unique<OtherLibrarian> (other);
    screen.open();
    addCurrent();
    const auto fromA = screen.model().getEditBuffer();
    closeBoth (second);

    auto onDisk = LibraryFile::recordsOf (TempSettingsFolder::contentOf (file));
    // B changed nothing, yet its later save still holds A's record after the two original ones.
    ASSERT_EQ (onDisk, LibraryTestSupport::joined ({ original, fromA }));

    // Both add a sound: neither is lost.
    screen.rig.processor->setCurrentProgram (4);
    second = std::make_unique<OtherLibrarian> (other);
    screen.open();
    addCurrent();
    // Both instances add a record before either one closes.
    second->addCurrent();
    const auto secondFromA = screen.model().getEditBuffer();
    const auto fromB = other.model.getEditBuffer();
    closeBoth (second);

    onDisk = LibraryFile::recordsOf (TempSettingsFolder::contentOf (file));
    // A's records come before B's because A's save happens first; losing either side's record
    // would break the equality.
    EXPECT_EQ (onDisk, LibraryTestSupport::joined ({ original, fromA, secondFromA, fromB }));
}

TEST_F (LibrarianWindow, Snapshots)
{
    // Program 3 is set before opening, so the preset bank snapshot shows slot 3 selected.
    screen.rig.processor->setCurrentProgram (3);
    screen.open();
    WindowTest::saveSnapshot (screen.content(), "librarian-window-preset-bank");

    auto& library = screen.libraryTab();
    LibraryTestSupport::fillLibrary (library.getList(), 40);
    WindowTest::click (library.getList(), rowPoint (4));
    // The mouse rests on ADD CURRENT so the library snapshot also shows that button's help text.
    WindowTest::mouseMove (*library.getButton (libButAddCurrent), buttonCentre());
    WindowTest::saveSnapshot (screen.content(), "librarian-window-library");
}
