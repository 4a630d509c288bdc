#include "MessageThreadPoll.h"

MessageThreadPoll::MessageThreadPoll (std::function<void()> pollOnMessageThread)
    : target (std::make_shared<Target>())
{
    target->poll = std::move (pollOnMessageThread);
    ticker = std::thread ([this] {
        juce::Thread::setCurrentThreadName ("Tollvane poll");

        while (! stopping.load())
        {
            stop.wait (intervalMs);

            if (! stopping.load())
                tick();
        }
    });
}

MessageThreadPoll::~MessageThreadPoll()
{
    // A call already posted finds the target gone and does nothing.
    target->alive = false;
    stopping = true;
    stop.signal();
    ticker.join();
}

void MessageThreadPoll::tick()
{
    // One call at a time: a message thread that is busy for a while gets
    // one when it is free again, not a pile.
    if (target->callOnItsWay.exchange (true))
        return;

    const bool posted = juce::MessageManager::callAsync ([t = target] {
        t->callOnItsWay = false;

        if (t->alive.load())
            t->poll();
    });

    // No message thread to take it (yet): the next tick tries again.
    if (! posted)
        target->callOnItsWay = false;
}
