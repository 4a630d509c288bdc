#pragma once

#include "ProgramData.h"
#include <juce_gui_basics/juce_gui_basics.h>

// A named bank of 99 programs (a ProgramBank of 101,376 bytes) plus one
// current-program buffer; in the "Program Bank" that buffer is the EditBuffer.
// A data holder that is never shown. Takes no lock: the model's callers do.
class Bank_Program : public juce::Component
{
public:
    static constexpr int numSlots = 99;
    static constexpr size_t bankBytes = (size_t) numSlots * (size_t) ProgramLayout::size;

    explicit Bank_Program (const juce::String& bankName);
    ~Bank_Program() override;

    static bool isValidSlot (int slot) noexcept { return slot >= 0 && slot < numSlots; }

    juce::MemoryBlock getProgramData (int slot) const;   // at most 1024 bytes, none past the end
    juce::MemoryBlock getProgramBlock (int slot) const;  // always 1024 bytes
    void copyProgramTo (int slot, void* dest1024) const noexcept;
    juce::uint8 getProgramByte (int slot, int offset) const noexcept;

    void setProgram (int slot, juce::MemoryBlock& bytes);          // consumed
    void setProgramBytes (int slot, const juce::MemoryBlock& bytes);

    juce::String getProgramName (int slot) const;          // trailing blanks removed
    juce::String getProgramNameUntrimmed (int slot) const; // all 16 name characters
    void renameProgram (int slot, const juce::String& newName);
    int getProgramCategory (int slot) const;
    void setProgramCategory (int slot, int category);
    juce::String getArpIndicator (int slot) const;
    juce::String getAbModeText (int slot) const;
    juce::MemoryBlock makeProgramDump (int slot) const;

    void importSysexBank (juce::MemoryBlock& dumps);  // consumed
    void loadFromCacheImage (int bankNumber, const juce::MemoryBlock& image);

    juce::MemoryBlock getCurrentProgramBytes() const;
    juce::MemoryBlock getCurrentProgramBlock() const { return getCurrentProgramBytes(); }
    void setCurrentProgram (juce::MemoryBlock& block);                // consumed
    void setProgramAndCurrent (int slot, juce::MemoryBlock& bytes);   // consumed
    juce::MemoryBlock storeCurrentProgram (int slot);
    juce::String getCurrentProgramName() const;
    int getCurrentCategory() const;
    juce::String getCurrentArpIndicator() const;
    juce::String getCurrentAbModeText() const;

    juce::String name;
    juce::MemoryBlock data;
    juce::MemoryBlock currentProgram;

private:
    static juce::String readName (const juce::MemoryBlock& block, size_t offset);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Bank_Program)
};
