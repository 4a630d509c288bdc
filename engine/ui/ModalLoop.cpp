#include "ModalLoop.h"

namespace
{
// Outermost first. A loop runs inside the one before it, on the same stack.
juce::Array<ModalLoop*>& runningLoops()
{
    static juce::Array<ModalLoop*> loops;
    return loops;
}

juce::ListenerList<ModalLoop::Listener>& loopListeners()
{
    static juce::ListenerList<ModalLoop::Listener> listeners;
    return listeners;
}

// The framework's modal components, top first.
juce::Array<juce::Component::SafePointer<juce::Component>> modalComponents()
{
    juce::Array<juce::Component::SafePointer<juce::Component>> components;

    if (auto* manager = juce::ModalComponentManager::getInstanceWithoutCreating())
        for (int i = 0; i < manager->getNumModalComponents(); ++i)
            components.add (manager->getModalComponent (i));

    return components;
}
}

ModalLoop::ModalLoop (juce::Component& c) : caller (&c)
{
    JUCE_ASSERT_MESSAGE_THREAD

    modalBefore = modalComponents();

    runningLoops().add (this);
    loopListeners().call ([] (Listener& l) { l.modalLoopStarted(); });
}

ModalLoop::~ModalLoop()
{
    runningLoops().removeFirstMatchingValue (this);
    loopListeners().call ([] (Listener& l) { l.modalLoopEnded(); });
}

bool ModalLoop::wasModalBefore (const juce::Component* component) const
{
    for (const auto& before : modalBefore)
        if (before.getComponent() == component)
            return true;

    return false;
}

bool ModalLoop::belongsTo (const juce::Component& window) const
{
    return caller != nullptr && (caller == &window || window.isParentOf (caller));
}

void ModalLoop::endAllFor (const juce::Component& window)
{
    JUCE_ASSERT_MESSAGE_THREAD

    for (auto* loop : runningLoops())
    {
        if (! loop->belongsTo (window))
            continue;

        // Whatever became modal since this loop began is its menu, box or
        // dialog, or belongs to a loop nested in it: top first. What was
        // modal before stays, whether or not something of it closed
        // meanwhile. A native chooser of the system is no component; its
        // answer is dropped.
        for (const auto& component : modalComponents())
            if (component != nullptr && ! loop->wasModalBefore (component))
                component->exitModalState (0);

        return;
    }
}

void ModalLoop::addListener (Listener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    loopListeners().add (listener);
}

void ModalLoop::removeListener (Listener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD
    loopListeners().remove (listener);
}
