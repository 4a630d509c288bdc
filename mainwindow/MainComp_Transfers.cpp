#include "MainComp.h"

#include "MainMenus.h"
#include "MessageBoxRunner.h"
#include "MIDI_PORTS_Control.h"
#include "ProgBar.h"
#include "ProgramData.h"
#include "ProgramTransmitter.h"
#include "VarnixAudioProcessor.h"
#include "WindowPlacement.h"

// Bank receives and transmits with their progress panel. A receive runs in
// the model, one request per dump received; a transmit runs on the
// ProgramTransmitter's thread, one ProgramDump at a time. Both move the
// panel with BankReceiveStep and end it with BankReceiveDone.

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
constexpr const char* cancelNote = "CANCEL stops it after the program on its way.";
constexpr int numUserBanks = 4;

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

    if (transmit && ! confirmTransmit (kind, bank))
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
        m.bankReceive = true;
        m.sendRequest (MidiCntrState::programDumpRequest, bank, 0);
        return;
    }

    if (transmitter == nullptr)
        transmitter.reset (new ProgramTransmitter (m));

    // Kind 100 changes a bank of the synthesizer to another's programs: the
    // model's mirror of it follows, dump by dump.
    transmitter->start (transmitDumps (m, kind, bank), kind == TransferKind::transmitOneBank);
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

    if (m.ports == nullptr || ! m.ports->isOutputOpen())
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
    m.transferRunning = false;
    m.bankReceive = false;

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
}

// A BankReceiveStep while the progress panel is up.
void MainComp::showTransferStep (int bank, int program)
{
    progressPanel->setProgress (program, ProgBar::transferProgressText (bank, program));
}
