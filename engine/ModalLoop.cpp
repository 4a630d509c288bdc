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

int modalComponentCount()
{
    auto* manager = juce::ModalComponentManager::getInstanceWithoutCreating();
    return manager != nullptr ? manager->getNumModalComponents() : 0;
}
}

ModalLoop::ModalLoop (juce::Component& c) : caller (&c), modalComponentsBefore (modalComponentCount())
{
    JUCE_ASSERT_MESSAGE_THREAD
    runningLoops().add (this);
}

ModalLoop::~ModalLoop()
{
    runningLoops().removeFirstMatchingValue (this);
    loopListeners().call ([] (Listener& l) { l.modalLoopEnded(); });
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
        // dialog, or belongs to a loop nested in it: top first. A native
        // chooser of the system is no component; its answer is dropped.
        auto* manager = juce::ModalComponentManager::getInstanceWithoutCreating();

        for (int n = modalComponentCount(); manager != nullptr && n > loop->modalComponentsBefore; --n)
            if (auto* top = manager->getModalComponent (0))
                top->exitModalState (0);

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
