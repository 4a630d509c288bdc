// Benchmarks of the MIDI pages as a user feels them: opening the MIDI setup
// page at the main window's size, opening the global settings page inside
// it, and one edit of a global knob with its repaint, which must ask for the
// knob's own area alone.

#include "Global_Container.h"
#include "MIDI_Setup.h"
#include "MidiCntrState.h"
#include "RepaintRecorder.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int mainWidth = 1200, mainHeight = 730;

void paintInto (juce::Image& image, juce::Component& component)
{
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
}

void midiPageOpen (benchmark::State& state)
{
    MidiCntrState model;
    juce::Image image (juce::Image::ARGB, mainWidth, mainHeight, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        MIDI_Setup page (model);
        page.setDeviceLists ({ "Prophet 12 Out", "USB MIDI Interface" }, { "Prophet 12 In", "USB MIDI Interface" });
        page.layout (mainWidth, mainHeight);
        paintInto (image, page);
        benchmark::ClobberMemory();
    }
}

void globalsPageOpen (benchmark::State& state)
{
    MidiCntrState model;
    juce::Image image (juce::Image::ARGB, 750, 350, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        Global_Container page (model);
        page.setBounds (0, 0, 750, 350);
        paintInto (image, page);
        benchmark::ClobberMemory();
    }
}

// One edit of the Coarse knob (no output open: the NRPN is dropped), then
// the knob's repaint.
void globalKnobEdit (benchmark::State& state)
{
    MidiCntrState model;
    juce::Component parent;
    Global_Container page (model);
    parent.setBounds (0, 0, 800, 700);
    page.setBounds (38, 285, 750, 350);
    parent.addAndMakeVisible (page);
    parent.setVisible (true);
    auto& repaints = RepaintRecorder::install (parent);
    auto& knob = *page.getControl (0);
    juce::Image image (juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true, juce::SoftwareImageType());
    int edits = 0, knobOnly = 0;

    for (auto _ : state)
    {
        repaints.areas.clearQuick();
        knob.setValue (knob.getValue() == 12 ? 13 : 12);
        paintInto (image, knob);

        ++edits;
        knobOnly += repaints.areas.size() == 1 && repaints.areas[0] == knob.getBounds() + page.getPosition() ? 1 : 0;
    }

    // 1 when every edit asked for exactly one repaint, of the knob's own bounds.
    state.counters["knobOnlyRepaints"] = edits > 0 ? (double) knobOnly / (double) edits : 0.0;
}
}

BENCHMARK (midiPageOpen)->Unit (benchmark::kMicrosecond);
BENCHMARK (globalsPageOpen)->Unit (benchmark::kMicrosecond);
BENCHMARK (globalKnobEdit)->Unit (benchmark::kMicrosecond);
