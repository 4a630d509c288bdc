#pragma once

#include "VarnixAudioProcessor.h"

// The plug-in's editor window.
class VarnixAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit VarnixAudioProcessorEditor (VarnixAudioProcessor& processor);
    ~VarnixAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

private:
    VarnixAudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnixAudioProcessorEditor)
};
