#pragma once

#include <juce_core/juce_core.h>

// The listener list of the widgets and panels: adding and removing take the
// list's lock, and a listener is never added twice. A notification walks the
// list from the last registered listener to the first without the lock: only
// the message thread notifies or removes, so a listener may add another (it
// is not called this time) or remove itself while it is being called.
template <typename ListenerType>
class WidgetListenerArray
{
public:
    void add (ListenerType* listener)
    {
        if (listener == nullptr)
            return;

        const juce::ScopedLock sl (lock);

        if (! listeners.contains (listener))
            listeners.add (listener);
    }

    void remove (ListenerType* listener)
    {
        const juce::ScopedLock sl (lock);
        listeners.removeFirstMatchingValue (listener);
    }

    template <typename Callback>
    void callLastFirst (Callback&& call) const
    {
        for (int i = listeners.size(); --i >= 0;)
            if (auto* listener = listeners[i])   // bounds-checked: the list may shrink meanwhile
                call (*listener);
    }

    int size() const
    {
        const juce::ScopedLock sl (lock);
        return listeners.size();
    }

private:
    juce::Array<ListenerType*> listeners;
    juce::CriticalSection lock;
};
