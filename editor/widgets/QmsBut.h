#pragma once

#include "WidgetListenerArray.h"
#include "qmsbutChangeListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The looks a QmsBut is built with (fixed at construction).
enum QmsButStyle
{
    qmsButLed = 1,        // unlit LED and caption; a press counts only left of x 26
    qmsButFlat = 5,       // flat drawn button with edges, pressed one pixel in
    qmsButLight = 130,    // light framework text button as child, black caption
    qmsButLightB = 135,   // as qmsButLight
    qmsButDark = 140      // dark framework text button as child, white caption,
                          // and a 2-px strip below the child that clicks as well
};

// The kit's push button: a caption, an id chosen by the owner and a style.
// Its clicks go to every registered qmsbutChangeListener, last registered
// first. The owner constructs it, calls setup once, adds it to a parent and
// registers with it.
class QmsBut : public juce::Component,
               public juce::Button::Listener
{
public:
    QmsBut (const juce::String& caption, int id, int style);
    ~QmsBut() override;

    // Builds the style's look; places the button at (x, y, width, height)
    // when place is true. The child button keeps these bounds for good.
    void setup (int x, int y, int width, int height, bool place);

    void addListener (qmsbutChangeListener* listener);

    // As a click of the button: its listeners hear of it (a dialog's Return or Escape).
    void click() { notifyListeners(); }

    const juce::String& getCaption() const noexcept { return caption; }
    int getStyle() const noexcept { return style; }
    bool isPressed() const noexcept { return pressed; }
    juce::TextButton* getChildButton() const noexcept { return childButton.get(); }

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override {}

    // From the child button (styles 130, 135, 140): a click of the child is the button's click.
    void buttonClicked (juce::Button* button) override;

    int id;
    float fontHeight = 13.0f;   // set by setup per style; owners may change it afterwards

private:
    void notifyListeners();
    void createChildButton (juce::Rectangle<int> bounds, juce::Colour colour, juce::Colour onColour);
    void paintLed (juce::Graphics& g);
    void paintFlat (juce::Graphics& g);

    WidgetListenerArray<qmsbutChangeListener> listeners;
    juce::String caption;
    juce::Colour edgeColour1, edgeColour2;
    juce::Colour fillColour, pressedFillColour;
    juce::Colour captionColour, pressedCaptionColour;
    int style;
    std::unique_ptr<juce::TextButton> childButton;
    bool pressed = false;
    juce::Image ledImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QmsBut)
};
