#include "MidiCntrState.h"

// Sending to the synthesizer and the port hooks of the model.

void MidiCntrState::sendBankSelectAndProgramChange()
{
}

void MidiCntrState::closeInputPort()
{
}

void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&)
{
}
