#include "MainComp.h"

#include "MainMenus.h"
#include "MessageBoxRunner.h"
#include "MIDI_PORTS_Control.h"
#include "ProgBar.h"
#include "ProgramData.h"
#include "ProgramTransmitter.h"
#include "VarnixAudioProcessor.h"
#include "WindowPlacement.h"

// Bank receives and transmits with their progress panel, and the programs
// SEND and WRITE put on their way. A receive runs in the model, one request
// per dump received; it ends there by itself (its last program, or a
// synthesizer silent for the time-out: BankReceiveEnded, whose message is
// said here), and CANCEL or the window's close end it as well. A transmit
// hands one ProgramDump at a time to the model's sending path. Both move
// the panel with BankReceiveStep and end it with BankReceiveDone. Nothing here waits for the wire: SEND and WRITE only hand
// their dump over, the status line says it is on its way, and ProgramSent
// says when it went.

void MainComp::PanelDeleter::operator() (ProgBar* panel) const noexcept
{
    delete panel;
}

void MainComp::PanelDeleter::operator() (ProgramTransmitter* transmitter) const noexcept
{
    delete transmitter;
}

namespace
{
bool isTransmit (int kind) noexcept
{
    return kind == TransferKind::transmitOneBank || kind == TransferKind::transmitAllUserBanks
        || kind == TransferKind::transmitAllFactoryBanks;
}

bool isReceive (int kind) noexcept
{
    return kind == TransferKind::receiveOneBank || kind == TransferKind::receiveAllUserBanks
        || kind == TransferKind::receiveAllFactoryBanks;
}

bool isOutputOpen (const MidiCntrState& m)
{
    return m.ports != nullptr && m.ports->isOutputOpen();
}

juce::String receiveTitle (int kind)
{
    switch (kind)
    {
        case TransferKind::receiveAllUserBanks:    return "Receive All User Banks";
        case TransferKind::receiveAllFactoryBanks: return "Receive All Factory Banks";
        default:                                   return "Receive Program Bank";
    }
}

juce::String transmitTitle (int kind)
{
    switch (kind)
    {
        case TransferKind::transmitAllUserBanks:    return "Transmit All User Banks";
        case TransferKind::transmitAllFactoryBanks: return "Transmit All Factory Banks";
        default:                                    return "Transmit Program Bank";
    }
}

// "about 52 seconds", "about 3 1/2 minutes".
juce::String durationText (int programs)
{
    const auto interval = ProgramTransmitter::dumpIntervalMs (ProgramLayout::programDumpSize, ProgramTransmitter::getPacing());
    const auto seconds = (programs * interval + 999) / 1000;

    if (seconds < 90)
        return "about " + juce::String (seconds) + " seconds";

    const auto halfMinutes = (seconds + 15) / 30;
    return "about " + juce::String (halfMinutes / 2) + (halfMinutes % 2 != 0 ? " 1/2" : "") + " minutes";
}

constexpr const char* readOnlyText =
    "The Prophet 12's factory banks are read-only: programs can be written into its user banks only.\n\nNothing was sent.";
constexpr const char* noOutputText =
    "No MIDI output is open: choose the Prophet 12's port on the MIDI page first.\n\nNothing was sent.";
constexpr const char* noInputText =
    "No MIDI input is open: the Prophet 12's answers cannot arrive. Choose its port on the MIDI page first.\n\nNothing was sent.";
constexpr const char* cancelNote = "CANCEL stops it after the program on its way.";
constexpr int numUserBanks = 4;

juce::String slotText (int slot)
{
    return ProgBar::transferProgressText (slot / Bank_Program::numSlots, slot % Bank_Program::numSlots);
}

// "U1:46", "U1:46 and U2:3", "U1:46, U1:47 and U2:3", "U1:46, ... and 7 more".
juce::String slotsText (const std::vector<int>& slots)
{
    constexpr size_t named = 5;
    juce::StringArray texts;

    for (size_t i = 0; i < slots.size() && i < named; ++i)
        texts.add (slotText (slots[i]));

    if (slots.size() > named)
        return texts.joinIntoString (", ") + " and " + juce::String ((int) (slots.size() - named)) + " more";

    const auto last = texts[texts.size() - 1];
    texts.remove (texts.size() - 1);
    return texts.isEmpty() ? last : texts.joinIntoString (", ") + " and " + last;
}

// Where a receive that got no answer stopped, and what the banks hold now:
// the programs received in order up to there, and any the synthesizer sent
// in place of the one asked for.
juce::String receiveStoppedText (const MidiCntrState::BankReceiveOutcome& outcome)
{
    const int slot = outcome.stoppedAt;

    if (slot < 0)
        return "The Prophet 12 stopped answering.";

    const int bank = slot / Bank_Program::numSlots, program = slot % Bank_Program::numSlots;
    const auto at = slotText (slot);
    const auto name = MainMenus::bankName (bank);
    const auto& also = outcome.alsoReceived;

    if (slot == outcome.firstSlot)
    {
        if (also.empty())
            return "The Prophet 12 did not answer.\n\nNothing was received: " + name + " is as it was.";

        return "The Prophet 12 did not send " + at + ".\n\nOnly " + slotsText (also) + " came instead; every other program of "
             + name + " is as it was.";
    }

    if (program == 0)
    {
        if (also.empty())
            return "The Prophet 12 stopped answering at " + at + ".\n\nThe banks before " + name
                 + " were received whole; " + name + " and the banks after it hold the programs they held before.";

        return "The Prophet 12 stopped answering at " + at + ".\n\nThe banks before " + name + " were received whole, and "
             + slotsText (also) + " as well; the other programs of " + name + " and the banks after it are the ones they held before.";
    }

    const auto upTo = slotText (slot - 1);

    if (also.empty())
        return "The Prophet 12 stopped answering at " + at + ".\n\n" + name + " holds the received programs up to " + upTo
             + "; from " + at + " on it holds the programs it held before.";

    return "The Prophet 12 stopped answering at " + at + ".\n\n" + name + " holds the received programs up to " + upTo
         + ", and " + slotsText (also) + " as well; its other programs from " + at + " on are the ones it held before.";
}

// The dumps of a transmit, read under the model's lock: kind 100 the current
// bank into `bank`, kind 888 the four user banks into themselves.
std::vector<ProgramTransmitter::Dump> transmitDumps (MidiCntrState& m, int kind, int bank)
{
    std::vector<ProgramTransmitter::Dump> dumps;
    const juce::ScopedLock sl (m.lock);

    const auto addBank = [&] (int source, int destination) {
        for (int slot = 0; slot < Bank_Program::numSlots; ++slot)
            dumps.push_back ({ destination, slot, m.synthBanks[source]->getProgramBlock (slot) });
    };

    if (kind == TransferKind::transmitOneBank)
        addBank (m.currentBank, bank);
    else if (kind == TransferKind::transmitAllUserBanks)
        for (int userBank = 0; userBank < numUserBanks; ++userBank)
            addBank (userBank, userBank);

    return dumps;
}
}

