#include "MessageThreadPoll.h"

MessageThreadPoll::MessageThreadPoll (std::function<void()> pollOnMessageThread)
    : poll (std::move (pollOnMessageThread))
{
    startTimer (intervalMs);
}

MessageThreadPoll::~MessageThreadPoll()
{
    stopTimer();
}
