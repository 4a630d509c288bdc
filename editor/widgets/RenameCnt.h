#pragma once

#include "QmsBut.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The rename panel: a 16-character editor with "OK" (id 1111) and "Cancel"
// (id 1113) below it, 180 x 50. It has no logic of its own: the owner
// registers with both buttons, handles them and reads the editor's text.
class RenameCnt : public juce::Component
{
public:
    static constexpr int okButtonId = 1111;
    static constexpr int cancelButtonId = 1113;
    static constexpr int maxNameLength = 16;

    RenameCnt (int x, int y, const juce::String& text);
    ~RenameCnt() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    std::unique_ptr<QmsBut> okButton;
    std::unique_ptr<QmsBut> cancelButton;
    std::unique_ptr<juce::TextEditor> editor;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenameCnt)
};
