#pragma once

#include "ControlSpec.h"
#include "QmsContListener.h"
#include "WidgetListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VarnixAudioProcessor;

// The parameter control of the editor page's sections: a list box, an on/off
// switch, a knob, the A/B mode selector or a centred switch, bound to one
// program parameter (layer * 512 + data index).
//
// It edits but never shows its own edit: a mouse action hands the new value
// to the processor (CableListener::parameterChanged), and the picture changes
// only when the value comes back through setValue, so the screen always shows
// what the model holds, whoever changed it. Message thread only.
class QmsCont : public juce::Component
{
public:
    QmsCont (VarnixAudioProcessor* processor, int layer);
    ~QmsCont() override;

    // Takes a row of the page layout: shown value 0, placed at its unscaled
    // bounds, the images of its style loaded.
    void setup (const ControlSpec& spec);

    // Appends the listener unless it is there already.
    void addListener (QmsContListener* listener);

    // Shows a value (clamped to the range) with its text; an unchanged value
    // does nothing at all, not even take the text.
    void setValue (int value, const juce::String& text);

    // A user edit: a value (clamped) that differs from the one shown goes to
    // the processor; the picture stays until setValue brings it back.
    void setUserValue (int value, bool endGestureNow);

    // Moves the control; y as in a ControlSpec (16 px below the top edge).
    void setPosition (int x, int y);

    // Places the control at its unscaled bounds times `scale`.
    void setScale (float newScale);

    // Knob picture 0..60 shown now.
    int getKnobFrame() const noexcept { return knobFrame; }
    const juce::String& getValueText() const noexcept { return valueText; }
    float getScale() const noexcept { return scale; }

    // Configuration, set by setup; the owner reads them and sets the knob
    // plate after setup. The editor page sets shownValue to -1 before a forced
    // refresh so that the next setValue always repaints.
    int layer;
    int knobKind = 0;
    int displayKind = 0;
    int shownValue = -1;
    int dataIndex = 0;
    int minimum = 0, maximum = 0;
    juce::String label;
    QmsContStyle style = QmsContStyle::listBox;
    int controlWidth = 0, controlHeight = 0;

    static constexpr float zoomThreshold = 0.6f;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

private:
    void placeAtScale();
    void notifyZoomRequest();
    void pressByStyle (juce::Point<int> position);
    int toggled() const noexcept { return shownValue == 0 ? 1 : 0; }
    int scaled (float unscaled) const noexcept { return (int) (unscaled * scale); }

    void paintListBox (juce::Graphics& g);
    void paintOnOffSwitch (juce::Graphics& g);
    void paintKnob (juce::Graphics& g);
    void paintAbModeSelector (juce::Graphics& g);
    void paintCentredSwitch (juce::Graphics& g);
    bool labelFitsBesideLed() const;
    void paintLabel (juce::Graphics& g, juce::Rectangle<int> area, juce::Justification justification);
    void paintLed (juce::Graphics& g, int x, int y, bool lit);
    void paintHighlight (juce::Graphics& g, int x, int width, int height);

    VarnixAudioProcessor* processor;

    WidgetListenerArray<QmsContListener> listeners;

    juce::Rectangle<float> unscaledBounds;
    juce::Image listBody, listCap, listAccent, switchLed;

    juce::String valueText;
    int dragStartValue = 0;
    bool dragging = false, popupArmed = false;
    int knobFrame = 0;
    juce::Point<int> pressPosition;
    int range = 0;
    float scale = 1.0f;
    bool labelUnderLed = false;   // an on/off switch too narrow for its name beside the LED

    // Names are written in Arial 12, smaller (down to 9) where their place is
    // too narrow. An on/off switch's LED takes its first 32 px, and a name
    // under it a row of 14 below the switch's 20.
    static constexpr float labelHeight = 12.0f, smallestLabelHeight = 9.0f;
    static constexpr int ledColumnWidth = 32, ledRowHeight = 20, labelRowHeight = 14;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QmsCont)
};
