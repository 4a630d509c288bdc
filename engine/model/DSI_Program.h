#pragma once

#include "ProgramData.h"
#include <juce_gui_basics/juce_gui_basics.h>

// One program for one action (a file read, a dump received, a copy buffer):
// its name and its ProgramData, with loading from dumps and dumping as SysEx.
// A data holder that is never shown.
class DSI_Program : public juce::Component
{
public:
    DSI_Program();
    ~DSI_Program() override;

    void loadInitProgram();

    // Recognises the block by its length alone (1024 raw, 1176 EditBufferDump,
    // 1178 ProgramDump). The block is consumed whatever the result.
    bool loadFromSysex (juce::MemoryBlock& block);

    // F0 01 2B 03, the packed program (zero-padded to 1024 bytes), F7.
    static juce::MemoryBlock makeEditBufferDump (const juce::MemoryBlock& programBytes);

    // F0 01 2B 02 bank program, the packed program, F7: the dump that names
    // its slot, as sent to the synthesizer and written to program files.
    static juce::MemoryBlock makeProgramDump (int bank, int program, const juce::MemoryBlock& programBytes);

    juce::String getName();
    void setName (const juce::String& newName) override;   // the program's 16-character name

    void setData (juce::MemoryBlock& block);          // consumed
    void replaceData (const juce::MemoryBlock& block); // only when exactly 1024 bytes
    juce::MemoryBlock getDataBlock() const;           // always 1024 bytes
    int getCategory() const;

    // Collects every whole 1178-byte F0..F7 message of the stream into `data`
    // (consumed) and returns their number.
    int splitSysexStream (juce::MemoryBlock& stream);

    juce::String name;
    juce::MemoryBlock data;
    int dumpCount = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DSI_Program)
};
