// One block of 512 samples, 2 in and 2 out, through JUCE's VST3 hosting as a
// host runs it: Tollvane's bundle beside the floor, an empty JUCE plug-in
// with the same interface and 882 legacy parameters (TollvaneFloor). The
// difference is what Tollvane itself costs per block. P12_TOLLVANE_VST3 and
// P12_FLOOR_VST3 name other builds of the two bundles to measure instead.
// Also the load and unload of a fresh instance of each, side by side.

#include "SettingsFiles.h"
#include "Vst3Bundle.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> load (const char* bundle)
{
   #if JUCE_LINUX
    // The plug-in keeps its files under $HOME: the benchmark's own folder.
    setenv ("HOME", SettingsFiles::getRootForTesting().getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");
   #endif

    return Vst3Bundle (bundle).createPrepared();
}

void runBlocks (benchmark::State& state, const char* bundle)
{
    auto plugin = load (bundle);

    if (plugin == nullptr)
    {
        state.SkipWithError ("the bundle does not load");
        return;
    }

    juce::AudioBuffer<float> audio (2, Vst3Bundle::blockSize);
    audio.clear();
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    // Arg: MIDI events the host sends into each block (as host_check does).
    const int hostEvents = (int) state.range (0);

    for (auto _ : state)
    {
        for (int i = 0; i < hostEvents; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, i & 0x7f), i * 100);

        plugin->processBlock (audio, midi);
        benchmark::DoNotOptimize (midi.getNumEvents());
        midi.clear();
    }

    plugin->releaseResources();
}

// Another build of either bundle can be measured in its place.
const char* bundle (const char* environmentVariable, const char* built)
{
    const char* other = std::getenv (environmentVariable);
    return other != nullptr && *other != 0 ? other : built;
}

void vst3BlockFloor (benchmark::State& state)    { runBlocks (state, bundle ("P12_FLOOR_VST3", P12_FLOOR_VST3_BUNDLE)); }
void vst3BlockTollvane (benchmark::State& state) { runBlocks (state, bundle ("P12_TOLLVANE_VST3", P12_TOLLVANE_VST3_BUNDLE)); }

BENCHMARK (vst3BlockFloor)->Arg (0)->Arg (3)->Unit (benchmark::kMicrosecond);
BENCHMARK (vst3BlockTollvane)->Arg (0)->Arg (3)->Unit (benchmark::kMicrosecond);

// A fresh instance made ready to play and deleted again, as a host does
// when it adds a track or only reads the plug-in's description: Tollvane
// and the floor one after the other in each iteration, so both meet the
// same machine. Reports the median of each in milliseconds and their ratio
// (the iteration's time is the sum of both).
double millisecondsToLoadAndUnload (Vst3Bundle& bundle)
{
    const auto start = std::chrono::steady_clock::now();
    auto plugin = bundle.createPrepared();

    if (plugin == nullptr)
        return -1.0;

    plugin->releaseResources();
    plugin.reset();
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

void vst3LoadAndUnload (benchmark::State& state)
{
   #if JUCE_LINUX
    setenv ("HOME", SettingsFiles::getRootForTesting().getFullPathName().toRawUTF8(), 1);
    unsetenv ("XDG_CONFIG_HOME");
   #endif

    Vst3Bundle floor (bundle ("P12_FLOOR_VST3", P12_FLOOR_VST3_BUNDLE));
    Vst3Bundle tollvane (bundle ("P12_TOLLVANE_VST3", P12_TOLLVANE_VST3_BUNDLE));

    // Once each before measuring: the modules, their first-use statics and
    // the plug-in's settings files (written on a first start) are in place.
    if (millisecondsToLoadAndUnload (floor) < 0.0 || millisecondsToLoadAndUnload (tollvane) < 0.0)
    {
        state.SkipWithError ("a bundle does not load");
        return;
    }

    std::vector<double> floorMs, tollvaneMs;

    for (auto _ : state)
    {
        floorMs.push_back (millisecondsToLoadAndUnload (floor));
        tollvaneMs.push_back (millisecondsToLoadAndUnload (tollvane));
        state.SetIterationTime ((floorMs.back() + tollvaneMs.back()) / 1000.0);
    }

    const auto floorMedian = median (floorMs), tollvaneMedian = median (tollvaneMs);
    state.counters["floor_ms"] = floorMedian;
    state.counters["tollvane_ms"] = tollvaneMedian;
    state.counters["ratio"] = floorMedian > 0.0 ? tollvaneMedian / floorMedian : 0.0;
}
BENCHMARK (vst3LoadAndUnload)->Iterations (21)->UseManualTime()->Unit (benchmark::kMillisecond);
} // namespace
