// Benchmarks of the engine's hot paths: the processor's start-up and
// shutdown (with a full bank cache on disk), one block callback, and the
// packing of one program. Runs in a temporary settings folder.

#include "VarnixAudioProcessor.h"
#include "SettingsFiles.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <chrono>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

namespace
{
void processorStartup (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto processor = std::make_unique<VarnixAudioProcessor>();
        benchmark::DoNotOptimize (processor.get());
        state.PauseTiming();
        processor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK (processorStartup)->Unit (benchmark::kMillisecond);

void processorShutdown (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto processor = std::make_unique<VarnixAudioProcessor>();
        state.ResumeTiming();
        processor.reset();
    }
}
BENCHMARK (processorShutdown)->Unit (benchmark::kMillisecond);

// One block with `range (0)` MIDI events queued for the host. Pausing the
// timer around the queuing would cost more than the block itself, so /0
// queues nothing and runs untouched, and /64 times each block on its own
// (manual time: two reads of the steady clock) after queuing its events.
void blockCallback (benchmark::State& state)
{
    const int queuedEvents = (int) state.range (0);
    VarnixAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 44100.0, 512);
    processor.prepareToPlay (44100.0, 512);

    juce::AudioBuffer<float> audio (2, 512);
    audio.clear();
    juce::MidiBuffer midi;
    midi.ensureSize (8192);
    const auto message = juce::MidiMessage::controllerEvent (1, 7, 64);

    if (queuedEvents == 0)
    {
        for (auto _ : state)
        {
            processor.processBlock (audio, midi);
            benchmark::DoNotOptimize (midi.getNumEvents());
        }

        return;
    }

    for (auto _ : state)
    {
        for (int i = 0; i < queuedEvents; ++i)
            processor.model.addHostMidiEvent (message, (juce::uint32) (1000 + i));

        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (audio, midi);
        benchmark::DoNotOptimize (midi.getNumEvents());
        state.SetIterationTime (std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK (blockCallback)->Arg (0)->Unit (benchmark::kMicrosecond);
BENCHMARK (blockCallback)->Arg (64)->UseManualTime()->Unit (benchmark::kMicrosecond);

void packAndUnpackProgram (benchmark::State& state)
{
    juce::MemoryBlock program (1024);
    juce::Random random (1);
    for (size_t i = 0; i < program.getSize(); ++i)
        program[i] = (char) random.nextInt (256);

    juce::MemoryBlock unpacked;

    for (auto _ : state)
    {
        const auto packed = packProgramData (program.getData(), program.getSize());
        unpackMsbData (packed.getData(), packed.getSize(), unpacked);
        benchmark::DoNotOptimize (unpacked.getData());
    }
}
BENCHMARK (packAndUnpackProgram)->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    const auto root = juce::File::createTempFile ("tollvane-bench");
    root.createDirectory();
    SettingsFiles::setRootForTesting (root);

    // A first instance writes the settings and a full bank cache, so the
    // measured start-ups read a cache as a musician's second start does.
    VarnixAudioProcessor().model.synthBanks.size();

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    SettingsFiles::setRootForTesting ({});
    root.deleteRecursively();
    return 0;
}
