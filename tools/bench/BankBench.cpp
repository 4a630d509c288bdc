// Benchmarks of the bank panel and its transfers as a musician feels them
// (run under tools/with-display.sh), with the editor window open:
// - a bank receive of 99 programs with the progress panel drawn after every
//   program (drawn:1; drawn:0 leaves the painting out): the plug-in's own
//   cost (each dump handled as the MIDI input thread would, the screen's
//   drain, the progress box painted); on the wire it takes about 37 s;
// - switching bank tabs: the tab's click handled (the program selected on
//   the synthesizer, the grid filled again), the screen's drain, and the
//   grid painted.

#include "BankComp.h"
#include "MainComp.h"
#include "ProcessorRig.h"
#include "ProgBar.h"
#include "QmsGrid.h"
#include "VarnixAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

namespace
{
// The editor window open on a processor talking to a simulated synthesizer
// that leaves requests unanswered: the benchmark hands over the dumps itself.
struct OpenBankPanel
{
    OpenBankPanel()
    {
        rig.synth.setAnswersRequests (false);
        editor.reset (static_cast<VarnixAudioProcessorEditor*> (rig.processor->createEditorIfNeeded()));
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        main().showBankPanel (true);
        drain();

        for (int slot = 0; slot < 99; ++slot)
            dumps.push_back (SimulatedProphet12::makeProgramDump (0x2b, 1, slot, rig.synth.getProgram (1, slot)));
    }

    ~OpenBankPanel() { editor.reset(); }

    MainComp& main() const { return editor->getMainComp(); }
    void drain() { main().handleAsyncUpdate(); }

    // Paints an area of the window (in the window's coordinates), as its
    // peer paints what was asked for.
    void paintArea (juce::Rectangle<int> area)
    {
        if (canvas.getWidth() != editor->getWidth() || canvas.getHeight() != editor->getHeight())
            canvas = juce::Image (juce::Image::RGB, editor->getWidth(), editor->getHeight(), false);

        juce::Graphics g (canvas);
        g.reduceClipRegion (area);
        editor->paintEntireComponent (g, true);
    }

    ProcessorRig rig;
    std::unique_ptr<VarnixAudioProcessorEditor> editor;
    std::vector<LoopbackMidi::Bytes> dumps;
    juce::Image canvas;
};

void bankReceiveWithProgress (benchmark::State& state)
{
    OpenBankPanel bench;
    auto& model = bench.rig.model();

    for (auto _ : state)
    {
        bench.main().startTransfer (TransferKind::receiveOneBank, 1);
        const auto box = bench.main().progressPanel->track->getBounds().getUnion (bench.main().progressPanel->label->getBounds());

        for (const auto& dump : bench.dumps)
        {
            model.handleIncomingMidiMessage (nullptr, juce::MidiMessage (dump.data(), (int) dump.size()));
            bench.drain();

            if (state.range (0) != 0 && bench.main().progressPanel != nullptr)
                bench.paintArea (box);
        }

        if (bench.main().progressPanel != nullptr)
            state.SkipWithError ("the receive did not end");
    }

    state.counters["programs"] = 99;
    bench.rig.settle();
}

void bankTabSwitch (benchmark::State& state)
{
    OpenBankPanel bench;
    auto& panel = *bench.main().bankPanel;
    const auto gridArea = bench.editor->getLocalArea (&panel, panel.grid->getBounds());
    int tab = 0;

    for (auto _ : state)
    {
        tab = (tab + 1) % BankComp::numBankTabs;
        panel.qmsbutClicked (panel.bankTabs[tab]);
        panel.dispatchPendingMessages();
        bench.drain();
        bench.paintArea (gridArea);
    }

    bench.rig.settle();
}
}

BENCHMARK (bankReceiveWithProgress)->ArgName ("drawn")->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->UseRealTime()->Iterations (10);
BENCHMARK (bankTabSwitch)->Unit (benchmark::kMillisecond)->UseRealTime();
