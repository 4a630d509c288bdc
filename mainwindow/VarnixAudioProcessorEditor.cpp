#include "VarnixAudioProcessorEditor.h"

VarnixAudioProcessorEditor::VarnixAudioProcessorEditor (VarnixAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    setResizeLimits (454, 298, 4000, 1082);
    setSize (454, 298);
}

VarnixAudioProcessorEditor::~VarnixAudioProcessorEditor() = default;

void VarnixAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff202326));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 16.0f, juce::Font::bold));
    g.drawText ("Tollvane", getLocalBounds().removeFromTop (40), juce::Justification::centred);
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    g.drawText (processor.model.programDisplayName (processor.model.getCurrentFlatProgram()),
                getLocalBounds().reduced (10), juce::Justification::centred);
}
