#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Lib_Manager_Comp;
class VarnixAudioProcessor;

// The librarian's own top-level window beside the plug-in's editor: black,
// without a title bar or border of its own (its content draws the title strip
// and the close strip and drags the window). The main component creates it on
// first use, then only shows and hides it, and deletes it when it goes.
class Lib_Manager_Win : public juce::DocumentWindow
{
public:
    explicit Lib_Manager_Win (VarnixAudioProcessor* processor);
    ~Lib_Manager_Win() override;

    Lib_Manager_Comp& getContent() const noexcept { return *content; }

    // Shows the window above every other, the host's included, where its
    // bounds put it.
    void showInFront();

    void paint (juce::Graphics&) override {}
    void resized() override {}   // the content keeps the bounds it is given
    juce::BorderSize<int> getBorderThickness() override { return {}; }

private:
    Lib_Manager_Comp* content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Win)
};
