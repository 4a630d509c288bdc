#pragma once

// Which of the plug-in's threads is running the code at hand. The model and
// the processor mark the MIDI input thread and the host's calls on the audio
// thread for the time they run, so shared code can tell what it may do: the
// audio thread never waits for a port and never posts a message (both may
// block or allocate); the message thread may do anything.
namespace ThreadRole
{
    enum class Role
    {
        unmarked,    // the message thread, or a thread that runs none of the above
        audio,
        midiInput
    };

    Role current() noexcept;
    inline bool isAudioThread() noexcept { return current() == Role::audio; }

    // Marks the calling thread while it exists; scopes nest.
    class Scope
    {
    public:
        explicit Scope (Role role) noexcept;
        ~Scope();

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        Role previous;
    };

    // The role of a call the host makes: the audio thread's unless it comes
    // on the message thread (parameter and program calls come on either).
    Role ofHostCall() noexcept;
}
