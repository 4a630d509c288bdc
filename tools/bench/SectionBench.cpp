// Benchmarks of the editor page's sections as a musician feels them: opening
// the editor builds all forty panels with their controls and displays; a
// value from the synthesizer or the host is routed to its control (the
// page's look-up of section and control) and only that area of the page is
// painted again, through the panel's cached image. Painted off screen, so no
// display is needed.

#include "GroupClass.h"
#include "QmsCont.h"
#include "SectionTable.h"
#include "VarnixAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// Layer A's types 0..19, layer B's -1, 1..19, as the page builds them, each
// placed at its slot's bounds.
void buildAllSections (VarnixAudioProcessor& processor, juce::OwnedArray<GroupClass>& sections)
{
    for (int layer = 0; layer < 2; ++layer)
    {
        for (int slot = 0; slot < SectionTable::numSlots; ++slot)
        {
            auto* section = sections.add (std::make_unique<GroupClass> (&processor, SectionTable::typeOf (slot, layer), layer));
            const auto g = SectionTable::slotGeometry (slot);
            section->setScale (1.0f);
            section->setGroupBounds (g.x, layer == 0 ? g.layerAY : g.layerBY, g.width, g.height);
        }
    }
}

void sectionsBuildAll (benchmark::State& state)
{
    VarnixAudioProcessor processor;
    processor.model.artwork.loadKnobImages();
    int controls = 0;

    for (auto _ : state)
    {
        juce::OwnedArray<GroupClass> sections;
        buildAllSections (processor, sections);

        for (auto* s : sections)
            controls += s->getControls().size();
    }

    benchmark::DoNotOptimize (controls);
}
BENCHMARK (sectionsBuildAll)->Unit (benchmark::kMillisecond);

// One section shown on a page; a value of one of its bytes arrives.
struct PageWithSection
{
    PageWithSection (int type, int dataIndex)
    {
        processor.model.artwork.loadKnobImages();
        const auto geometry = SectionTable::slotGeometry (type);
        page.setSize (1400, 400);
        section = std::make_unique<GroupClass> (&processor, type, 0);
        section->setScale (1.0f);
        section->setGroupBounds (0, 0, geometry.width, geometry.height);
        section->shown = true;
        page.addAndMakeVisible (*section);
        canvas = juce::Image (juce::Image::RGB, page.getWidth(), page.getHeight(), true);

        // The first paint fills the panel's cache, as when the page is first shown.
        juce::Graphics g (canvas);
        page.paintEntireComponent (g, false);
        index = dataIndex;
    }

    // The page's part: the section by the byte's group, the control by its data index.
    void route (int value)
    {
        const auto& table = ParameterTable::get();

        if (table.getGroup (index) != section->getType())
            return;

        if (auto* control = section->findControl (index))
        {
            section->showParameterValue (*control, value);
            area = control->getBoundsInParent() + section->getPosition();
        }
    }

    // What the window does next: paints the page over the repainted area.
    void paintArea()
    {
        juce::Graphics g (canvas);
        g.reduceClipRegion (area);
        page.paintEntireComponent (g, false);
    }

    VarnixAudioProcessor processor;
    juce::Component page;
    std::unique_ptr<GroupClass> section;
    juce::Image canvas;
    juce::Rectangle<int> area;
    int index = 0;
};

// Arguments: section type, data index. A knob alone; an envelope stage,
// whose graph follows; an oscillator's shape, whose icon follows.
void sectionsRouteValueAndRepaint (benchmark::State& state)
{
    PageWithSection page ((int) state.range (0), (int) state.range (1));
    int value = 0;

    for (auto _ : state)
    {
        value = (value + 1) % 20;
        page.route (value);
        page.paintArea();
    }

    benchmark::DoNotOptimize (page.area);
}
BENCHMARK (sectionsRouteValueAndRepaint)
    ->Args ({ SectionTable::lowPassFilter, 85 })
    ->Args ({ SectionTable::lowPassFilter, 180 })
    ->Args ({ SectionTable::oscillators, 13 })
    ->Unit (benchmark::kMicrosecond);
}
