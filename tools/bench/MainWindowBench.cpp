// Benchmarks of the plug-in's window as a musician feels it (run under
// tools/with-display.sh): opening the editor at 1200 x 730 until its first
// paint is done, closing it (as opened, and after a resize, which writes the
// geometry file, and with the librarian open on a library of 10,000
// programs), the full refresh after a program change with every control
// updated and painted, an idle open editor over 5 s, which should ask for no
// repaint at all and cost next to no processor time, and a flood of program
// changes from the synthesizer's port over 5 s, whose longest drain of the
// command queue must stay within a frame or so.

#include "EditorPanel.h"
#include "LCD_Comp.h"
#include "Lib_Manager_Comp.h"
#include "Lib_Manager_Win.h"
#include "LibraryFile.h"
#include "LoopbackMidi.h"
#include "MainComp.h"
#include "RepaintRecorder.h"
#include "SimulatedProphet12.h"
#include "TempSettingsFolder.h"
#include "VarnixAudioProcessor.h"
#include "VarnixAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#if JUCE_LINUX || JUCE_MAC
 #include <time.h>
#endif

namespace juce
{
// JUCE's own step of the message loop (its plug-in client's Linux message
// thread declares it alike): dispatches one event, sleeping until one comes.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// A processor connected to a simulated synthesizer, whose editor a host opens.
struct HostedPlugin
{
    HostedPlugin()
    {
        auto& model = processor.model;
        model.selectInputPort (model.findInputPort (synth.fromSynth));
        model.selectOutputPort (model.findOutputPort (synth.toSynth));
    }

    ~HostedPlugin() { close(); }

    VarnixAudioProcessorEditor& open()
    {
        editor.reset (static_cast<VarnixAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        return *editor;
    }

    // Paints the window now, as its peer would: the page and the sections
    // from their cached images, redrawing what changed in them. (The peer
    // itself skips a paint while the display still has its last one pending,
    // which a tight loop always finds.)
    void paintNow()
    {
        if (canvas.getWidth() != editor->getWidth() || canvas.getHeight() != editor->getHeight())
            canvas = juce::Image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), false);

        juce::Graphics g (canvas);
        editor->paintEntireComponent (g, true);
    }

    void close() { editor.reset(); }

    void settle (int ms = 200)
    {
        midi.waitUntilQuiet();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    TempSettingsFolder settings;
    LoopbackMidi midi;
    ScopedLoopbackMidi useLoopback { midi };
    SimulatedProphet12 synth { midi };
    VarnixAudioProcessor processor;
    std::unique_ptr<VarnixAudioProcessorEditor> editor;
    juce::Image canvas;
};

void mainWindowOpen (benchmark::State& state)
{
    HostedPlugin plugin;

    for (auto _ : state)
    {
        plugin.open();
        plugin.paintNow();

        state.PauseTiming();
        plugin.settle (20);
        plugin.close();
        state.ResumeTiming();
    }
}
BENCHMARK (mainWindowOpen)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (20);

void mainWindowClose (benchmark::State& state)
{
    HostedPlugin plugin;

    for (auto _ : state)
    {
        // Closed as a musician closes it: open a while, nothing left to draw.
        state.PauseTiming();
        plugin.open();
        plugin.settle (300);
        state.ResumeTiming();

        plugin.close();
    }
}
BENCHMARK (mainWindowClose)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (20);

// The same close after the window was resized: it writes the geometry file
// (a close that changed nothing writes none).
void mainWindowCloseAfterResize (benchmark::State& state)
{
    HostedPlugin plugin;
    int width = 1100;

    for (auto _ : state)
    {
        state.PauseTiming();
        plugin.open().setSize (width, 720);
        width = width == 1100 ? 1000 : 1100;
        plugin.settle (300);
        state.ResumeTiming();

        plugin.close();
    }
}
BENCHMARK (mainWindowCloseAfterResize)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (20);

// The editor closed with the librarian open on a library of 10,000 programs,
// nothing changed in it.
void mainWindowCloseWithLibraryOf10000 (benchmark::State& state)
{
    HostedPlugin plugin;
    juce::MemoryBlock records (10000 * 1024, true);

    for (int k = 0; k < 10000; ++k)
        for (int i = 0; i < 1024; ++i)
            records[(size_t) k * 1024 + (size_t) i] = (char) ((i * 7 + k) & 0x7f);

    SettingsFiles::writeFileBytes (SettingsFiles::getLibraryFile(), LibraryFile::buildImage (records));

    for (auto _ : state)
    {
        state.PauseTiming();
        plugin.open();
        auto& main = plugin.editor->getMainComp();
        main.openLibrarian();
        main.librarianWindow->getContent().showLibrary();
        plugin.settle (300);
        state.ResumeTiming();

        plugin.close();

        state.PauseTiming();
        plugin.processor.model.library.waitUntilWritten();
        state.ResumeTiming();
    }
}
BENCHMARK (mainWindowCloseWithLibraryOf10000)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (10);

// A program change: the EditBuffer takes another program, the page shows it
// all and the window paints what changed.
void mainWindowRefreshAll (benchmark::State& state)
{
    HostedPlugin plugin;
    auto& main = plugin.open().getMainComp();
    plugin.settle();
    auto& model = plugin.processor.model;

    juce::MemoryBlock programs[2] { model.getSynthBankProgram (4, 0), model.getSynthBankProgram (4, 17) };
    int next = 0;

    for (auto _ : state)
    {
        model.applyProgramToCurrentHostProgram (static_cast<const juce::uint8*> (programs[next].getData()));
        next ^= 1;
        main.handleCommandCode (makeCommand (CommandFamily::EditBufferChanged));
        plugin.paintNow();
    }
}
BENCHMARK (mainWindowRefreshAll)->Unit (benchmark::kMillisecond)->UseRealTime();

// An open editor with nothing changing, for 5 s: the repaints it asks for,
// how often the message thread woke up, and the message thread's own
// processor time as a share of one core. The message loop here sleeps until
// an event comes, as a host's does (runDispatchLoopUntil would poll every
// millisecond and bury the editor's share under its own), and the time is
// the thread's alone, not the MIDI threads' of the loopback and the
// simulated synthesizer.
double messageThreadSeconds()
{
   #if JUCE_LINUX || JUCE_MAC
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
   #else
    return (double) std::clock() / CLOCKS_PER_SEC;
   #endif
}

struct IdleMeasure
{
    double percentOfCore = 0.0;
    int wakeUps = 0;
};

IdleMeasure measureIdle (double seconds)
{
    bool over = false;
    juce::Timer::callAfterDelay ((int) (seconds * 1000.0), [&over] { over = true; });

    IdleMeasure measure;
    const auto start = messageThreadSeconds();

    while (! over)
    {
        juce::dispatchNextMessageOnSystemQueue (false);
        ++measure.wakeUps;
    }

    measure.percentOfCore = 100.0 * (messageThreadSeconds() - start) / seconds;
    --measure.wakeUps;   // the end of the measure itself
    return measure;
}

void mainWindowIdle (benchmark::State& state)
{
    constexpr double seconds = 5.0;
    HostedPlugin plugin;
    plugin.settle (500);
    const auto withoutEditor = measureIdle (seconds);

    auto& editor = plugin.open();
    plugin.settle (1000);
    auto& recorder = RepaintRecorder::install (editor);

    for (auto _ : state)
    {
        recorder.areas.clear();
        const auto withEditor = measureIdle (seconds);

        state.counters["repaints"] = (double) recorder.areas.size();
        state.counters["cpu_percent_of_core"] = withEditor.percentOfCore;
        state.counters["cpu_percent_without_editor"] = withoutEditor.percentOfCore;
        state.counters["wakeups_per_s"] = withEditor.wakeUps / seconds;
        state.counters["wakeups_per_s_without_editor"] = withoutEditor.wakeUps / seconds;
    }
}
BENCHMARK (mainWindowIdle)->Unit (benchmark::kSecond)->UseRealTime()->Iterations (1);

//==============================================================================
// A main window whose every drain of the command queue is timed, opened
// on the desktop as the editor opens it.
struct TimedMainComp : public MainComp
{
    using MainComp::MainComp;

