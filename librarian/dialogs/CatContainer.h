#pragma once

#include "CatListener.h"
#include "QmBut.h"
#include "SimpleLabel.h"
#include "WidgetListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The library panel's grid of 27 category buttons (the 26 program categories
// and "LIST ALL"), each with a small label under it that the panel fills with
// the number of library records of that category. A button released inside
// after a press reports its index to the CatListeners, last registered first,
// through the framework's change message. Repaints from a cached image.
class CatContainer : public juce::Component,
                     public juce::ChangeListener
{
public:
    static constexpr int numButtons = 27;
    static constexpr int listAllIndex = 26;

    CatContainer();
    ~CatContainer() override;

    // Places the buttons in rows of four, "LIST ALL" alone at the end of the seventh row.
    void layoutButtons();

    // Under the chooser's lock; a listener already present is not added again.
    void addListener (CatListener* listener);

    void setCountText (int index, const juce::String& text);
    QmBut* getButton (int index) const noexcept { return buttons[index]; }
    SimpleLabel* getCountLabel (int index) const noexcept { return countLabels[index]; }

    void paint (juce::Graphics&) override;
    void resized() override {}
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    juce::Colour backgroundColour { 0xff373535 };

private:
    WidgetListenerArray<CatListener> listeners;
    juce::OwnedArray<SimpleLabel> countLabels;
    juce::OwnedArray<QmBut> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CatContainer)
};
