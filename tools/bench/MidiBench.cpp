// Benchmarks of the plug-in's own cost in talking to the synthesizer: a
// whole bank receive from the simulated Prophet 12 over loopback devices
// with no transport delay, one host automation change that sends NRPN, and
// what SEND, WRITE and an output switch cost their caller on a 5-pin wire,
// the longest block of the host's audio thread while the synthesizer
// floods the plug-in, and how far the synthesizer lags behind the host's
// automation on a 5-pin wire.

#include "HostAutomation.h"
#include "LoopbackMidi.h"
#include "ParameterTable.h"
#include "SimulatedProphet12.h"
#include "VarnixAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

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
// The longest block of a host's audio thread, which automates a parameter
// and runs a block every 2 ms, while the synthesizer floods the plug-in with
// 50,000 NRPN a second (flood 0) or 10,000 program changes a second (flood
// 1) and the message thread takes what they bring. The audio thread waits
// for nobody, so its longest block stays far below its period. Reported as
// the manual time, and with the median beside it.
void longestBlockDuringAFlood (benchmark::State& state)
{
    SynthRig rig;
    auto& processor = rig.processor;
    processor.setPlayConfigDetails (2, 2, 44100.0, 512);
    processor.prepareToPlay (44100.0, 512);
    const bool programChanges = state.range (0) != 0;
    const int hostIndex = ParameterTable::get().getHostIndex (85);   // "LPF Freq"
    const int nrpn = ParameterTable::get().getNrpn (86);             // "Resonance"

    for (auto _ : state)
    {
        std::atomic<bool> stop { false };
        std::vector<double> blocks;
        blocks.reserve (2000);

        std::thread audio ([&] {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            float value = 0.25f;

            while (! stop)
            {
                const auto start = juce::Time::getHighResolutionTicks();
                processor.setParameter (hostIndex, value);
                processor.processBlock (buffer, midi);
                blocks.push_back (juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start));
                value = value == 0.25f ? 0.75f : 0.25f;
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });

        // 100 NRPN or 20 program changes every 2 ms.
        std::thread synthesizer ([&] {
            for (int i = 0; ! stop; ++i)
            {
                for (int n = 0; n < (programChanges ? 20 : 100); ++n)
                {
                    if (programChanges)
                        rig.synth.sendProgramChange ((i + n) % 99);
                    else
                        rig.synth.turnNrpn (nrpn, (i + n) % 128);
                }

                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });

        const auto end = juce::Time::getMillisecondCounter() + 1500;

        while (juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        stop = true;
        audio.join();
        synthesizer.join();
        rig.midi.waitUntilQuiet();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);

        std::sort (blocks.begin(), blocks.end());
        state.SetIterationTime (blocks.empty() ? 0.0 : blocks.back());
        state.counters["median_us"] = blocks.empty() ? 0.0 : blocks[blocks.size() / 2] * 1.0e6;
        state.counters["blocks"] = (double) blocks.size();
    }

    processor.releaseResources();
}
BENCHMARK (longestBlockDuringAFlood)->ArgName ("flood")->Arg (0)->Arg (1)->Iterations (1)
    ->UseManualTime()->Unit (benchmark::kMicrosecond);

// How long after the host's automation stops the synthesizer holds what the
// plug-in holds, on a 5-pin wire (3125 bytes a second): the host runs a
// block every 2 ms and moves `params` sound parameters in each, for `s`
// seconds, far more than the wire carries. Reported as the manual time (the
// lag); a synthesizer still off after two minutes reports that bound, with
// the bytes still off beside it.
void wireLagAfterAutomation (benchmark::State& state)
{
    const auto parameters = HostAutomation::pickParameters ((int) state.range (0));
    const int seconds = (int) state.range (1);
    constexpr double giveUpMs = 120000.0;

    SynthRig rig;
    rig.midi.setWireSpeed (rig.synth.toSynth, 3125);
    auto& model = rig.processor.model;
    auto* messages = juce::MessageManager::getInstance();

    const auto bytesOff = [&] {
        const auto block = model.getEditBuffer();
        const auto* ours = static_cast<const juce::uint8*> (block.getData());
        const auto theirs = rig.synth.getEditBuffer();
        int off = 0;

        for (size_t i = 0; i < theirs.size() && i < block.getSize(); ++i)
            off += ours[i] != theirs[i] ? 1 : 0;

        return off + (theirs.size() != block.getSize() ? 1 : 0);
    };

    for (auto _ : state)
    {
        // Both start on the same sound.
        model.sendProgram (0, -1, model.getEditBuffer());

        if (! rig.midi.waitUntilQuiet())
            state.SkipWithError ("the sound did not go out");

        double lagMs = 0.0;
        int off = 0;
        {
            HostAutomation automation (rig.processor, parameters, seconds * 1000);

            while (! automation.hasFinished())
                messages->runDispatchLoopUntil (5);

            const auto end = juce::Time::getMillisecondCounterHiRes();

            while ((off = bytesOff()) > 0 && juce::Time::getMillisecondCounterHiRes() - end < giveUpMs)
                messages->runDispatchLoopUntil (5);

            lagMs = juce::Time::getMillisecondCounterHiRes() - end;
        }

        state.SetIterationTime (lagMs / 1000.0);
        state.counters["bytes_off"] = (double) off;
        state.counters["nrpn_received"] = (double) rig.synth.getReceivedNrpn().size();
    }
}
BENCHMARK (wireLagAfterAutomation)->ArgNames ({ "params", "s" })->Args ({ 8, 10 })->Args ({ 300, 5 })
    ->Iterations (1)->UseManualTime()->Unit (benchmark::kMillisecond);
} // namespace
