#include "MessageThreadPoll.h"

#include "WakeSignal.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// The one thread that ticks every poll of the module. A lone instance's
// load starts it (the creating thread does not wait for it to run), and its
// unload only tells it to end; an instance beside others starts none.
class PollTicker final : public juce::DeletedAtShutdown
{
public:
    ~PollTicker() override
    {
        {
            const std::lock_guard<std::mutex> l (mutex);
            shuttingDown = true;
        }

        wake.signal();

        // Told to end when the last poll went, it has ended by now.
        if (thread.joinable())
            thread.join();

        clearSingletonInstance();
    }

    void add (std::shared_ptr<MessageThreadPoll::Target> target)
    {
        const std::lock_guard<std::mutex> l (mutex);
        targets.push_back (std::move (target));

        if (running)
            return;

        // A thread that ended after the last poll went has left its run:
        // nothing to wait for.
        if (thread.joinable())
            thread.join();

        running = true;
        thread = std::thread ([this] { run(); });
    }

    void remove (const std::shared_ptr<MessageThreadPoll::Target>& target)
    {
        {
            const std::lock_guard<std::mutex> l (mutex);
            targets.erase (std::remove (targets.begin(), targets.end(), target), targets.end());

            if (! targets.empty())
                return;
        }

        wake.signal();   // the thread ends at once
    }

    JUCE_DECLARE_SINGLETON (PollTicker, false)

private:
    PollTicker() = default;

    void run()
    {
        juce::Thread::setCurrentThreadName ("Tollvane poll");

        for (;;)
        {
            wake.wait (MessageThreadPoll::intervalMs);

            // Under the lock: a poll that is removed meanwhile waits for the
            // ticks in hand (a few posts), and is ticked no more after.
            const std::lock_guard<std::mutex> l (mutex);

            if (targets.empty() || shuttingDown)
            {
                running = false;
                return;
            }

            for (const auto& target : targets)
                tick (target);
        }
    }

    static void tick (const std::shared_ptr<MessageThreadPoll::Target>& target)
    {
        // One call at a time, and the next one only after the last has
        // returned: a message thread that is busy for a while gets one when
        // it is free again, not a pile. A call that takes longer than the
        // interval (a flood of host edits on a slow machine) must not find
        // the next one already queued behind it: JUCE's Linux message loop
        // runs every message posted while it drains its queue, so the loop
        // would never come back and the host's other messages would wait.
        if (target->callOnItsWay.exchange (true))
            return;

        const bool posted = juce::MessageManager::callAsync ([t = target] {
            if (t->alive.load())
                t->poll();

            t->callOnItsWay = false;
        });

        // No message thread to take it (yet): the next tick tries again.
        if (! posted)
            target->callOnItsWay = false;
    }

    std::mutex mutex;
    std::vector<std::shared_ptr<MessageThreadPoll::Target>> targets;
    bool running = false, shuttingDown = false;
    WakeSignal wake;
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE (PollTicker)
};

JUCE_IMPLEMENT_SINGLETON (PollTicker)
}

MessageThreadPoll::MessageThreadPoll (std::function<void()> pollOnMessageThread)
    : target (std::make_shared<Target>())
{
    target->poll = std::move (pollOnMessageThread);
    PollTicker::getInstance()->add (target);
}

MessageThreadPoll::~MessageThreadPoll()
{
    // A call already posted finds the target gone and does nothing.
    target->alive = false;

    if (auto* ticker = PollTicker::getInstanceWithoutCreating())
        ticker->remove (target);
}
