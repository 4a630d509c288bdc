#include "BankRig.h"

#include "DSI_Program.h"
#include "LCD_Comp.h"
#include "MIDI_PORTS_Control.h"
#include "ParDes.h"
#include "RenameCnt.h"

// The write dialog in the real window: opened by the app bar's WRITE, its
// destination, name and category chosen with the mouse and the keyboard, and
// WRITE storing the program on the simulated synthesizer and in the model.
namespace
{
using Bytes = BankRig::Bytes;

void type (juce::TextEditor& editor, const juce::String& text)
{
    editor.grabKeyboardFocus();
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return editor.hasKeyboardFocus (false); }));

    for (auto character : text)
        WindowTest::keyPress (editor, juce::KeyPress ((int) character, {}, character));
}
}

TEST (WriteDialogWindow, OpensBelowTheAppBarOnTheCurrentSlot)
{
    BankRig rig;
    rig.open();
    auto& m = rig.model();
    m.selectProgram (2 * 99 + 20, false, false);
    rig.settleScreen();
    rig.forgetSent();

    auto& dialog = rig.openWriteDialog();
    EXPECT_EQ (rig.main().getHeight(), 730);
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 54, 1200, 676));
    EXPECT_EQ (dialog.grid->getHeight(), 552) << "12 rows";
    EXPECT_EQ (dialog.grid->getModeArgument(), 2);
    EXPECT_EQ (dialog.grid->getSelectedRow(), 20);
    EXPECT_EQ (dialog.display->slotText, "U3 P 21");
    EXPECT_EQ (dialog.display->name, m.programBank->getCurrentProgramName());
    EXPECT_TRUE (dialog.isAlwaysOnTop());

    rig.click (*dialog.cancelButton);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().writeDialog == nullptr; }));
    EXPECT_FALSE (rig.main().writeDialogShown);
    rig.settle();
    EXPECT_TRUE (rig.synth.getReceivedSysex().empty()) << "CANCEL sends nothing";
}

TEST (WriteDialogWindow, WriteStoresTheProgramWithItsNewNameAndCategoryInTheChosenSlot)
{
    BankRig rig;
    rig.open();
    auto& m = rig.model();
    const auto edited = SimulatedProphet12::makeProgram (5, 5);
    m.storeProgram (false, 0, 0, juce::MemoryBlock (edited.data(), edited.size()));
    rig.settleScreen();

    auto& dialog = rig.openWriteDialog();

    // Slot 6 of user bank 3.
    rig.click (*dialog.bankButtons[2]);
    WindowTest::click (*dialog.grid, { 120.0f, 46.0f * 5.0f + 20.0f });
    EXPECT_EQ (dialog.display->slotText, "U3 P 6");

    // A new name through the display's name zone and the rename panel.
    BankRig::clickZone (*dialog.display, lcdNameZone);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return dialog.renamePanelShown; }));
    type (*dialog.renamePanel->editor, "Bass");
    rig.click (*dialog.renamePanel->okButton);
    EXPECT_EQ (dialog.name, "Bass            ");
    EXPECT_EQ (dialog.display->name, "Bass");

    // A category through its zone and the category menu (89).
    rig.menuAnswers = { 9 };
    BankRig::clickZone (*dialog.display, lcdCategoryZone);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return dialog.display->category == 8; }));
    EXPECT_EQ (dialog.display->categoryName, "Soft Bass");

    WindowTest::saveSnapshot (rig.main(), "bank_write_dialog");
    rig.settle();
    rig.forgetSent();

    rig.click (*dialog.writeButton);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().writeDialog == nullptr; }));
    rig.settleScreen();

    auto expected = edited;
    for (int i = 0; i < 16; ++i)
        expected[(size_t) (402 + i)] = (juce::uint8) juce::String ("Bass            ")[i];
    expected[426] = 8;

    EXPECT_EQ (rig.synth.getProgram (2, 5), expected) << "stored on the synthesizer";
    EXPECT_EQ (rig.modelBank (2)[5], expected) << "and in the model's mirror";
    EXPECT_EQ (m.currentBank, 2);
    EXPECT_EQ (m.currentProgram, 5);
    EXPECT_EQ (rig.editBufferBytes(), expected);
    EXPECT_EQ (rig.synth.getEditBuffer(), expected) << "the synthesizer plays it from the slot";

    // On the wire: the ProgramDump naming the slot, then bank select and program change.
    std::vector<Bytes> order;
    for (const auto& bytes : rig.sent())
        if (bytes[0] == 0xf0 || bytes[0] == 0xb0 || bytes[0] == 0xc0)
            order.push_back (bytes[0] == 0xf0 ? Bytes (bytes.begin(), bytes.begin() + 6) : bytes);

    ASSERT_GE (order.size(), 3u);
    EXPECT_EQ (order[0], (Bytes { 0xf0, 0x01, 0x2b, 0x02, 2, 5 }));
    EXPECT_EQ (order[order.size() - 2], (Bytes { 0xb0, 32, 2 }));
    EXPECT_EQ (order.back(), (Bytes { 0xc0, 5 }));
}

