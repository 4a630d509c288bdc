// Benchmarks of the keyboard panel: a key press to its MIDI note arriving at
// a loopback device (from the on-screen piano and from the computer
// keyboard), and a mouse glissando over all 65 keys in a real window,
// counting the repaints it asks for (run under tools/with-display.sh).

#include "KeyBrd.h"
#include "LoopbackMidi.h"
#include "MidiCntrState.h"
#include "RepaintCounter.h"
#include "WindowTest.h"

#include <benchmark/benchmark.h>

namespace
{
// The model with its output on a loopback device that reports each note-on.
struct NoteRig
{
    static constexpr const char* deviceName = "Bench Synth In";

    NoteRig()
    {
        midi.addOutputDevice (deviceName, [this] (const juce::uint8* data, int size)
        {
            if (size == 3 && (data[0] & 0xf0) == 0x90 && data[2] > 0)
                noteArrived.signal();
        });

        model = std::make_unique<MidiCntrState>();
        model->selectOutputPort (model->findOutputPort (deviceName));
        panel = std::make_unique<KeyBrd> (model.get());
        panel->setScale (1.0f, 300, 1200, 175);
    }

    ~NoteRig()
    {
        panel.reset();
        model.reset();
    }

    LoopbackMidi midi;
    ScopedLoopbackMidi useLoopback { midi };
    std::unique_ptr<MidiCntrState> model;
    std::unique_ptr<KeyBrd> panel;
    juce::WaitableEvent noteArrived;
};

void keyboardPianoKeyToNoteAtLoopback (benchmark::State& state)
{
    NoteRig rig;
    auto& key = *rig.panel->piano->keys[12];

    for (auto _ : state)
    {
        key.press (100);

        if (! rig.noteArrived.wait (1000))
            state.SkipWithError ("the note never arrived");

        state.PauseTiming();
        key.release();
        rig.midi.waitUntilQuiet();
        state.ResumeTiming();
    }
}
BENCHMARK (keyboardPianoKeyToNoteAtLoopback)->Unit (benchmark::kMicrosecond)->UseRealTime();

void keyboardComputerKeyToNoteAtLoopback (benchmark::State& state)
{
    NoteRig rig;
    auto& label = *rig.panel->noteLabel;
    label.isKeyDown = [] (int) { return false; };
    const juce::KeyPress z ('z');

    for (auto _ : state)
    {
        label.keyPressed (z);

        if (! rig.noteArrived.wait (1000))
            state.SkipWithError ("the note never arrived");

        state.PauseTiming();
        label.keyStateChanged (false);
        rig.midi.waitUntilQuiet();
        state.ResumeTiming();
    }
}
BENCHMARK (keyboardComputerKeyToNoteAtLoopback)->Unit (benchmark::kMicrosecond)->UseRealTime();

// One glissando along the upper row over all 65 keys, the message loop
// running between mouse moves as it does at a real mouse's rate (not timed),
// so every key's own repaint timer fires. Counts what asked to be repainted.
void keyboardGlissandoRepaints (benchmark::State& state)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError ("needs a display (tools/with-display.sh)");
        return;
    }

    NoteRig rig;
    juce::Component parent;
    parent.setSize (1240, 600);
    parent.addAndMakeVisible (*rig.panel);
    rig.panel->setScale (1.0f, 300, 1200, 175);
    WindowTest::OnScreen onScreen (parent);

    auto& piano = *rig.panel->piano;
    auto& overlay = *piano.overlay;
    std::vector<RepaintCounter*> keyCounters;

    for (auto* key : piano.keys)
        key->setCachedComponentImage (keyCounters.emplace_back (new RepaintCounter (*key)));

    // Every key's repaint passes up through the panel: the largest area the
    // panel is asked to repaint shows whether anything beyond a key was.
    auto* panelCounter = new RepaintCounter (*rig.panel);
    rig.panel->setCachedComponentImage (panelCounter);

    int keyRequests = 0, keysRepainted = 0, keysShownWrong = 0, glissandos = 0;

    for (auto _ : state)
    {
        state.PauseTiming();
        WindowTest::pump (50);
        for (auto* c : keyCounters)
            c->requests = 0;
        panelCounter->largest = {};
        state.ResumeTiming();

        WindowTest::mouseDown (overlay, { 2.0f, 10.0f });

        for (auto* key : piano.keys)
        {
            WindowTest::mouseDrag (overlay, { key->upperLeft + 1.0f, 10.0f });
            state.PauseTiming();
            WindowTest::pump (25);
            state.ResumeTiming();
        }

        WindowTest::mouseUp (overlay, { piano.keys.getLast()->upperLeft + 1.0f, 10.0f });

        state.PauseTiming();
        WindowTest::pump (50);
        for (auto* c : keyCounters)
        {
            keyRequests += c->requests;
            keysRepainted += c->requests > 0 ? 1 : 0;
        }
        for (auto* key : piano.keys)
            keysShownWrong += key->shownDown != key->down ? 1 : 0;
        ++glissandos;
        state.ResumeTiming();
    }

    const double n = juce::jmax (1, glissandos);
    state.counters["keyRepaintsPerGlissando"] = (double) keyRequests / n;
    state.counters["keysRepaintedPerGlissando"] = (double) keysRepainted / n;
    state.counters["keysShownWrong"] = (double) keysShownWrong / n;
    state.counters["largestPanelRepaintPx"] = (double) (panelCounter->largest.getWidth() * panelCounter->largest.getHeight());
}
BENCHMARK (keyboardGlissandoRepaints)->Unit (benchmark::kMillisecond)->Iterations (3)->UseRealTime();
} // namespace
