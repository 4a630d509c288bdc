#include "banks/BankRig.h"

#include "GlbCont.h"
#include "GlobalParameters.h"
#include "Global_Container.h"
#include "KeyBrd.h"
#include "LibClass.h"
#include "Lib_Manager_Comp.h"
#include "Lib_Manager_Win.h"
#include "MIDI_PORTS_Control.h"
#include "MIDI_Setup.h"
#include "MainMenus.h"
#include "Plugin_Bank.h"
#include "QmsFile.h"
#include "RenameCnt.h"
#include "TempSettingsFolder.h"
#include "TextInputCont.h"
#include "TextSetCurCont.h"

#include <functional>

// The host closes the plug-in's window while a menu, a message box or a file
// dialog of it waits for the person: each stand-in below closes the window
// from inside its blocking call and then answers as if nothing happened.
// Nothing may touch the window afterwards (run under AddressSanitizer), and
// nothing is saved or sent for a window that is gone.
namespace
{
using Bytes = BankRig::Bytes;

// Which blocking call closes the window; `HostClosesUnder::closeIf` compares each incoming call
// against it.
enum class Closer { menu, box, chooser };

// The file the person picks in a file dialog: none yet, one too short for any
// load, or one in a "folder" that is a file (no save can write it).
enum class Chosen { missing, shortFile, unwritable };

// One row of the first test, filled by aggregate initialisation in field order: rows that need
// `chosen` must pass `{}` for `unchanged` first.
struct Case
{
    // Given to `SCOPED_TRACE`, so a failure names its row.
    const char* name;
    Closer closer;                                 // the blocking call under which the window closes
    std::vector<int> menuAnswers;                  // every menu from the act on, in order
    std::function<void (BankRig&)> open;           // brings up what the person clicks (menus: rig.menuAnswers)
    std::function<void (BankRig&)> act;            // the click that starts the blocking call
    // Left empty, the loop skips this check; when set, it must return true after the window
    // closed.
    std::function<bool (BankRig&)> unchanged = {}; // what must not have happened, besides sending and saving
    // Decides both the path handed to the file dialog and what the loop writes there before the
    // act; `missing` means the file must not exist afterwards.
    Chosen chosen = Chosen::missing;
};

// Answers every blocking call; the one of the closer's kind closes the window first.
struct HostClosesUnder
{
    // The answers are copied into a deque so each menu can pop the front. All three answerers
    // capture `this`, so this object must outlive every blocking call of the row; the loop keeps
    // it alive to the end of the iteration.
    HostClosesUnder (BankRig& r, const Case& c, const juce::File& file) : rig (r), closer (c.closer),
                                                                           menuAnswers (c.menuAnswers.begin(), c.menuAnswers.end()),
                                                                           chosenFile (file)
    {
        // Every menu takes its answer from the queue, whether or not it is the one that closes.
        // With `{ 3 }` the first menu returns 3 and any later menu returns 0, which JUCE menus use
        // for no item chosen.
        PopupMenuRunner::setAnswererForTesting ([this] (const juce::PopupMenu&, const juce::PopupMenu::Options&) {
            closeIf (Closer::menu);

            if (menuAnswers.empty())
                return 0;

            const auto answer = menuAnswers.front();
            menuAnswers.pop_front();
            return answer;
        });

        // Every box answers true, including the one under which the window closed.
        MessageBoxRunner::setAnswererForTesting ([this] (const MessageBoxRunner::Request&) {
            closeIf (Closer::box);
            return true;
        });

        // Hands back the same prepared file on every call, whether or not it exists, so both load
        // and save paths meet the file the loop set up.
        FileMan::setChooserForTesting ([this] (const FileMan::ChooserRequest&) -> std::optional<juce::File> {
            closeIf (Closer::chooser);
            return chosenFile;
        });
    }

    void closeIf (Closer kind)
    {
        // The `editor != nullptr` test means a later call of the same kind, made after the window
        // is gone, answers without closing again; `closings` then stays at 1, which the loop
        // expects.
        if (kind == closer && rig.editor != nullptr)
        {
            // What the click sent before its call began is the click's own
            // (a right press selects the grid's row first).
            rig.forgetSent();
            // The blocking call still returns its answer after this, which is the situation under
            // test.
            rig.close();
            ++closings;
        }
    }

