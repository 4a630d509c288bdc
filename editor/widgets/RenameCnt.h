#pragma once

#include "QmsBut.h"
#include "TextField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The rename panel: a 16-character editor with "OK" (id 1111) and "Cancel"
// (id 1113) below it, 180 x 50. The owner registers with both buttons,
// handles them and reads the editor's text. Return in the editor presses OK,
// Escape Cancel. While the panel is shown the editor holds the keyboard until
// OK or Cancel: another component of its window taking the focus gives it
// back, so typed letters never reach the note player or the page behind.
class RenameCnt : public juce::Component,
                  private juce::FocusChangeListener
{
public:
    static constexpr int okButtonId = 1111;
    static constexpr int cancelButtonId = 1113;
    static constexpr int maxNameLength = 16;

    RenameCnt (int x, int y, const juce::String& text);
    ~RenameCnt() override;

    // The editor takes the keyboard focus, its text selected.
    void focusEditor();

    void paint (juce::Graphics& g) override;
    void resized() override {}

    std::unique_ptr<QmsBut> okButton;
    std::unique_ptr<QmsBut> cancelButton;
    std::unique_ptr<TextField> editor;

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameCnt)
};
