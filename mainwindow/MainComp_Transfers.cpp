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
// per dump received, watched from here: a synthesizer that stays silent
// ends it. A transmit hands one ProgramDump at a time to the model's sending
// path. Both move the panel with BankReceiveStep and end it with
// BankReceiveDone. Nothing here waits for the wire: SEND and WRITE only hand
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
constexpr int receiveWatchIntervalMs = 100;

// Where a receive that got no answer stopped, and what the banks hold now.
juce::String receiveStoppedText (int kind, int slot)
{
    if (slot < 0)
        return "The Prophet 12 stopped answering.";

    const int bank = slot / Bank_Program::numSlots, program = slot % Bank_Program::numSlots;
    const auto at = ProgBar::transferProgressText (bank, program);
    const auto name = MainMenus::bankName (bank);
    const int firstBank = kind == TransferKind::receiveAllUserBanks ? 0
                        : kind == TransferKind::receiveAllFactoryBanks ? 4 : bank;

    if (program == 0 && bank == firstBank)
        return "The Prophet 12 did not answer.\n\nNothing was received: " + name + " is as it was.";

    if (program == 0)
        return "The Prophet 12 stopped answering at " + at + ".\n\nThe banks before " + name
             + " were received whole; " + name + " and the banks after it hold the programs they held before.";

    return "The Prophet 12 stopped answering at " + at + ".\n\n" + name + " holds the received programs up to "
         + ProgBar::transferProgressText (bank, program - 1) + "; from " + at + " on it holds the programs it held before.";
}

// Calls back on the message thread while a receive runs.
struct ReceiveWatch final : public juce::Timer
{
    explicit ReceiveWatch (std::function<void()> f) : tick (std::move (f)) {}
    void timerCallback() override { tick(); }
    std::function<void()> tick;
};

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

    if (transmit ? ! confirmTransmit (kind, bank) : ! confirmReceive (kind))
        return;

    progressPanel.reset (new ProgBar (getWidth(), getWidth(), getHeight()));
    addAndMakeVisible (*progressPanel);

    m.transferRunning = true;
    m.transferKind = kind;

    WindowPlacement::keepAbove (*progressPanel);
    progressPanel->cancelButton->addListener (this);
    progressPanel->enterModalState (true);

    if (! transmit)
    {
        m.startBankReceive (bank);

        if (receiveWatch == nullptr)
            receiveWatch = std::make_unique<ReceiveWatch> ([this] { watchReceive(); });

        receiveWatch->startTimer (receiveWatchIntervalMs);
        return;
    }

    if (transmitter == nullptr)
        transmitter.reset (new ProgramTransmitter (m));

    // Kind 100 changes a bank of the synthesizer to another's programs: the
    // model's mirror of it follows, dump by dump.
    transmitter->start (transmitDumps (m, kind, bank), kind == TransferKind::transmitOneBank);
}

// A receive needs both ports: without them nothing is sent and it says so.
bool MainComp::confirmReceive (int kind)
{
    auto& m = model();

    if (! isOutputOpen (m))
    {
        MessageBoxRunner::showMessage (receiveTitle (kind), noOutputText, this);
        return false;
    }

    if (m.ports == nullptr || ! m.ports->isInputOpen())
    {
        MessageBoxRunner::showMessage (receiveTitle (kind), noInputText, this);
        return false;
    }

    return true;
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

    if (! isOutputOpen (m))
    {
        MessageBoxRunner::showMessage (title, noOutputText, this);
        return false;
    }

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
    const bool receive = isReceive (m.transferKind);

    // The receive's end is noted before the flags go, so the answer still on
    // its way is known for what it is when it comes.
    if (receive)
        m.endBankReceive();

    m.transferRunning = false;
    m.bankReceive = false;

    // Stopped, not deleted: this may run inside its own callback.
    if (receiveWatch != nullptr)
        receiveWatch->stopTimer();

    // A transmit stops after the dump on its way.
    if (transmitter != nullptr)
        transmitter->requestStop();

    if (progressPanel != nullptr)
    {
        progressPanel->setVisible (false);
        progressPanel->exitModalState (0);
    }

    m.transferKind = TransferKind::idle;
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

// While a receive runs: a synthesizer silent for the time-out ends it, as
// CANCEL does, and the message says where it stopped.
void MainComp::watchReceive()
{
    auto& m = model();

    if (progressPanel == nullptr || ! m.transferRunning || ! isReceive (m.transferKind))
    {
        receiveWatch->stopTimer();
        return;
    }

    if (m.getBankReceiveSilenceMs() < MidiCntrState::getBankReceiveTimeoutMs())
        return;

    const int kind = m.transferKind;
    const auto text = receiveStoppedText (kind, m.getBankReceiveSlot());
    finishTransfer();

    // Said from a message of its own, not from inside the timer's callback:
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
    if (! isOutputOpen (model()))
    {
        MessageBoxRunner::showMessage ("Send", noOutputText, this);
        return;
    }

    reloadEditBuffer();
    model().sendProgram (0, -1, model().getEditBuffer());
    ++programsOnTheirWay;
    showStatusText ("SENDING " + editBufferName().trim() + " ...");
}

// What became of a program that SEND, WRITE or a transmit handed over.
void MainComp::showProgramSent (int result, int slot)
{
    programsOnTheirWay = juce::jmax (0, programsOnTheirWay - 1);

    if (result == (int) ProgramSentPayload::noOutput)
    {
        if (progressPanel != nullptr && isTransmit (model().transferKind))
            finishTransfer();

        juce::ignoreUnused (slot);
        showStatusText ("NOT SENT: NO MIDI OUTPUT");
        return;
    }

    if (programsOnTheirWay == 0)
        showStatusText (model().globalsReceived ? onLineText : offLineText);
}