//==============================================================================
void MainComp::startTransfer (int kind, int bank)
{
    auto& m = model();
    const bool transmit = isTransmit (kind);

    if (transmit ? ! confirmTransmit (kind, bank) : ! confirmReceive (receiveTitle (kind)))
        return;

    progressPanel.reset (new ProgBar (getWidth(), getWidth(), getHeight()));
    addAndMakeVisible (*progressPanel);

    m.transferRunning = true;
    m.transferKind = kind;
    shownTransferKind = kind;

    WindowPlacement::keepAbove (*progressPanel);
    progressPanel->cancelButton->addListener (this);
    progressPanel->enterModalState (true);

    if (! transmit)
    {
        m.startBankReceive (bank);
        return;
    }

    if (transmitter == nullptr)
        transmitter.reset (new ProgramTransmitter (m));

    // Kind 100 changes a bank of the synthesizer to another's programs: the
    // model's mirror of it follows, dump by dump.
    transmitter->start (transmitDumps (m, kind, bank), kind == TransferKind::transmitOneBank);
}

// Nothing is sent without an output: it says so.
bool MainComp::confirmOutput (const juce::String& title)
{
    if (isOutputOpen (model()))
        return true;

    MessageBoxRunner::showMessage (title, noOutputText, this);
    return false;
}

// A receive needs both ports: without them nothing is sent and it says so.
bool MainComp::confirmReceive (const juce::String& title)
{
    auto& m = model();

    if (! confirmOutput (title))
        return false;

    if (m.ports == nullptr || ! m.ports->isInputOpen())
    {
        MessageBoxRunner::showMessage (title, noInputText, this);
        return false;
    }

    return true;
}

// RECV: the synthesizer's edit buffer becomes the sound being edited when
// its dump comes.
void MainComp::receiveEditBuffer()
{
    if (confirmReceive ("Receive"))
        model().sendRequest (MidiCntrState::editBufferDumpRequest, 0, 0);
}