    BankRig& rig;
    const Closer closer;
    // A deque so answers leave from the front in the order the row lists them.
    std::deque<int> menuAnswers;
    const juce::File chosenFile;
    // Counted so the loop can check that the window closed exactly once, under the expected call.
    int closings = 0;
};

// The mouse goes up on a window of its own: the component pressed is gone.
void releaseMouseElsewhere()
{
    // A component of its own on the stack, gone when the function returns.
    juce::Component elsewhere;
    elsewhere.setSize (50, 50);
    // It must be on screen while it takes the release; the press that began the act lost its
    // component with the window and would otherwise never see a mouse up.
    WindowTest::OnScreen shown (elsewhere);
    WindowTest::mouseUp (elsewhere, { 5.0f, 5.0f });
}

// Opens the librarian and pumps messages so its window content exists before `getContent` is read.
Lib_Manager_Comp& librarian (BankRig& rig)
{
    rig.main().openLibrarian();
    WindowTest::pump (30);
    return rig.main().librarianWindow->getContent();
}

// Adds one record named "Kept", taken from the edit buffer, so the library's save and CLEAR ALL
// have something to offer to save.
LibClass& libraryWithOneRecord (BankRig& rig)
{
    auto& content = librarian (rig);
    content.showLibrary();
    auto& page = *content.getLibraryPanel();
    page.getList().addRecord ("Kept", rig.model().getEditBuffer());
    return page;
}

// A click on what acts one message after the mouse goes down (the librarian's
// buttons) or once the press has ended (the MIDI page's port lines, the bank grid's and
// the dialogs' menus): released where it was pressed, unless that is gone.
void pressAt (juce::Component& c, juce::Point<float> at, juce::ModifierKeys buttons = WindowTest::left)
{
    // The `SafePointer` turns null if the press itself destroyed the component, for example when
    // its menu closed the window; then no mouse up goes to a dead component.
    const juce::Component::SafePointer<juce::Component> pressed (&c);
    WindowTest::mouseDown (c, at, buttons);

    if (pressed != nullptr)
        WindowTest::mouseUp (*pressed, at, buttons);

    WindowTest::pumpPostedMessages();   // the librarian's buttons act one message after the press
}

void press (juce::Component& c) { pressAt (c, c.getLocalBounds().getCentre().toFloat()); }
// The bank grid's slot menus come from a right press at a point, not a centred click.
void rightPress (juce::Component& c, juce::Point<float> at) { pressAt (c, at, WindowTest::right); }

// Both helpers dereference without checking, so the row's `open` must already have opened the
// librarian.
Plugin_Bank& presetBank (BankRig& rig) { return *rig.main().librarianWindow->getContent().getPresetBankPanel(); }
LibClass& library (BankRig& rig) { return *rig.main().librarianWindow->getContent().getLibraryPanel(); }
}

