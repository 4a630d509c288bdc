#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in's text editor. The framework opens its right-click menu (cut,
// copy, paste, select all) without waiting for it; that menu closes with the
// field, so a window closed under it leaves none behind. Message thread only.
class TextField : public juce::TextEditor
{
public:
    TextField() = default;
    ~TextField() override;

    void mouseDown (const juce::MouseEvent& e) override;

private:
    juce::Component::SafePointer<juce::Component> contextMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextField)
};
