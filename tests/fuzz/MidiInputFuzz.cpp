// The MIDI input stream as a driver may deliver it: any bytes, cut at any
// points into the pieces handleIncomingMidiMessage and
// handlePartialSysexMessage receive, while a bank receive of any kind runs
// or not and while the connection check is shown or not. Afterwards the
// window and the processor take their queues as they would.

#include "FuzzInput.h"
#include "VarnixAudioProcessor.h"

namespace
{
int transferKindFrom (uint8_t choice)
{
    const int kinds[] = { TransferKind::idle, TransferKind::receiveOneBank, TransferKind::receiveAllUserBanks,
                          TransferKind::receiveAllFactoryBanks, TransferKind::transmitOneBank, 12345 };
    return kinds[choice % 6];
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::setUp();
    FuzzEnvironment::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzInput input (data, size);
    auto& model = FuzzEnvironment::processor().model;

    const auto mode = input.byte();
    model.bankReceive = (mode & 1) != 0;
    model.transferRunning = (mode & 2) != 0;
    model.connectionCheckShown = (mode & 4) != 0;
    model.transferKind = transferKindFrom (input.byte());

    while (! input.isEmpty())
    {
        // Each piece: how it is delivered and how long it is.
        const auto how = input.byte();
        const auto piece = input.take ((size_t) (how & 0x3f) + 1);

        if ((how & 0xc0) == 0xc0)
            model.handlePartialSysexMessage (nullptr, piece.data(), (int) piece.size(), 0.0);
        else
            model.handleIncomingMidiMessage (nullptr, juce::MidiMessage (piece.data(), (int) piece.size(), 0.0));

        if ((how & 0xc0) == 0x80)
        {
            // The window takes its codes, the processor drains the synthesizer's changes.
            juce::Array<CommandCode> codes;
            model.takeCommands (codes);
            FuzzEnvironment::processor().changeListenerCallback (&model);
        }
    }

    juce::Array<CommandCode> codes;
    model.takeCommands (codes);
    FuzzEnvironment::processor().changeListenerCallback (&model);
    return 0;
}