// Each row runs on a fresh rig, so one row's closing cannot carry over to the next.
TEST (ClosingUnderDialogs, NothingActsForAWindowClosedUnderItsMenuBoxOrFileDialog)
{
    const Case cases[] {
        { "the MIDI page's port menu", Closer::menu, { 3 },
          [] (BankRig& rig) {
              // Two fake inputs and outputs give the port lines something to press; (100, 90) is
              // where the row expects a port line.
              rig.openMidiPage();
              rig.main().midiSetupPage->setDeviceLists ({ "In A", "In B" }, { "Out A", "Out B" });
          },
          [] (BankRig& rig) { pressAt (*rig.main().midiSetupPage, { 100.0f, 90.0f }); } },

        { "the bank panel's MIDI menu", Closer::menu, { 1 },   // "Receive Program Bank" > "User Bank 1"
          [] (BankRig& rig) { rig.openBankPanel(); },
          [] (BankRig& rig) { rig.click (*rig.bankPanel().midiButton); } },

        { "a transmit's question", Closer::box, { 100 },       // "Transmit Program ... to:" > "User Bank 1", then OK
          [] (BankRig& rig) { rig.openBankPanel(); },
          [] (BankRig& rig) { rig.click (*rig.bankPanel().midiButton); } },

        { "a parameter's value menu", Closer::menu, { 2 },
          [] (BankRig&) {},
          [] (BankRig& rig) {
              // An `ASSERT` inside this lambda returns only from the lambda. A missing list box
              // then leaves the window open, and the `closed` check fails the row.
              auto* listBox = rig.firstShown (QmsContStyle::listBox);
              ASSERT_NE (listBox, nullptr) << "no list box on screen";
              WindowTest::click (*listBox, { 10.0f, 5.0f });
          } },

        { "the program display's category menu", Closer::menu, { 9 },
          [] (BankRig&) {},
          [] (BankRig& rig) { BankRig::clickZone (rig.page().getProgramDisplay(), lcdCategoryZone); } },

        { "the channel menu", Closer::menu, { 5 },
          [] (BankRig&) {},
          [] (BankRig& rig) { rig.click (rig.page().getAppBar().getChannelLabel()); },
          [] (BankRig& rig) { return rig.model().midiChannel == 1; } },

        { "the preset bank's LOAD menu", Closer::menu, { 101 },   // "Load From User Bank 2"
          [] (BankRig& rig) { librarian (rig); },
          [] (BankRig& rig) { press (*rig.main().librarianWindow->getContent().getPresetBankPanel()->getButton (libButLoadPreset)); },
          [] (BankRig& rig) {
              // The lock is held while the banks are read. The check holds when block 0 of the
              // program bank still differs from User Bank 2's (index 1), so the cancelled load did
              // not copy it.
              const juce::ScopedLock sl (rig.model().lock);
              return rig.model().programBank->getProgramBlock (0) != rig.model().synthBanks[1]->getProgramBlock (0);
          } },

        { "the library's LOAD menu", Closer::menu, { 200 },       // "From Library File"
          [] (BankRig& rig) { libraryWithOneRecord (rig); },
          [] (BankRig& rig) { press (*rig.main().librarianWindow->getContent().getLibraryPanel()->getButton (libButLoadLibrary)); } },

        { "the preset bank's save dialog", Closer::chooser, { 20 },   // "Save Preset Bank as"
          [] (BankRig& rig) { librarian (rig); },
          [] (BankRig& rig) { press (*rig.main().librarianWindow->getContent().getPresetBankPanel()->getButton (libButSave)); } },

        { "the library's save dialog", Closer::chooser, {},
          [] (BankRig& rig) { libraryWithOneRecord (rig); },
          [] (BankRig& rig) { press (*rig.main().librarianWindow->getContent().getLibraryPanel()->getButton (libButSave)); } },

        { "the save dialog before an import replaces the library", Closer::chooser, {},   // User Bank 2, NO, YES
          [] (BankRig& rig) {
              // Setup menus here answer from `rig.menuAnswers`, since the host's answerer is
              // installed only after `open`. Answering NO to the first question brings up the save
              // question the act confirms.
              auto& page = libraryWithOneRecord (rig);
              rig.menuAnswers = { 101 };
              press (*page.getButton (libButLoadLibrary));
              ASSERT_NE (page.getDialog(), nullptr);
              press (page.getDialog()->getNoButton());
              ASSERT_EQ (page.getDialog()->getMessage(), "Save the Current Library?");
          },
          [] (BankRig& rig) { press (rig.main().librarianWindow->getContent().getLibraryPanel()->getDialog()->getOkButton()); } },

        // The main window's other menus, file dialogs and messages.
        { "the program display's slot menu", Closer::menu, { MainMenus::selectProgramBase + 5 },
          [] (BankRig&) {},
          [] (BankRig& rig) { BankRig::clickZone (rig.page().getProgramDisplay(), lcdSlotZone); },
          [] (BankRig& rig) { return rig.model().currentProgram == 0; } },

        { "the SEND menu", Closer::menu, { MainMenus::sendCurrentPreset },
          [] (BankRig&) {},
          [] (BankRig& rig) { rig.click (rig.actionButton ("SEND")); } },

        { "the FILE menu's load dialog", Closer::chooser, { MainMenus::fileLoad },
          [] (BankRig&) {},
          [] (BankRig& rig) { rig.click (rig.actionButton ("FILE")); } },

        { "the message of a program save that failed", Closer::box, { MainMenus::fileSave },
          [] (BankRig&) {},
          [] (BankRig& rig) { rig.click (rig.actionButton ("FILE")); },
          {}, Chosen::unwritable },

        { "a slot's category menu", Closer::menu, { 5 },
          [] (BankRig& rig) { rig.openBankPanel(); },
          [] (BankRig& rig) { rightPress (rig.grid(), { 240.0f, 20.0f }); } },

        { "a slot menu's load dialog", Closer::chooser, { MainMenus::programLoad },
          [] (BankRig& rig) { rig.openBankPanel(); },
          [] (BankRig& rig) { rightPress (rig.grid(), { 100.0f, 20.0f }); } },

        { "the bank panel's PRESETS menu", Closer::menu, { MainMenus::presetsInitialise },
          [] (BankRig& rig) { rig.openBankPanel(); },
          [] (BankRig& rig) { rig.click (*rig.bankPanel().presetsButton); } },

        { "the bank panel's FILE menu's load dialog", Closer::chooser, { MainMenus::bankFileLoadBase },
          [] (BankRig& rig) { rig.openBankPanel(); },
          [] (BankRig& rig) { rig.click (*rig.bankPanel().fileButton); } },

        { "the bank panel's FILE menu's save dialog", Closer::chooser, { MainMenus::bankFileSaveBase },
          [] (BankRig& rig) { rig.openBankPanel(); },
          [] (BankRig& rig) { rig.click (*rig.bankPanel().fileButton); } },

        { "the write dialog's category menu", Closer::menu, { 9 },
          [] (BankRig& rig) { rig.openWriteDialog(); },
          [] (BankRig& rig) { BankRig::clickZone (*rig.main().writeDialog->display, lcdCategoryZone); } },

        { "WRITE's message without an output, before its dialog", Closer::box, {},
          [] (BankRig& rig) { rig.model().ports->closePort (MidiDirection::output, rig.model().ports->outputIndex); },
          [] (BankRig& rig) { rig.click (rig.actionButton ("WRITE")); } },

        { "WRITE's message for an output closed while its dialog is open", Closer::box, {},
          [] (BankRig& rig) {
              // The output is closed after the dialog is already open, so WRITE meets the missing
              // output only when its button is pressed.
              rig.openWriteDialog();
              rig.model().ports->closePort (MidiDirection::output, rig.model().ports->outputIndex);
          },
          [] (BankRig& rig) { rig.click (*rig.main().writeDialog->writeButton); } },

        { "the keyboard panel's notice, shown whole", Closer::box, {},
          [] (BankRig& rig) { rig.keyboard().setNoticeText ("A file was set aside."); },
          [] (BankRig& rig) { WindowTest::click (rig.keyboard(), rig.keyboard().getNoticeArea().getCentre().toFloat()); } },

        { "the MIDI page's SysEx size menu", Closer::menu, { 2 },
          [] (BankRig& rig) { rig.openMidiPage(); },
          [] (BankRig& rig) { rig.click (rig.main().midiSetupPage->sysexSizeLabel); },
          [] (BankRig& rig) { return rig.model().ports->SysexChunkMode == 0; } },

        { "a global setting's value menu", Closer::menu, { 2 },
          [] (BankRig& rig) {
              rig.openMidiPage();
              rig.click (rig.main().midiSetupPage->globalsButton);
              // The globals page appears only after pumping; the act below dereferences it without
              // checking.
              ASSERT_TRUE (WindowTest::pumpUntil ([&] {
                  return rig.main().midiSetupPage != nullptr && rig.main().midiSetupPage->getGlobalsPage() != nullptr;
              }));
          },
          [] (BankRig& rig) {
              auto& globals = *rig.main().midiSetupPage->getGlobalsPage();

              // Clicks the first showing list-box control. `ADD_FAILURE` is non-fatal, so with
              // none found the row still runs its other checks.
              for (int i = 0; i < Global_Container::numControls; ++i)
                  if (auto* control = globals.getControl (i); control != nullptr && control->isShowing()
                                                                && control->kind == GlobalParameters::listBox)
                      return rig.click (*control);

              ADD_FAILURE() << "no list box on the globals page";
          } },

        // The librarian's other menus, file dialogs and messages.
        { "the preset bank's program bank file dialog", Closer::chooser, { Plugin_Bank::loadProgramBankFile },
          [] (BankRig& rig) { librarian (rig); },
          [] (BankRig& rig) { press (*presetBank (rig).getButton (libButLoadPreset)); } },

        { "the preset bank's preset bank file dialog", Closer::chooser, { Plugin_Bank::loadPresetBankFile },
          [] (BankRig& rig) { librarian (rig); },
          [] (BankRig& rig) { press (*presetBank (rig).getButton (libButLoadPreset)); } },

        { "the message of a preset file too short to load", Closer::box, { Plugin_Bank::loadPresetFile },
          [] (BankRig& rig) { librarian (rig); },
          [] (BankRig& rig) { press (*presetBank (rig).getButton (libButLoadPreset)); },
          {}, Chosen::shortFile },

        { "the preset bank's preset save dialog", Closer::chooser, { Plugin_Bank::savePresetFile },
          [] (BankRig& rig) { librarian (rig); },
          [] (BankRig& rig) { press (*presetBank (rig).getButton (libButSave)); } },

        { "the message of a preset bank save that failed", Closer::box, { Plugin_Bank::savePresetBankFile },
          [] (BankRig& rig) { librarian (rig); },
          [] (BankRig& rig) { press (*presetBank (rig).getButton (libButSave)); },
          {}, Chosen::unwritable },

        { "the rename dialog's category menu", Closer::menu, { 5 },
          [] (BankRig& rig) {
              librarian (rig);
              press (*presetBank (rig).getButton (libButRename));
              // The act dereferences the rename dialog, so its absence must stop the row here.
              ASSERT_NE (presetBank (rig).getDialog(), nullptr);
          },
          [] (BankRig& rig) {
              auto& dialog = *presetBank (rig).getDialog();
              pressAt (dialog, dialog.getCategoryBox().getCentre().toFloat());
          } },

        { "SET CURRENT's slot menu", Closer::menu, { 3 },
          [] (BankRig& rig) {
              librarian (rig);
              press (*presetBank (rig).getButton (libButSetCurrent));
              ASSERT_NE (presetBank (rig).getSetCurrentDialog(), nullptr);
          },
          [] (BankRig& rig) {
              auto& dialog = *presetBank (rig).getSetCurrentDialog();
              pressAt (dialog, dialog.getSlotBox().getCentre().toFloat());
          } },

        { "the library's program bank file dialog", Closer::chooser, { LibClass::loadFromProgramBankFile },
          [] (BankRig& rig) { libraryWithOneRecord (rig); },
          [] (BankRig& rig) { press (*library (rig).getButton (libButLoadLibrary)); } },

        { "the message of a library file that holds no program", Closer::box, { LibClass::loadFromLibraryFile },
          [] (BankRig& rig) { libraryWithOneRecord (rig); },
          [] (BankRig& rig) { press (*library (rig).getButton (libButLoadLibrary)); },
          {}, Chosen::shortFile },

        { "the message of a library save that failed", Closer::box, {},
          [] (BankRig& rig) { libraryWithOneRecord (rig); },
          [] (BankRig& rig) { press (*library (rig).getButton (libButSave)); },
          {}, Chosen::unwritable },

        { "the save dialog before CLEAR ALL empties the library", Closer::chooser, {},
          [] (BankRig& rig) {
              auto& page = libraryWithOneRecord (rig);
              press (*page.getButton (libButClearAll));
              ASSERT_NE (page.getDialog(), nullptr);
              ASSERT_EQ (page.getDialog()->getMessage(), "Save Current Library?");
          },
          [] (BankRig& rig) { press (library (rig).getDialog()->getOkButton()); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // `open` and `settleScreen` run before the row's own setup, so every row starts from the
        // same shown window.
        BankRig rig;
        rig.open();
        rig.settleScreen();
        c.open (rig);
        rig.settleScreen();
        // Drops what opening and setup sent, so `sent()` afterwards holds only what the act and
        // anything after it sent.
        rig.forgetSent();
        const auto editBufferBefore = rig.editBufferBytes();
        // Files go under the rig's settings folder, which each fresh rig gets for itself.
        const auto folder = rig.settings.root();
        // For `unwritable` the chosen file lies inside "blocked", which is written as a plain file
        // below. No save can then create the path, and it can never exist afterwards.
        const auto chosenFile = c.chosen == Chosen::unwritable ? folder.getChildFile ("blocked").getChildFile ("chosen.p12l")
                                                               : folder.getChildFile ("chosen.p12l");

        if (c.chosen == Chosen::unwritable)
            ASSERT_TRUE (folder.getChildFile ("blocked").replaceWithText ("a file, no folder"));
        else if (c.chosen == Chosen::shortFile)
            ASSERT_TRUE (chosenFile.replaceWithText ("short"));

        // Installed after setup and just before the act, so only the act's calls meet the closing
        // answerers.
        HostClosesUnder host (rig, c, chosenFile);
        c.act (rig);
        // The cleanup below runs before the assertion, so a row that never closed still releases
        // the mouse before failing.
        const bool closed = WindowTest::pumpUntil ([&] { return rig.editor == nullptr; });
        releaseMouseElsewhere();
        WindowTest::pump (30);

        ASSERT_TRUE (closed);
        EXPECT_EQ (host.closings, 1);
        EXPECT_TRUE (rig.sent().empty()) << "nothing goes to the synthesizer once the window closed";
        // A short file must still hold exactly "short" (nothing overwrote it). For every other
        // choice the file must not exist.
        if (c.chosen == Chosen::shortFile)
            EXPECT_EQ (chosenFile.loadFileAsString(), "short") << "nothing is saved";
        else
            EXPECT_FALSE (chosenFile.exists()) << "nothing is saved";
        EXPECT_EQ (rig.editBufferBytes(), editBufferBefore);

        if (c.unchanged)
            EXPECT_TRUE (c.unchanged (rig));
    }
}

// The framework's own menu, box and file dialog, left open by the person when
// the host closes the window: closing the window ends them first, at once,
// the librarian's window's too; and nothing of it stays open, not even a menu
// the framework opened without waiting for it.
TEST (ClosingUnderDialogs, ARealMenuBoxOrFileDialogStillOpenEndsWithTheWindow)
{
    // Closes the window once the menu, box or dialog is up, however long it
    // takes to show. As a last resort, something still modal long after the
    // window closed (or with no window to close) is ended, and so is anything
    // that shows later, so a failure cannot hang the run. The timer runs for
    // the whole row.
    constexpr juce::uint32 lastResortMs = 60000;

    // Fires every 50 ms while the row runs and looks only at the framework's modal components,
    // whatever the row opened.
    struct Host : juce::Timer
    {
        explicit Host (BankRig& r) : rig (r) { startTimer (50); }
        // Stops the timer before `rig`, declared earlier in the loop, is destroyed.
        ~Host() override { stopTimer(); }

        void timerCallback() override
        {
            const auto now = juce::Time::getMillisecondCounter();
            auto& modal = *juce::ModalComponentManager::getInstance();

            // Nothing happens until something is modal, so the window is never closed before its
            // menu, box or dialog shows.
            if (modal.getNumModalComponents() == 0)
                return;

            // Gives the last resort a start time even when there is no window to close.
            if (firstModalAt == 0)
                firstModalAt = now;

            // Closes once, on the first tick that sees something modal. Later ticks only watch the
            // clock.
            if (closedAt == 0 && rig.editor != nullptr)
            {
                rig.close();
                closedAt = now;
            }
            else if (now - (closedAt != 0 ? closedAt : firstModalAt) > lastResortMs)
            {
                lastResort = true;
                modal.cancelAllModalComponents();
            }
        }

        BankRig& rig;
        juce::uint32 firstModalAt = 0, closedAt = 0;
        bool lastResort = false;
    };

    const struct
    {
        const char* what;
        Closer real;   // the kind of call left to the framework
        std::function<void (BankRig&)> act;
    } cases[] {
        { "the MIDI page's port menu, shown at the mouse", Closer::menu, [] (BankRig& rig) {
              rig.openMidiPage();
              rig.main().midiSetupPage->setDeviceLists ({ "In A", "In B" }, { "Out A", "Out B" });
              // Opening the page may send, so the record of sends is cleared again right before
              // the press whose outcome is checked.
              rig.forgetSent();
              pressAt (*rig.main().midiSetupPage, { 100.0f, 90.0f });
          } },
        { "a transmit's question", Closer::box, [] (BankRig& rig) {
              rig.openBankPanel();
              rig.menuAnswers = { 100 };   // "Transmit Program ... to:" > "User Bank 1"
              rig.click (*rig.bankPanel().midiButton);
          } },
        { "the FILE menu's load dialog, the framework's own", Closer::chooser, [] (BankRig& rig) {
              rig.menuAnswers = { MainMenus::fileLoad };
              rig.click (rig.actionButton ("FILE"));
          } },
        { "the library's save dialog, in the librarian's window", Closer::chooser, [] (BankRig& rig) {
              press (*libraryWithOneRecord (rig).getButton (libButSave));
          } },
        { "a name field's cut, copy and paste menu, which the framework does not wait for", Closer::menu, [] (BankRig& rig) {
              auto& dialog = rig.openWriteDialog();
              BankRig::clickZone (*dialog.display, lcdNameZone);
              // The rename panel appears only after pumping. The left click gives the field focus
              // before the right click asks for its menu.
              ASSERT_TRUE (WindowTest::pumpUntil ([&] { return dialog.renamePanel != nullptr; }));
              auto& field = *dialog.renamePanel->editor;
              WindowTest::click (field, { 5.0f, 5.0f });
              WindowTest::rightClick (field, { 5.0f, 5.0f });
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BankRig rig;
        rig.open();
        rig.settleScreen();

        if (c.real == Closer::menu)
            PopupMenuRunner::setAnswererForTesting ({});
        else if (c.real == Closer::box)
            MessageBoxRunner::setAnswererForTesting ({});
        else
            FileMan::setChooserForTesting ({});

        rig.forgetSent();
        // Created after the last `forgetSent` and before the act, so its timer is already running
        // when the act blocks.
        Host host (rig);
        c.act (rig);
        // Waits twice the last-resort time, so even a call that only the timer's cancel can end
        // returns before the wait gives up.
        const bool closed = WindowTest::pumpUntil ([&] { return rig.editor == nullptr; }, 2 * (int) lastResortMs);
        // Taken after the act's loop has returned and the editor is gone; compared with `closedAt`
        // below.
        const auto returnedAt = juce::Time::getMillisecondCounter();
        auto& modal = *juce::ModalComponentManager::getInstance();
        // Then waits until nothing is modal, catching a menu the framework showed without waiting
        // for it.
        const bool nothingLeftOpen = WindowTest::pumpUntil ([&] { return modal.getNumModalComponents() == 0; });
        host.stopTimer();
        // Cancelled again whatever happened, so nothing modal carries over into the next row.
        modal.cancelAllModalComponents();
        releaseMouseElsewhere();

        ASSERT_TRUE (closed);
        // The last resort firing means only the timeout, not the closing, ended the call.
        EXPECT_FALSE (host.lastResort);
        ASSERT_NE (host.closedAt, 0u);
        // Example: closed at 5000 ms and returned at 5200 ms passes; a loop ended only by the last
        // resort returns at least 60000 ms later and fails.
        EXPECT_LT (returnedAt - host.closedAt, lastResortMs / 2) << "the loop returned when the window closed";
        EXPECT_TRUE (nothingLeftOpen) << "nothing of the window stays open";
        // Nothing may have gone to the synthesizer since the clear before the act, including while
        // the framework's call waited.
        EXPECT_TRUE (rig.sent().empty());
    }
}
