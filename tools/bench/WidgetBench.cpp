// Benchmarks of the widget kit as a user feels it: painting the program-slot
// grid (the ten rows of the bank panel, and all 99 slots at once) and
// scrolling it by one row, which must ask for a repaint of the grid alone.

#include "MidiCntrState.h"
#include "QmsGrid.h"
#include "../../tests/editor/widgets/RepaintRecorder.h"

#include <benchmark/benchmark.h>

namespace
{
// The grid as the bank panel builds it, `rows` rows of 46 px high, filled with bank 0.
struct GridBench
{
    explicit GridBench (int rows) : grid (&model)
    {
        grid.setColumnWidths ({ 50, 140, 100, 0 });
        grid.setStandardLayout();
        grid.setStandardColours();
        grid.scrollBarWidth = 32;
        grid.fillRows (0, 0);
        grid.setBounds (0, 0, 300, 46 * rows);
        grid.setSelectedRow (1);
    }

    void paintInto (juce::Image& image)
    {
        juce::Graphics g (image);
        grid.paintEntireComponent (g, true);
    }

    MidiCntrState model;
    QmsGrid grid;
};

void paintGrid (benchmark::State& state)
{
    const int rows = (int) state.range (0);
    GridBench bench (rows);
    juce::Image image (juce::Image::ARGB, 300, 46 * rows, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        bench.paintInto (image);
        benchmark::ClobberMemory();
    }

    state.counters["slotsShown"] = juce::jmin (rows, 99);
}

// One wheel step's worth of scrolling, then the grid's repaint at scale 1.
void scrollGridOneRow (benchmark::State& state)
{
    GridBench bench (10);
    juce::Component panel;
    juce::Component sibling;
    panel.setBounds (0, 0, 400, 500);
    bench.grid.setTopLeftPosition (20, 20);
    sibling.setBounds (330, 20, 60, 60);
    panel.addAndMakeVisible (bench.grid);
    panel.addAndMakeVisible (sibling);
    panel.setVisible (true);
    auto& repaints = RepaintRecorder::install (panel);
    juce::Image image (juce::Image::ARGB, 300, 460, true, juce::SoftwareImageType());

    int position = 0, step = 1;
    int scrolls = 0, gridOnly = 0;

    for (auto _ : state)
    {
        if (position + step < 0 || position + step > 89)
            step = -step;

        position += step;
        repaints.areas.clearQuick();
        bench.grid.setScrollPosition (position);
        bench.paintInto (image);

        ++scrolls;
        gridOnly += repaints.areas.size() == 1 && repaints.areas[0] == bench.grid.getBounds() ? 1 : 0;
    }

    // 1 when every scroll asked for exactly one repaint, of the grid's own bounds.
    state.counters["gridOnlyRepaints"] = scrolls > 0 ? (double) gridOnly / (double) scrolls : 0.0;
}
}

BENCHMARK (paintGrid)->Arg (10)->Arg (99)->Unit (benchmark::kMicrosecond);
BENCHMARK (scrollGridOneRow)->Unit (benchmark::kMicrosecond);
