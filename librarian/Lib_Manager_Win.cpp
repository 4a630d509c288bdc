#include "Lib_Manager_Win.h"
#include "Lib_Manager_Comp.h"

Lib_Manager_Win::Lib_Manager_Win (VarnixAudioProcessor* processor)
    : juce::DocumentWindow ({}, juce::Colours::black, 0, true)
{
    setTitleBarHeight (0);
    repaint (getTitleBarArea());

    content = new Lib_Manager_Comp (processor);
    setContentOwned (content, true);
    content->window = this;
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    clearContentComponent();
}
