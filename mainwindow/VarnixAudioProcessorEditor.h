#pragma once

#include "VarnixAudioProcessor.h"

#include <memory>

class HostKeyboard;
class MainComp;

// The plug-in's editor window: a thin shell around the main component that
// follows its size and offers the host a resize corner.
class VarnixAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::ChangeListener
{
public:
    static constexpr int minimumWidth = 454, minimumHeight = 298;
    static constexpr int maximumWidth = 4000, maximumHeight = 1082;
    static constexpr int cornerSize = 22;

    explicit VarnixAudioProcessorEditor (VarnixAudioProcessor& processor);
    ~VarnixAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    MainComp& getMainComp() const noexcept { return *mainComp; }
    juce::ComponentBoundsConstrainer& getSizeLimits() noexcept { return sizeLimits; }

private:
    // No TooltipWindow: no control has a tooltip, and one would poll the mouse
    // ten times a second (its timer and the desktop's) while the editor idles.
    juce::ComponentBoundsConstrainer sizeLimits;
    std::unique_ptr<MainComp> mainComp;
    std::unique_ptr<juce::ResizableCornerComponent> resizeCorner;

    // Keys no part of the editor uses stay the host's.
    std::unique_ptr<HostKeyboard> hostKeyboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarnixAudioProcessorEditor)
};