// A slot the synthesizer would not store, or no output to reach it (closed
// while the dialog is open): WRITE says why, and the dialog stays with
// nothing sent and nothing stored.
TEST (WriteDialogWindow, AFactorySlotOrNoOutputIsNotWrittenAndTheDialogStays)
{
    struct Case { int bank, slot; bool outputOpen; const char* message; };
    const Case cases[] {
        { 4, 3, true, "read-only" },
        { 1, 7, false, "No MIDI output is open" },
    };

    for (const auto& c : cases)
    {
        BankRig rig;
        rig.open();
        rig.model().selectProgram (c.bank * 99 + c.slot, false, false);
        rig.settleScreen();
        rig.forgetSent();
        const auto before = rig.modelBank (c.bank);
        const auto synthBefore = rig.synthBank (c.bank);

        auto& dialog = rig.openWriteDialog();
        EXPECT_EQ (dialog.grid->getModeArgument(), c.bank) << "the grid shows the current bank";

        if (! c.outputOpen)
            rig.model().ports->closePort (MidiDirection::output, rig.model().ports->outputIndex);

        rig.click (*dialog.writeButton);
        rig.settleScreen();

        ASSERT_EQ (rig.boxes.size(), 1u) << c.bank;
        EXPECT_EQ (rig.boxes[0].title, "Write");
        EXPECT_TRUE (rig.boxes[0].message.contains (c.message)) << rig.boxes[0].message;
        EXPECT_TRUE (rig.boxes[0].message.contains ("Nothing was sent.")) << rig.boxes[0].message;
        EXPECT_TRUE (rig.main().writeDialogShown);
        EXPECT_EQ (rig.main().writeDialog.get(), &dialog);
        EXPECT_TRUE (dialog.isVisible());
        EXPECT_TRUE (rig.synth.getReceivedSysex().empty());
        EXPECT_TRUE (rig.synth.getReceivedChannelMessages().empty());
        EXPECT_EQ (rig.modelBank (c.bank), before) << "the mirror keeps its slot";
        EXPECT_EQ (rig.synthBank (c.bank), synthBefore);
        EXPECT_EQ (rig.model().currentBank, c.bank);
        EXPECT_EQ (rig.model().currentProgram, c.slot);
    }
}

// WRITE at 5-pin speed: the dialog closes at once, the status line says the
// program is on its way; the synthesizer gets the dump whole, then bank
// select and program change (after its store pause: OnePath tests).
TEST (WriteDialogWindow, AtMidiSpeedWriteHandsTheProgramOverAndSelectsTheSlotAfterItsStore)
{
    BankRig rig;
    ProgramTransmitter::setPacingForTesting ({});
    rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
    rig.open();
    rig.model().selectProgram (1 * 99 + 4, false, false);
    rig.settleScreen();
    rig.forgetSent();

    auto& dialog = rig.openWriteDialog();
    rig.click (*dialog.writeButton);
    EXPECT_EQ (rig.main().writeDialog, nullptr) << "closed at once";
    EXPECT_EQ (rig.keyboard().statusText, "WRITING U2:5 ...");

    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.keyboard().statusText == MainComp::onLineText; }));
    rig.settle();
    EXPECT_EQ (rig.synth.getProgram (1, 4), rig.editBufferBytes());

    const auto wire = rig.midi.getWire (rig.synth.toSynth);
    ASSERT_GE (wire.size(), 7u);
    EXPECT_EQ (Bytes (wire[0].bytes.begin(), wire[0].bytes.begin() + 6), (Bytes { 0xf0, 0x01, 0x2b, 0x02, 1, 4 }));
    EXPECT_EQ (wire[4].bytes.back(), 0xf7);
    EXPECT_EQ (wire[5].bytes, (Bytes { 0xb0, 32, 1 }));
    EXPECT_EQ (wire[6].bytes, (Bytes { 0xc0, 4 }));
}