bool MainComp::confirmTransmit (int kind, int bank)
{
    auto& m = model();
    const auto title = transmitTitle (kind);

    if (kind == TransferKind::transmitAllFactoryBanks
        || (kind == TransferKind::transmitOneBank && ! ProgramTransmitter::acceptsProgramDumps (bank)))
    {
        MessageBoxRunner::showMessage (title, readOnlyText, this);
        return false;
    }

    if (! confirmOutput (title))
        return false;

    juce::String question;
    int programs = Bank_Program::numSlots;

    if (kind == TransferKind::transmitOneBank)
    {
        int source = 0;
        {
            const juce::ScopedLock sl (m.lock);
            source = m.currentBank;
        }

        question = "Replace all 99 programs of " + MainMenus::bankName (bank) + " on the Prophet 12 with the plug-in's "
                 + MainMenus::bankName (source) + "?";
    }
    else
    {
        question = "Replace all four user banks on the Prophet 12 (396 programs) with the plug-in's User Banks 1 to 4?";
        programs *= numUserBanks;
    }

    question << "\n\nThis takes " << durationText (programs) << ". " << cancelNote;
    return MessageBoxRunner::askOkCancel (title, question, this);
}

void MainComp::finishTransfer()
{
    auto& m = model();
    const bool receive = isReceive (shownTransferKind);

    // A receive that still runs ends in the model, which takes back its
    // request if it has not gone out: the answer still on its way is known
    // for what it is when it comes.
    if (receive)
        m.endBankReceive();

    m.transferRunning = false;

    // A transmit stops after the dump on its way.
    if (transmitter != nullptr)
        transmitter->requestStop();

    if (progressPanel != nullptr)
    {
        progressPanel->setVisible (false);
        progressPanel->exitModalState (0);
    }

    m.transferKind = TransferKind::idle;
    shownTransferKind = TransferKind::idle;
    progressPanel.reset();

    // Done, cancelled or silent: the grid shows what the mirror holds now.
    if (receive)
        refillBankGrid();
}

// A BankReceiveStep while the progress panel is up.
void MainComp::showTransferStep (int bank, int program)
{
    progressPanel->setProgress (program, ProgBar::transferProgressText (bank, program));
}

// The model ended the receive shown (BankReceiveEnded): the synthesizer
// stayed silent. The panel closes and the message says where it stopped and
// what the banks hold. A receive that runs now is a later one.
void MainComp::showReceiveEnded()
{
    auto& m = model();

    if (progressPanel == nullptr || ! isReceive (shownTransferKind) || m.isBankReceiveRunning())
        return;

    const int kind = shownTransferKind;
    const auto text = receiveStoppedText (m.getBankReceiveOutcome());
    finishTransfer();

    // Said from a message of its own, not from inside the command drain:
    // a host may close the window while the message is up.
    juce::MessageManager::callAsync ([window = juce::Component::SafePointer<MainComp> (this), title = receiveTitle (kind), text] {
        if (window != nullptr)
            MessageBoxRunner::showMessage (title, text, window.getComponent());
    });
}

//==============================================================================
// SEND > Current Preset: the EditBuffer to the synthesizer's edit buffer.
void MainComp::sendEditBuffer()
{
    if (! confirmOutput ("Send"))
        return;

    reloadEditBuffer();
    model().sendProgram (0, -1, model().getEditBuffer());
    ++programsOnTheirWay;
    showStatusText ("SENDING " + editBufferName().trim() + " ...");
}

// What became of a program that SEND, WRITE or a transmit handed over.
void MainComp::showProgramSent (int result, int slot)
{
    programsOnTheirWay = juce::jmax (0, programsOnTheirWay - 1);

    if (result == (int) ProgramSentPayload::noOutput || result == (int) ProgramSentPayload::cutShort)
    {
        const bool cut = result == (int) ProgramSentPayload::cutShort;
        const bool transmitStopped = progressPanel != nullptr && isTransmit (shownTransferKind);

        if (transmitStopped)
            finishTransfer();

        // A port switched while the dump was on the wire: an output is open,
        // but the rest of the dump went nowhere.
        if (transmitStopped)
            showStatusText ("TRANSMIT STOPPED AT " + slotText ((int) slot) + (cut ? ": MIDI OUTPUT SWITCHED" : ": NO MIDI OUTPUT"));
        else
            showStatusText (cut ? "NOT SENT WHOLE: MIDI OUTPUT SWITCHED" : "NOT SENT: NO MIDI OUTPUT");

        return;
    }

    if (programsOnTheirWay == 0)
        showStatusText (model().globalsReceived ? onLineText : offLineText);
}
