// A musician's whole round through the librarian window: a bank received from
// the synthesizer, three of its programs added to the library, one renamed,
// the library saved, cleared and loaded back, and one of its programs applied;
// the edit buffer, the screen's command queue and the host's program names
// follow, and applying sends nothing to the synthesizer.

#include "LibraryRecords.h"
#include "LibraryTestSupport.h"
#include "LibrarianTestSupport.h"

using namespace LibrarianTestSupport;
using LibraryTestSupport::ScopedChooserAnswer;
using ScriptedAnswers::ScopedMenuAnswers;

namespace
{
juce::MemoryBlock blockOf (const LoopbackMidi::Bytes& bytes)
{
    return { bytes.data(), bytes.size() };
}

// User bank 2 received from the synthesizer as a bank receive does it: one
// program request after the other, each answered by a ProgramDump.
void receiveUserBank2 (LibrarianOnScreen& screen)
{
    auto& model = screen.model();
    model.transferKind = TransferKind::receiveOneBank;
    model.bankReceive = true;
    model.transferRunning = true;
    model.sendRequest (MidiCntrState::programDumpRequest, 1, 0);

    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return model.getSynthBankProgram (1, 98) == blockOf (screen.rig.synth.getProgram (1, 98)); },
                                        10000));
    model.transferRunning = false;
    model.bankReceive = false;
    model.transferKind = TransferKind::idle;
    screen.rig.settle();
}

void click (juce::Component& c) { WindowTest::click (c, buttonCentre()); }
}

TEST (LibrarianRound, ReceiveAddRenameSaveClearLoadAndApply)
{
    LibrarianOnScreen screen;
    screen.open();
    receiveUserBank2 (screen);
    ASSERT_EQ (screen.rig.synth.getProgramRequests().size(), 99u);

    // The received bank into the preset bank; three of its programs, each
    // made the program being edited, added to the library.
    auto& bank = screen.presetBankTab();
    {
        ScopedMenuAnswers menu { "Load From User Bank 2" };
        click (*bank.getButton (libButLoadPreset));
    }

    for (int slot : { 4, 7, 11 })
    {
        WindowTest::click (screen.presetBankTab().getList(), rowPoint (slot - bank.getList().getFirstShownRow()));
        ASSERT_EQ (screen.model().getEditBuffer(), blockOf (screen.rig.synth.getProgram (1, slot)));

        auto& library = screen.libraryTab();
        click (*library.getButton (libButAddCurrent));
        ASSERT_EQ (library.getDialog()->getText(), "Sim 2-" + juce::String (slot + 1).paddedLeft ('0', 3));
        click (library.getDialog()->getOkButton());
    }

    auto& library = screen.libraryTab();
    auto& list = library.getList();
    ASSERT_EQ (list.getNumRecords(), 3);

    // Rename the second one.
    WindowTest::click (list, rowPoint (1));
    click (*library.getButton (libButRename));
    library.getDialog()->getEditor().setText ("Round Trip Lead", false);
    click (library.getDialog()->getOkButton());
    EXPECT_EQ (LibraryRecords::getRecordName (list.libraryBlock, 1), "Round Trip Lead ");

    // Renaming shows the category last chosen; LIST ALL shows every record again.
    WindowTest::click (*library.getCategoryChooser().getButton (CatContainer::listAllIndex), { 50.0f, 9.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return list.getNumRows() == 3; }));

    // Save, clear, load back.
    const auto file = screen.rig.settings.root().getChildFile ("Round.p12l");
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

    // Apply the renamed program: edit buffer, current host program, screen and host follow; nothing is sent.
    screen.rig.forgetSent();
    screen.rig.takeCommands();
    const auto hostProgram = screen.model().currentHostProgram;

    WindowTest::click (list, rowPoint (1));
    EXPECT_EQ (screen.model().getEditBuffer(), LibraryRecords::recordAt (saved, 1));
    EXPECT_EQ (screen.model().programBank->getCurrentProgramName().trimEnd(), "Round Trip Lead");
    EXPECT_EQ (screen.rig.processor->getCurrentProgram(), hostProgram);
    EXPECT_EQ (screen.rig.processor->getProgramName (hostProgram), "Round Trip Lead");
    EXPECT_TRUE (screen.rig.takeCommands().contains (makeCommand (CommandFamily::EditBufferChanged)));
    EXPECT_TRUE (screen.rig.sent().empty());
    EXPECT_TRUE (screen.rig.synth.getReceivedSysex().empty());

    // The preset bank shows the applied program in the current host program's slot.
    auto& bankAgain = screen.presetBankTab();
    EXPECT_EQ (bankAgain.getList().getSelectedSlot(), hostProgram);
}
