#pragma once

#include "DialogKeys.h"
#include "GlbCont.h"
#include "Global_Listener.h"
#include "WidgetListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MidiCntrState;

// The page of the synthesizer's global settings, shown inside the MIDI setup
// page: one GlbCont per setting on a dark panel with the settings' names and
// a close mark. Its background (panel, names, close mark) is drawn once into
// an opaque image whenever the page is resized; the controls paint
// themselves. Shown or clicked, it has the keyboard: Return and Escape are
// its close mark (the MIDI setup page then has the keys again). Message
// thread only; the listener list is changed under its lock.
class Global_Container : public juce::Component
{
public:
    static constexpr int numControls = 40;   // the first 26 are set up and shown

    explicit Global_Container (MidiCntrState& model);
    ~Global_Container() override;

    // Adding skips a listener already present; both take the lock.
    void addListener (Global_Listener* listener);
    void removeListener (Global_Listener* listener);
    int getNumListeners() const;

    GlbCont* getControl (int index) const noexcept { return controls[index]; }

    // Repaints the controls whose byte in the block is not what they show.
    void showModelValues();

    // The close mark's zone: width - 27 < x < width - 10, 9 <= y <= 24.
    bool isInCloseMark (juce::Point<int> position) const noexcept;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void renderBackground();
    void notifyListeners (int code, int value);
    bool closeMarkPressed();

    WidgetListenerArray<Global_Listener> listeners;
    MidiCntrState& model;
    juce::OwnedArray<GlbCont> controls;
    juce::Image closeMark;
    juce::Image background;
    DialogKeys keys { *this, [this] { return closeMarkPressed(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Global_Container)
};
