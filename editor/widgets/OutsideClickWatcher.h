#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

// While it watches, tells of every mouse press on a component of the
// plug-in other than those it spares (and their children): what a panel
// needs that lets go of something on a click elsewhere (the note label its
// keys, the connection help its panel). It hears the press after the pressed
// component has handled it. Message thread only.
class OutsideClickWatcher : private juce::MouseListener
{
public:
    explicit OutsideClickWatcher (std::function<void()> onClickOutside);
    ~OutsideClickWatcher() override;

    // A press on `component` or inside it is not outside.
    void spare (juce::Component& component);

    void start();
    void stop();
    bool isWatching() const noexcept { return watching; }

private:
    void mouseDown (const juce::MouseEvent& e) override;
    bool isSpared (const juce::Component* pressed) const;

    const std::function<void()> onClickOutside;
    std::vector<juce::Component::SafePointer<juce::Component>> spared;
    bool watching = false;

    JUCE_DECLARE_NON_COPYABLE (OutsideClickWatcher)
};
