#include "HostDisplayRefresh.h"
#include "ThreadRole.h"

HostDisplayRefresh::HostDisplayRefresh (std::function<void()> refreshOnMessageThread)
    : refresh (std::move (refreshOnMessageThread))
{
}

HostDisplayRefresh::~HostDisplayRefresh()
{
    cancelPendingUpdate();
}

void HostDisplayRefresh::request() noexcept
{
    pending = true;

    // Several requests before the message thread gets to it make one refresh.
    if (! ThreadRole::isAudioThread())
        triggerAsyncUpdate();
}

void HostDisplayRefresh::flush()
{
    if (pending.exchange (false) && refresh)
        refresh();
}
