#pragma once

#include <juce_core/juce_core.h>

class Bank_Program;
class FileMan;

// Writing the program and bank files of the FILE menus, in the layouts the
// load items read back: a program as one ProgramDump naming its slot or one
// EditBufferDump, a bank as 99 ProgramDumps in slot order. Files go through
// FileMan's save dialogs and are written safely (a temporary file, checked,
// then moved over the old one). Message thread only.
namespace ProgramFiles
{
// FileMan's save dialogs for a program and for a program bank.
enum SaveDialog { programDialog = 101, bankDialog = 103 };

// 99 ProgramDumps of the bank's slots, each naming bank `bankNumber` and its slot.
juce::MemoryBlock bankDumps (const Bank_Program& bank, int bankNumber);

// A proposed file name: the text made legal for a file name, with the extension.
juce::String proposedName (const juce::String& text, const juce::String& extension);

// Asks for a path with the save dialog and writes the bytes there. False
// when the user cancelled or the file could not be written; a failed write
// tells the user and leaves any old file as it was.
bool saveWithDialog (FileMan& files, int dialogCode, const juce::String& proposedFileName,
                     const juce::MemoryBlock& bytes);
}
