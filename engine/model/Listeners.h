#pragma once

#include "CommandCode.h"

class MidiCntrState;

// Receiver of every parameter change inside the plug-in (the processor).
class CableListener
{
public:
    virtual ~CableListener() = default;
    virtual void parameterChanged (int parameterIndex, int value,
                                   bool endGestureNow, bool sendToSynth, bool postCommand) = 0;

    // A host-only parameter (a HostParameterIndex of 624..881, such as the
    // modulation wheel's 625) moved on the screen: the host hears of it. It is
    // no ParameterIndex, so it never reaches the program's bytes.
    virtual void hostControllerChanged (int /*hostIndex*/, int /*value*/, bool /*endGestureNow*/) {}
};

// Told when a KeyCommand waits in the model's command queue.
class stateListener
{
public:
    virtual ~stateListener() = default;
    virtual void stateCommandPosted() = 0;
    virtual void handleStateCommand (CommandCode code) = 0;
};

// Told when any other code waits in the model's command queue.
class MidiCntrStateListener
{
public:
    virtual ~MidiCntrStateListener() = default;
    virtual void commandPosted (MidiCntrState& model) = 0;
};

// Told, on the thread that did it, each time the EditBuffer was replaced as
// a whole (a program selected, a chunk or a dump applied): the host's view
// of every parameter may be stale. The processor; it only hands it over.
class EditBufferListener
{
public:
    virtual ~EditBufferListener() = default;
    virtual void editBufferReplaced() = 0;
};