    void handleAsyncUpdate() override
    {
        const auto start = juce::Time::getHighResolutionTicks();
        MainComp::handleAsyncUpdate();
        const auto ms = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - start) * 1000.0;
        longestDrainMs = juce::jmax (longestDrainMs, ms);
        ++drains;
    }

    double longestDrainMs = 0.0;
    int drains = 0;
};

// How long the message thread kept everything else waiting: the longest
// gap between the calls of a 10 ms timer.
struct TimerGap : private juce::Timer
{
    TimerGap() { startTimer (10); }
    ~TimerGap() override { stopTimer(); }

    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();

        if (last > 0.0)
            longestMs = juce::jmax (longestMs, now - last);

        last = now;
    }

    double last = 0.0, longestMs = 0.0;
};

// `perSecond` program changes a second for 5 s from the synthesizer's port
// (a MIDI feedback loop, a faulty device), each naming another program,
// while the message loop runs as a host's does. Counters: the longest drain
// of the command queue, the longest gap of a 10 ms timer (what else waited
// for the message thread: drains, paints and all), and whether the page
// ended showing the last program.
void mainWindowProgramChangeFlood (benchmark::State& state)
{
    const int perSecond = (int) state.range (0);
    constexpr double seconds = 5.0;
    HostedPlugin plugin;
    auto& model = plugin.processor.model;

    for (auto _ : state)
    {
        TimedMainComp main (&plugin.processor);
        main.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        main.setTopLeftPosition (40, 40);
        main.setVisible (true);
        plugin.settle (500);
        main.longestDrainMs = 0.0;
        main.drains = 0;

        std::atomic<bool> sent { false };
        const int total = (int) (perSecond * seconds);
        const int lastProgram = (total - 1) % 98 + 1;   // 1..98, never the program before it

        std::thread device ([&]
        {
            const auto start = std::chrono::steady_clock::now();
            const auto step = std::chrono::duration<double> (1.0 / perSecond);

            for (int i = 0; i < total; ++i)
            {
                std::this_thread::sleep_until (start + std::chrono::duration_cast<std::chrono::steady_clock::duration> (step * i));
                plugin.synth.sendProgramChange (i % 98 + 1);
            }

            sent = true;
        });

        TimerGap gap;
        const auto shown = [&] { return main.editorPage->getProgramDisplay().program == lastProgram; };

        while (! (sent && model.getCurrentFlatProgram() == lastProgram && ! main.isUpdatePending() && shown()))
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

        device.join();
        plugin.settle();

        state.counters["longest_drain_ms"] = main.longestDrainMs;
        state.counters["longest_timer_gap_ms"] = gap.longestMs;
        state.counters["drains"] = main.drains;
        state.counters["ends_on_last_program"] = shown() && model.getCurrentFlatProgram() == lastProgram ? 1 : 0;
    }
}
BENCHMARK (mainWindowProgramChangeFlood)->Arg (1500)->Arg (10000)->Unit (benchmark::kSecond)->UseRealTime()->Iterations (1);
}
