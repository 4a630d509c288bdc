#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor page's corner handle: shows the editor scale in percent and,
// dragged up or down, asks for a new page height. It only reports (a change
// message with `changeCode` and `newPageHeight`, delivered before the mouse
// event returns); the main component resizes the page and the window. A
// press on the percent text does nothing.
class CorButton : public juce::Component,
                  public juce::ChangeBroadcaster
{
public:
    // CorButtonCode
    enum : int { dragStarted = 320, dragging = 321, released = 322 };

    static constexpr int handleWidth = 52, handleHeight = 14;
    static constexpr int textAreaWidth = 39;   // presses left of it are on the percent text

    CorButton();
    ~CorButton() override;

    // The page's size, told by the page on every resize.
    void setPageSize (int width, int height);

    // Shows `percent` followed by "%" (repaints only on a change).
    void setScalePercent (int percent);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    int changeCode = 0;
    int newWidth = 0;
    int newPageHeight = 0;
    int pageWidth = 0, pageHeight = 0;
    int pressX = 0, pressY = 0;
    int lastNewWidth = 0, lastNewHeight = 0;
    int dragDistanceX = 0, dragDistanceY = 0;
    int dragState = 0;
    int scalePercent = 100;

private:
    enum : int { dragPossible = 99, pressedOnText = 97 };

    void report (int code);

    juce::Image face;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorButton)
};
