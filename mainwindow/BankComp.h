#pragma once

#include "QmsBut.h"
#include "QmsGrid.h"
#include "SwitchLED.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCntrState;

// What the bank panel reports with its change message (BankComp::changeCode).
enum BankPanelCode
{
    bankPanelTab = 200,          // a bank tab: the grid was set to that bank
    bankPanelPresets = 201,      // PRESETS
    bankPanelUseLoaded = 206,    // the "Use Loaded Data" switch was clicked
    bankPanelFile = 890,         // FILE
    bankPanelMidi = 891          // MIDI
};

// The bank panel that replaces the editor page below the app bar: the
// plug-in's mirror of the synthesizer's eight banks as a program grid, with
// eight bank tabs, 26 category buttons listing the user banks' programs of
// one category, the FILE, MIDI and PRESETS menu buttons, the "Use Loaded
// Data" switch and OK. It only reports what was pressed (changeCode and a
// change message); the main component acts on that, on the grid's reports
// and on OK. Not scaled with the editor. Message thread only.
class BankComp : public juce::Component,
                 public qmsbutChangeListener,
                 public juce::ChangeListener,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int numBankTabs = 8;
    static constexpr int numCategoryButtons = 28;   // 0..25 shown, 26 and 27 never
    static constexpr int numShownCategories = 26;
    static constexpr int menuButtonId = 6;

    explicit BankComp (MidiCntrState* model);
    ~BankComp() override;

    // Places the children (each keeps its size) and the panel at (0, y, width, height).
    void layout (int y, int width, int height);

    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override {}

    void qmsbutClicked (QmsBut* sender) override;
    void changeListenerCallback (juce::ChangeBroadcaster* sender) override;

    MidiCntrState* model;
    std::unique_ptr<QmsBut> okButton;
    juce::OwnedArray<QmsBut> bankTabs;        // index = bank 0..7
    std::unique_ptr<QmsBut> fileButton, midiButton, presetsButton;
    std::unique_ptr<QmsGrid> grid;
    std::unique_ptr<SwitchLED> useLoadedDataSwitch;
    int changeCode = 0;
    juce::OwnedArray<QmsBut> categoryButtons; // index = category

private:
    void report (int code);

    juce::Image emblemImage, nameplateImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankComp)
};
