#pragma once

#include "DialogKeys.h"
#include "QmsBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The progress panel of a bank transfer: it darkens the whole main window,
// shows a 400 x 40 box in its middle with a bar, the last program's text
// ("U2:17") and CANCEL (id 999; the main component listens to it and ends
// the transfer). The main component makes it modal while a transfer runs,
// with the keyboard focus: Escape presses CANCEL.
class ProgBar : public juce::Component
{
public:
    static constexpr int cancelButtonId = 999;
    static constexpr int boxWidth = 400, boxHeight = 40;
    static constexpr int trackWidth = 384, barHeight = 24, pixelsPerStep = 3;

    // The first argument has no effect; the panel covers (0, 0, width, height).
    ProgBar (int unused, int width, int height);
    ~ProgBar() override;

    // The value is clamped to minimum..maximum; the fill grows 3 px per step.
    void setProgress (int newValue, const juce::String& newText);

    void paint (juce::Graphics& g) override;

    // "U2:1" for bank 1, program 0; "F4:99" for bank 7, program 98.
    static juce::String transferProgressText (int bank, int program);

    int value = 0;
    int minimum = 0, maximum = 127;
    juce::String text;
    std::unique_ptr<QmsBut> cancelButton;
    std::unique_ptr<juce::Label> label;
    std::unique_ptr<juce::TextButton> track;
    std::unique_ptr<juce::TextButton> fill;
    int boxX = 0, boxY = 0;

private:
    // Return is not mapped: the lone button is a cancel, which a stray Return
    // should not press in the middle of a transfer.
    DialogKeys keys { *this, {}, [this] { cancelButton->click(); return true; } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProgBar)
};
