#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Records the areas a component is asked to repaint, its children's included
// (in its own coordinates), without a window: installed as the component's
// cached image, it sees every repaint on its way up to a window and paints
// nothing itself. Message thread only.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    // Installs a recorder on the component, which owns it from then on.
    static RepaintRecorder& install (juce::Component& component)
    {
        auto* recorder = new RepaintRecorder (component);
        component.setCachedComponentImage (recorder);
        recorder->areas.clear();   // the repaint that installing it asked for
        return *recorder;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { areas.add (component.getLocalBounds()); return true; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area); return true; }
    void releaseResources() override {}

    juce::Array<juce::Rectangle<int>> areas;

private:
    explicit RepaintRecorder (juce::Component& c) : component (c) {}

    juce::Component& component;
};
