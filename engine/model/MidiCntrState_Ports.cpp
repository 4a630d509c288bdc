#include "MidiCntrState.h"
#include "MIDI_PORTS_Control.h"

// The model's side of the port choice: looking saved names up, opening the
// ports at start-up and the choices made on the MIDI setup page.

namespace
{
constexpr const char* noPortName = "NONE";

int findByName (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& name)
{
    // Short names (two characters or fewer, empty included) never match.
    if (name.length() <= 2)
        return 0;

    for (int i = 0; i < devices.size(); ++i)
        if (devices.getReference (i).name == name)
            return i + 1;

    return 0;
}

void setPortName (juce::StringArray& names, int entry, const juce::String& name)
{
    while (names.size() <= entry)
        names.add (noPortName);

    names.set (entry, name);
}
}

int MidiCntrState::findInputPort (const juce::String& savedName)
{
    return findByName (ports->getAvailableDevices (MidiDirection::input), savedName);
}

int MidiCntrState::findOutputPort (const juce::String& savedName)
{
    return findByName (ports->getAvailableDevices (MidiDirection::output), savedName);
}

void MidiCntrState::openPort (MidiDirection direction, int keptListIndex)
{
    if (direction == MidiDirection::input)
    {
        ports->openInputEntry (keptListIndex, this);
        return;
    }

    // What is sent meanwhile waits in the sender and goes to the new output.
    ports->openOutputEntry (keptListIndex);
}

void MidiCntrState::reopenSavedPorts()
{
    // Asking the system for its devices can take a while; with no port
    // saved there is nothing to look up.
    const auto isSaved = [] (const juce::String& name) { return name != noPortName; };

    if (const auto input = isSaved (portNames[0]) ? findInputPort (portNames[0]) : 0; input > 0)
    {
        ports->updateDeviceList (MidiDirection::input);
        openPort (MidiDirection::input, input - 1);
    }

    if (const auto output = isSaved (portNames[1]) ? findOutputPort (portNames[1]) : 0; output > 0)
    {
        ports->updateDeviceList (MidiDirection::output);
        openPort (MidiDirection::output, output - 1);
    }
}

void MidiCntrState::selectInputPort (int n)
{
    const auto available = ports->getAvailableDevices (MidiDirection::input);

    if (n == 0)
        setPortName (portNames, 0, noPortName);
    else if (n >= 1 && n <= available.size())
        setPortName (portNames, 0, available.getReference (n - 1).name);

    closeInputPort();

    if (n > 0)
    {
        ports->updateDeviceList (MidiDirection::input);
        openPort (MidiDirection::input, n - 1);
    }
}

void MidiCntrState::selectOutputPort (int n)
{
    const auto available = ports->getAvailableDevices (MidiDirection::output);

    // "NONE" closes the output: nothing more reaches the device used before,
    // and the device is free for another program.
    if (n == 0)
    {
        setPortName (portNames, 1, noPortName);
        openPort (MidiDirection::output, -1);
        return;
    }

    if (n >= 1 && n <= available.size())
        setPortName (portNames, 1, available.getReference (n - 1).name);

    if (n > 0)
    {
        ports->updateDeviceList (MidiDirection::output);
        openPort (MidiDirection::output, n - 1);
    }
}

void MidiCntrState::closeInputPort()
{
    if (ports == nullptr)
        return;

    // Every entry, not only the one at the kept index: no input may call the
    // model once this returns.
    for (int i = 0; i < ports->keptInputs.size(); ++i)
        ports->closePort (MidiDirection::input, i);

    ports->inputOpen = false;
}
