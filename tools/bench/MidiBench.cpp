// Benchmarks of the plug-in's own cost in talking to the synthesizer: a
// whole bank receive from the simulated Prophet 12 over loopback devices
// with no transport delay, one host automation change that sends NRPN, and
// what SEND, WRITE and an output switch cost their caller on a 5-pin wire.

#include "LoopbackMidi.h"
#include "ParameterTable.h"
#include "SimulatedProphet12.h"
#include "VarnixAudioProcessor.h"

#include <benchmark/benchmark.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
struct SynthRig
{
    SynthRig()
    {
        auto& model = processor.model;
        model.selectInputPort (model.findInputPort (synth.fromSynth));
        model.selectOutputPort (model.findOutputPort (synth.toSynth));
    }

    ~SynthRig() { processor.model.closeInputPort(); }

    LoopbackMidi midi;
    ScopedLoopbackMidi useLoopback { midi };
    SimulatedProphet12 synth { midi };
    VarnixAudioProcessor processor;
};

// Wakes the benchmark when the receive's last code is posted.
struct ReceiveDoneWaiter : public MidiCntrStateListener
{
    void commandPosted (MidiCntrState& model) override
    {
        model.takeCommands (codes);

        if (codes.contains (makeCommand (CommandFamily::BankReceiveDone)))
            done.signal();

        codes.clearQuick();
    }

    juce::Array<CommandCode> codes;
    juce::WaitableEvent done;
};

void bankReceive (benchmark::State& state)
{
    SynthRig rig;
    auto& model = rig.processor.model;
    ReceiveDoneWaiter waiter;
    waiter.codes.ensureStorageAllocated (512);
    model.addMidiCntrStateListener (&waiter);

    for (auto _ : state)
    {
        model.transferRunning = true;
        model.bankReceive = true;
        model.transferKind = TransferKind::receiveOneBank;
        model.sendRequest (MidiCntrState::programDumpRequest, 1, 0);

        if (! waiter.done.wait (20000))
            state.SkipWithError ("the bank receive did not finish");
    }

    model.removeMidiCntrStateListener (&waiter);
    model.transferRunning = false;
    model.bankReceive = false;
    model.transferKind = TransferKind::idle;
}
BENCHMARK (bankReceive)->Unit (benchmark::kMillisecond)->UseRealTime();

void hostAutomationSendingNrpn (benchmark::State& state)
{
    SynthRig rig;
    const int hostIndex = ParameterTable::get().getHostIndex (85);   // "LPF Freq"
    float value = 0.25f;

    for (auto _ : state)
    {
        rig.processor.setParameter (hostIndex, value);
        value = value == 0.25f ? 0.75f : 0.25f;
    }

    rig.midi.waitUntilQuiet();
}
BENCHMARK (hostAutomationSendingNrpn)->Unit (benchmark::kMicrosecond);

// SEND > Current Preset (write 0) and WRITE (write 1) as the window does
// them, on a wire at 5-pin speed (3125 bytes/s): the dump takes 377 ms on
// the wire (WRITE's bank select and program change 150 ms more); the call
// only hands it over, so the message thread is back within microseconds.
// Each round waits, untimed, until everything went out.
void sendProgramAtMidiSpeed (benchmark::State& state)
{
    SynthRig rig;
    rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
    auto& model = rig.processor.model;
    const auto program = model.getEditBuffer();
    const bool write = state.range (0) != 0;
    constexpr int bank = 1, slot = 4;

    for (auto _ : state)
    {
        if (write)
        {
            model.sendProgram (bank, slot, program);
            model.storeProgram (true, bank, slot, program);
            model.selectProgram (bank * Bank_Program::numSlots + slot, true, true);
        }
        else
        {
            model.sendProgram (0, -1, program);
        }

        state.PauseTiming();

        if (! rig.midi.waitUntilQuiet())
            state.SkipWithError ("the program did not go out");

        state.ResumeTiming();
    }
}
BENCHMARK (sendProgramAtMidiSpeed)->ArgName ("write")->Arg (0)->Arg (1)->Iterations (12)
    ->Unit (benchmark::kMicrosecond)->UseRealTime();

// What an output switch on the MIDI page costs the message thread while a
// dump's slice is in the driver's hands on a 5-pin wire.
void outputSwitchWhileADumpIsOnTheWire (benchmark::State& state)
{
    SynthRig rig;
    rig.midi.addOutputDevice ("Second Out");
    rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
    auto& model = rig.processor.model;
    const auto program = model.getEditBuffer();
    const int synthOutput = model.findOutputPort (rig.synth.toSynth);
    const int secondOutput = model.findOutputPort ("Second Out");

    for (auto _ : state)
    {
        state.PauseTiming();
        model.selectOutputPort (synthOutput);
        model.sendProgram (0, -1, program);

        for (int i = 0; i < 20000 && rig.midi.bytesOnTheWire (rig.synth.toSynth) == 0; ++i)
            juce::Thread::sleep (1);

        state.ResumeTiming();
        model.selectOutputPort (secondOutput);
        state.PauseTiming();

        if (! rig.midi.waitUntilQuiet())
            state.SkipWithError ("the sender did not come back");

        state.ResumeTiming();
    }
}
BENCHMARK (outputSwitchWhileADumpIsOnTheWire)->Iterations (12)->Unit (benchmark::kMicrosecond)->UseRealTime();
} // namespace
