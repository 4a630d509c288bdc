// Benchmarks of the parameter controls as a musician feels them: one step of
// a knob drag on screen (its value comes back through setValue, and the knob,
// only it, is painted again), and setValue of the value already shown, which
// must cost next to nothing. Painted off screen, so no display is needed.

#include "ControlSpecTable.h"
#include "ParDes.h"
#include "QmsCont.h"
#include "VarnixAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// The low-pass filter's "Frequency" knob, 0..164, on its section's scale.
struct KnobOnPanel
{
    explicit KnobOnPanel (float scale)
    {
        processor.model.artwork.loadKnobImages();
        knob.setup (ControlSpecTable::rowsOf (3)[0].spec);
        knob.setScale (scale);
        canvas = juce::Image (juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true);
    }

    VarnixAudioProcessor processor;
    QmsCont knob { &processor, 0 };
    juce::Image canvas;
};

void controlKnobDragStep (benchmark::State& state)
{
    KnobOnPanel panel ((float) state.range (0) / 100.0f);
    int value = 0;

    for (auto _ : state)
    {
        value = (value + 1) % 165;
        panel.knob.setValue (value, ParDes::valueToText (panel.knob.displayKind, value));

        juce::Graphics g (panel.canvas);
        panel.knob.paintEntireComponent (g, false);
    }

    benchmark::DoNotOptimize (panel.knob.getKnobFrame());
}
BENCHMARK (controlKnobDragStep)->Arg (100)->Arg (150)->Unit (benchmark::kMicrosecond);

void controlSetValueUnchanged (benchmark::State& state)
{
    KnobOnPanel panel (1.0f);
    const juce::String text ("100");
    panel.knob.setValue (100, text);

    for (auto _ : state)
        panel.knob.setValue (100, text);

    benchmark::DoNotOptimize (panel.knob.shownValue);
}
BENCHMARK (controlSetValueUnchanged)->Unit (benchmark::kNanosecond);
}
