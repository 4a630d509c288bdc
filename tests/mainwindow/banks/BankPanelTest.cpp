/*
 * Tests the bank panel on its own, on a real model from MidiTestRig, laid out in a 1200 x 700 host
 * the same way the main component lays it out. PanelOnScreen builds the rig, host, panel, recorder
 * and on-screen window in member order. Its click() presses a button and then dispatches the
 * panel's pending messages, so any change callback runs before the test checks anything.
 * ChangeRecorder keeps every changeCode the panel broadcasts, so a test can compare the reported
 * sequence.
 */
#include "BankComp.h"
#include "MidiTestRig.h"
#include "ParDes.h"
#include "ProgramData.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

// The bank panel on its own, in a window, on a real model: its geometry, what
// each of its buttons does to the grid and what it reports.
namespace
{
// Registers with the panel on construction and unregisters on destruction, so it must not outlive
// the panel. PanelOnScreen declares it after the panel, so it is destroyed first.
struct ChangeRecorder : public juce::ChangeListener
{
    explicit ChangeRecorder (BankComp& p) : panel (p) { panel.addChangeListener (this); }
    ~ChangeRecorder() override { panel.removeChangeListener (this); }
    // Reads changeCode when the callback is delivered, not when the change was raised.
    void changeListenerCallback (juce::ChangeBroadcaster*) override { codes.push_back (panel.changeCode); }

    BankComp& panel;
    std::vector<int> codes;
};

// The panel as the main component places it in a 1200 x 700 window.
struct PanelOnScreen
{
    PanelOnScreen()
    {
        host.setSize (1200, 700);
        host.addAndMakeVisible (panel);
        // The panel's top is 54 and its height is 700 - 74 = 626, which gives the (0, 54, 1200,
        // 626) bounds checked below.
        panel.layout (54, 1200, 700 - 74);
    }

    void click (QmsBut& button)
    {
        // A point inside the 70 x 18 buttons, near their centre.
        WindowTest::click (button, { 35, 9 });
        panel.dispatchPendingMessages();
    }

    MidiTestRig rig { false };
    juce::Component host;
    // Needs rig.model, so rig must be declared before it.
    BankComp panel { rig.model.get() };
    ChangeRecorder recorder { panel };
    WindowTest::OnScreen window { host };
};

void setCategory (MidiCntrState& model, int bank, int slot, int category)
{
    // Holds the model's lock while the category is written.
    const juce::ScopedLock sl (model.lock);
    model.synthBanks[bank]->setProgramCategory (slot, category);
}
}

TEST (BankComp, PlacesEveryChildWhereTheMainComponentsLayoutPutsIt)
{
    PanelOnScreen p;
    auto& panel = p.panel;

    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 54, 1200, 626));
    // 552 = 12 x 46.
    EXPECT_EQ (panel.grid->getBounds(), juce::Rectangle<int> (202, 50, 350, 552)) << "12 whole rows";
    EXPECT_EQ (panel.okButton->getBounds(), juce::Rectangle<int> (816, 590, 70, 18));
    EXPECT_EQ (panel.useLoadedDataSwitch->getPosition(), juce::Point<int> (446, 26));

    ASSERT_EQ (panel.bankTabs.size(), 8);
    const char* captions[] { "BANK U1", "BANK U2", "BANK U3", "BANK U4", "BANK F1", "BANK F2", "BANK F3", "BANK F4" };

    for (int i = 0; i < 8; ++i)
    {
        // Tabs step 36 down from y 50, so tab 7 sits at y 302.
        EXPECT_EQ (panel.bankTabs[i]->getBounds(), juce::Rectangle<int> (102, 50 + 36 * i, 70, 18));
        EXPECT_EQ (panel.bankTabs[i]->getCaption(), captions[i]);
        EXPECT_EQ (panel.bankTabs[i]->getStyle(), 130);
    }

    int i = 0;
    for (auto* button : { panel.fileButton.get(), panel.midiButton.get(), panel.presetsButton.get() })
    {
        // The three buttons sit at x 202, 280 and 358.
        EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (202 + 78 * i++, 20, 70, 18));
        EXPECT_EQ (button->id, 6);
    }

    ASSERT_EQ (panel.categoryButtons.size(), 28);
    EXPECT_EQ (panel.categoryButtons[0]->getCaption(), "-----");
    EXPECT_EQ (panel.categoryButtons[8]->getCaption(), ParDes::categoryName (8));

    for (int k = 0; k < 28; ++k)
    {
        EXPECT_EQ (panel.categoryButtons[k]->isVisible(), k < 26) << k;

        if (k < 26)
            EXPECT_EQ (panel.categoryButtons[k]->getBounds(),
                       juce::Rectangle<int> (582 + 78 * (k % 4), 50 + 36 * (k / 4), 70, 18)) << k;
    }

    EXPECT_EQ (panel.categoryButtons[25]->getY(), 266);
    EXPECT_FALSE (panel.keyPressed (juce::KeyPress ('a')));
}

TEST (BankComp, ACategoryButtonListsTheUserBanksProgramsOfThatCategoryAndReportsNothing)
{
    PanelOnScreen p;
    auto& model = *p.rig.model;

    // Every slot gets category 5, so only the three slots reset to 0 below can match category 0.
    for (int bank = 0; bank < 8; ++bank)
        for (int slot = 0; slot < 99; ++slot)
            setCategory (model, bank, slot, 5);

    setCategory (model, 1, 7, 0);
    setCategory (model, 3, 40, 0);
    setCategory (model, 6, 2, 0);   // a factory bank: not listed

    p.click (*p.panel.categoryButtons[0]);

    EXPECT_EQ (p.panel.grid->getMode(), 1);
    EXPECT_EQ (p.panel.grid->getModeArgument(), 0);
    ASSERT_EQ (p.panel.grid->rowCount, 2);
    // Bank 1, slot 7 shows as "U2 P 8": both the bank and the program are counted from 1 in the
    // text.
    EXPECT_EQ (p.panel.grid->getSlotText (0), "U2 P 8");
    EXPECT_EQ (p.panel.grid->getSlotText (1), "U4 P 41");
    EXPECT_TRUE (p.recorder.codes.empty());

    p.click (*p.panel.categoryButtons[9]);
    // No slot has category 9.
    EXPECT_EQ (p.panel.grid->rowCount, 0) << "a category without programs leaves the grid empty";
}

TEST (BankComp, TabsMenuButtonsAndTheSwitchReportTheirCodes)
{
    PanelOnScreen p;
    auto& panel = p.panel;

    p.click (*panel.bankTabs[5]);
    EXPECT_EQ (panel.grid->getMode(), 0);
    EXPECT_EQ (panel.grid->getModeArgument(), 5) << "the grid is set to factory bank 2";

    p.click (*panel.fileButton);
    p.click (*panel.midiButton);
    p.click (*panel.presetsButton);

    WindowTest::click (*panel.useLoadedDataSwitch, { 6, 7 });
    panel.useLoadedDataSwitch->dispatchPendingMessages();
    panel.dispatchPendingMessages();
    EXPECT_TRUE (panel.useLoadedDataSwitch->on) << "the switch lights itself";

    // One code per click, in click order: tab 200, file 890, midi 891, presets 201, switch 206.
    EXPECT_EQ (p.recorder.codes, (std::vector<int> { 200, 890, 891, 201, 206 }));
    EXPECT_EQ (p.rig.model->useLoadedData, false) << "the panel only reports; the main component flips the flag";
}
