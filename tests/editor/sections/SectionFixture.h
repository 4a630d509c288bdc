#pragma once

#include "GroupClass.h"
#include "P_Pad.h"
#include "P_Slider.h"
#include "ParDes.h"
#include "ProcessorRig.h"
#include "QmsCont.h"
#include "SectionTable.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

// Section panels on a real processor that talks to the simulated
// synthesizer, on a page shown in a real window. The page plays the editor
// page's and the main window's parts as their Parts give them: it places the
// panels below the app bar, counts their zoom requests, and hands the
// model's command codes back (ParameterChanged to the panel of the byte's
// group and layer, SlidersChanged to the touch sliders, LatchChanged to the
// latches).
class SectionPage : public juce::Component,
                    public juce::ChangeListener
{
public:
    explicit SectionPage (VarnixAudioProcessor& p) : processor (p)
    {
        setOpaque (true);
        setSize (1400, 760);
    }

    ~SectionPage() override
    {
        for (auto* panel : panels)
            panel->removeChangeListener (this);
    }

    // A panel of a type and layer, shown and placed at (x, y) of the page's sections.
    GroupClass& add (int type, int layer, int x = 0, int y = 0, float scale = 1.0f)
    {
        auto* panel = panels.add (std::make_unique<GroupClass> (&processor, type, layer));
        addChildComponent (panel);
        panel->addChangeListener (this);
        byTypeAndLayer[{ type, layer }] = panel;

        const auto geometry = SectionTable::slotGeometry (juce::jmax (0, type));
        panel->setScale (scale);
        panel->setGroupBounds (x, y, geometry.width, geometry.height);
        panel->shown = true;
        panel->setVisible (true);
        return *panel;
    }

    GroupClass* find (int type, int layer) const
    {
        const auto it = byTypeAndLayer.find ({ type, layer });
        return it == byTypeAndLayer.end() ? nullptr : it->second;
    }

    // The editor page's showParameter: index 0..1023.
    void showParameter (int index, int value, bool reset)
    {
        const int layer = index / ParameterTable::layerSize, dataIndex = index % ParameterTable::layerSize;

        if (auto* panel = find (ParameterTable::get().getGroup (dataIndex), layer))
        {
            if (auto* control = panel->findControl (dataIndex))
            {
                if (reset)
                    control->shownValue = -1;

                panel->showParameterValue (*control, value);
            }
        }
    }

    // The editor page's refreshAll, for the controls: every byte of the EditBuffer.
    void showEditBuffer()
    {
        const auto buffer = processor.model.getEditBuffer();
        const auto* bytes = static_cast<const juce::uint8*> (buffer.getData());

        for (int layer = 0; layer < 2; ++layer)
            for (int i = 0; i <= 429; ++i)
                showParameter (layer * ParameterTable::layerSize + i, bytes[layer * ParameterTable::layerSize + i], true);
    }

    // The command handler's drain.
    void deliverCommands()
    {
        juce::Array<CommandCode> codes;
        processor.model.takeCommands (codes);

        for (auto code : codes)
        {
            switch (commandFamily (code))
            {
                case CommandFamily::ParameterChanged:
                {
                    const int index = (int) ((code >> 8) & 0x7ffu);

                    if (index < ProgramLayout::size)
                        showParameter (index, (int) (code & 0xffu), false);
                    break;
                }

                case CommandFamily::SlidersChanged: showSliders(); break;
                case CommandFamily::LatchChanged:   showLatch ((int) commandField (code)); break;
                default: break;
            }
        }
    }

    void changeListenerCallback (juce::ChangeBroadcaster* source) override
    {
        for (auto* panel : panels)
            if (source == panel)
                ++zoomRequests[panel];
    }

    int zoomRequestsOf (const GroupClass& panel) { return zoomRequests[&panel]; }
    int totalZoomRequests() const
    {
        int total = 0;
        for (const auto& entry : zoomRequests)
            total += entry.second;
        return total;
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    juce::OwnedArray<GroupClass> panels;

private:
    void showSliders()
    {
        if (auto* sliders = find (SectionTable::sliders, 0))
            sliders->showLatestSliders();
    }

    void showLatch (int latch)
    {
        if (auto* sliders = find (SectionTable::sliders, 0); sliders != nullptr && (latch == 0 || latch == 1))
            sliders->getControls()[latch]->setValue (latch == 0 ? processor.model.sliderLatch1 : processor.model.sliderLatch2, {});
    }

    VarnixAudioProcessor& processor;
    std::map<std::pair<int, int>, GroupClass*> byTypeAndLayer;
    std::map<const GroupClass*, int> zoomRequests;
};

class SectionFixture : public ::testing::Test
{
protected:
    SectionFixture()
    {
        rig.model().artwork.loadKnobImages();
        screen = std::make_unique<WindowTest::OnScreen> (page);
    }

    // Lets change messages arrive, then plays the command handler.
    void settleAndDeliver()
    {
        WindowTest::pump (40);
        rig.runMessageLoop (20);
        page.deliverCommands();
    }

    // Controller messages (status B0) the synthesizer received, as (controller, value).
    std::vector<std::pair<int, int>> controllersReceived()
    {
        rig.settle();
        std::vector<std::pair<int, int>> controllers;

        for (const auto& m : rig.synth.getReceivedChannelMessages())
            if (m.size() == 3 && (m[0] & 0xf0) == 0xb0 && m[1] != 99 && m[1] != 98 && m[1] != 6 && m[1] != 38)
                controllers.push_back ({ m[1], m[2] });

        return controllers;
    }

    // NRPN values the synthesizer received for one NRPN number, in order.
    std::vector<int> nrpnValues (int number)
    {
        rig.settle();
        std::vector<int> values;

        for (const auto& n : rig.synth.getReceivedNrpn())
            if (n.number == number)
                values.push_back (n.value);

        return values;
    }

    // Host changes of one host parameter, as normalised values.
    std::vector<float> hostValues (int hostIndex) const
    {
        std::vector<float> values;

        for (const auto& [index, value] : rig.host.changes)
            if (index == hostIndex)
                values.push_back (value);

        return values;
    }

    void forgetAll()
    {
        rig.forgetSent();
        rig.host.changes.clear();
        rig.host.events.clear();
        rig.takeCommands();
    }

    static juce::Point<float> at (int x, int y) { return { (float) x, (float) y }; }

    ProcessorRig rig;
    SectionPage page { *rig.processor };
    std::unique_ptr<WindowTest::OnScreen> screen;
};
