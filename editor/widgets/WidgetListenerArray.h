#pragma once

#include <juce_core/juce_core.h>

// The listener list of the kit's widgets (QmsBut, QmsGrid, WinMovCan).
// Adding takes the list's lock and never adds a listener twice; there is no
// removal, because the listeners are the widget's owners and delete the
// widget before they go. A notification walks the list from the last
// registered listener to the first without the lock: only the message thread
// notifies, and adding only ever appends.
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

    template <typename Callback>
    void callLastFirst (Callback&& call) const
    {
        for (int i = listeners.size(); --i >= 0;)
            if (auto* listener = listeners[i])
                call (*listener);
    }

    int size() const noexcept { return listeners.size(); }

private:
    juce::Array<ListenerType*> listeners;
    juce::CriticalSection lock;
};
