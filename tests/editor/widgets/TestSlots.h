#pragma once

#include "DSI_Program.h"
#include "MidiCntrState.h"
#include "ProgramData.h"

// Stores a program with that name, category, A/B mode and arpeggiator
// switch into a synth bank slot of the model, as a received dump would.
inline bool storeTestSlot (MidiCntrState& model, int bank, int slot, const juce::String& name, int category,
                           int abMode = 0, bool arp = false)
{
    DSI_Program program;
    program.setName (name);
    auto bytes = program.data;
    bytes[ProgramLayout::categoryOffset] = (char) category;
    bytes[ProgramLayout::abModeOffset] = (char) abMode;
    bytes[ProgramLayout::arpOnLayerA] = (char) (arp ? 1 : 0);
    return model.storeProgram (true, bank, slot, bytes);
}
