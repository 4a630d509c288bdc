/*
 * Keeps each thread's role in a thread-local that Scope sets and restores, so nested scopes unwind
 * in order; an unmarked host call counts as audio unless on the message thread.
 */
#include "ThreadRole.h"

#include <juce_events/juce_events.h>

namespace
{
thread_local ThreadRole::Role currentRole = ThreadRole::Role::unmarked;
}

ThreadRole::Role ThreadRole::current() noexcept
{
    return currentRole;
}

ThreadRole::Scope::Scope (Role role) noexcept
    : previous (currentRole)
{
    currentRole = role;
}

ThreadRole::Scope::~Scope()
{
    currentRole = previous;
}

ThreadRole::Role ThreadRole::ofHostCall() noexcept
{
    if (currentRole != Role::unmarked)
        return currentRole;

    return juce::MessageManager::existsAndIsCurrentThread() ? Role::unmarked : Role::audio;
}
