#pragma once

#include "ControlSpecTable.h"
#include "ParDes.h"
#include "PopupMenuRunner.h"
#include "ProcessorRig.h"
#include "QmsCont.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

// Parameter controls built from the page layout on a real processor that
// talks to the simulated synthesizer, inside a panel shown in a real window.
// deliverCommands() plays the main window's part: it hands the model's
// ParameterChanged codes back to the controls, as the command handler does.
class ControlFixture : public ::testing::Test
{
protected:
    // A section panel's dark face, so snapshots look as on the page.
    struct Backdrop : public juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1a1b1e)); }
    };

    ControlFixture()
    {
        rig.model().artwork.loadKnobImages();
        panel.setSize (1000, 420);
        screen = std::make_unique<WindowTest::OnScreen> (panel);
    }

    ~ControlFixture() override
    {
        PopupMenuRunner::setAnswererForTesting ({});
    }

    static const ControlSpecRow& row (int sectionType, int control)
    {
        return ControlSpecTable::rowsOf (sectionType)[control];
    }

    // A control as its section panel builds it, at the row's place in the panel.
    QmsCont& make (int sectionType, int control, int layer = 0, juce::Component* parent = nullptr)
    {
        const auto& spec = row (sectionType, control);
        auto* c = controls.add (std::make_unique<QmsCont> (rig.processor.get(), layer));
        (parent != nullptr ? parent : &panel)->addAndMakeVisible (*c);
        c->setup (spec.spec);
        c->knobKind = spec.knobKind;
        return *c;
    }

    // Shows a value the way the command handler does.
    static void show (QmsCont& control, int value)
    {
        control.setValue (value, ParDes::valueToText (control.displayKind, value));
    }

    void deliverCommands()
    {
        for (auto code : rig.takeCommands())
        {
            if (commandFamily (code) != CommandFamily::ParameterChanged)
                continue;

            const int index = (int) ((code & 0xffffffu) >> 8), value = (int) (code & 0xffu);

            for (auto* c : controls)
                if (c->layer * ParameterTable::layerSize + c->dataIndex == index)
                    show (*c, value);
        }
    }

    // The values the controls asked the processor for, in order.
    std::vector<int> requestedValues (int parameterIndex)
    {
        std::vector<int> values;

        for (auto code : rig.takeCommands())
            if (commandFamily (code) == CommandFamily::ParameterChanged && (int) ((code & 0xffffffu) >> 8) == parameterIndex)
                values.push_back ((int) (code & 0xffu));

        return values;
    }

    // Centre of a control, in its own pixels.
    static juce::Point<float> centreOf (const juce::Component& c)
    {
        return c.getLocalBounds().getCentre().toFloat();
    }

    ProcessorRig rig;
    Backdrop panel;
    std::unique_ptr<WindowTest::OnScreen> screen;
    juce::OwnedArray<QmsCont> controls;
};
