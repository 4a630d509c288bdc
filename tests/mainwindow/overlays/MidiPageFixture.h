#pragma once

#include "MIDI_PORTS_Control.h"
#include "MIDI_scan.h"
#include "PopupMenuRunner.h"
#include "ProcessorRig.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The MIDI pages on a real processor that talks to the simulated synthesizer
// over loopback MIDI, inside a window the size of the main window. Menus are
// answered by the test and recorded whole.
class MidiPageFixture : public ::testing::Test
{
protected:
    // The main window's place: a dark face the overlays are laid over.
    struct Backdrop : public juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1a1b1e)); }
    };

    // Records the change broadcasts of a sender, with what it reported then.
    struct Reports : public juce::ChangeListener
    {
        std::function<juce::Point<int>()> read;   // (code, value) of the sender
        std::vector<juce::Point<int>> received;
        int count = 0;

        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            ++count;

            if (read)
                received.push_back (read());
        }
    };

    // One menu as it was shown: its items' ids and texts.
    struct ShownMenu
    {
        std::vector<int> ids;
        juce::StringArray texts;
        bool anyTicked = false;
        juce::Component* target = nullptr;
    };

    MidiPageFixture()
    {
        backdrop.setSize (mainWidth, mainHeight);
        screen = std::make_unique<WindowTest::OnScreen> (backdrop, juce::Point<int> { 0, 0 });
        answerMenus (0);
    }

    ~MidiPageFixture() override
    {
        scan.reset();
        model().connectionCheckShown = false;
        PopupMenuRunner::setAnswererForTesting ({});
    }

    // Every menu from now on is answered with `itemId` (0 = dismissed) and recorded.
    void answerMenus (int itemId)
    {
        PopupMenuRunner::setAnswererForTesting ([this, itemId] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) {
            ShownMenu shown;
            shown.target = options.getTargetComponent();

            for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            {
                shown.ids.push_back (it.getItem().itemID);
                shown.texts.add (it.getItem().text);
                shown.anyTicked = shown.anyTicked || it.getItem().isTicked;
            }

            menus.push_back (shown);
            return itemId;
        });
    }

    MidiCntrState& model() { return rig.model(); }

    // The bytes the synthesizer's global dump carries, written into its memory.
    void setSynthGlobal (int index, int value)
    {
        auto globals = rig.synth.getGlobals();
        globals[(size_t) index] = (juce::uint8) value;
        rig.synth.setGlobals (globals);
    }

    std::vector<SimulatedProphet12::Nrpn> receivedNrpn()
    {
        rig.settle();
        return rig.synth.getReceivedNrpn();
    }

    // The connection check shown and started as the main window does it
    // (the model's connection-check flag set while it exists), its timer fast.
    MIDI_scan& startCheck()
    {
        model().connectionCheckShown = true;
        scan = std::make_unique<MIDI_scan> (model());
        backdrop.addAndMakeVisible (*scan);
        scan->addChangeListener (&scanCloses);
        scan->setAlwaysOnTop (true);
        scan->timerIntervalMs = fastTickMs;
        scan->begin();
        return *scan;
    }

    // Whether two pictures hold the same pixels inside `area`.
    static bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    static constexpr int mainWidth = 1200, mainHeight = 730;
    static constexpr int fastTickMs = 20;

    ProcessorRig rig;
    Backdrop backdrop;
    std::unique_ptr<WindowTest::OnScreen> screen;
    std::vector<ShownMenu> menus;
    Reports scanCloses;
    std::unique_ptr<MIDI_scan> scan;
};
