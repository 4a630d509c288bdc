/*
 * Turns a program bank into file bytes and text into a file name, then saves bytes at a path
 * picked in FileMan's save dialog, replacing any old file only through SafeFileWriter.
 */
#include "ProgramFiles.h"

#include "Bank_Program.h"
#include "DSI_Program.h"
#include "FileMan.h"
#include "MessageBoxRunner.h"
#include "SafeFileWriter.h"
#include "SettingsFiles.h"

namespace ProgramFiles
{
juce::MemoryBlock bankDumps (const Bank_Program& bank, int bankNumber)
{
    juce::MemoryBlock dumps;

    // Each dump adds exactly programDumpSize bytes, so the block is numSlots times that size, with
    // the slots in order.
    for (int slot = 0; slot < Bank_Program::numSlots; ++slot)
        dumps.append (DSI_Program::makeProgramDump (bankNumber, slot, bank.getProgramBlock (slot)).getData(),
                      (size_t) ProgramLayout::programDumpSize);

    return dumps;
}

juce::String proposedName (const juce::String& text, const juce::String& extension)
{
    // Text that is empty after trimming and legalising falls back to "Program": "  " with ".syx"
    // gives "Program.syx".
    auto name = juce::File::createLegalFileName (text.trim());
    return (name.isEmpty() ? juce::String ("Program") : name) + extension;
}

bool saveWithDialog (FileMan& files, int dialogCode, const juce::String& proposedFileName, const juce::MemoryBlock& bytes)
{
    // Cancelling, or an empty chosen path, returns false silently; only a failed write shows a
    // message.
    if (! files.chooseFile (FileMan::saveMode, dialogCode, proposedFileName) || files.chosenPath.isEmpty())
        return false;

    const juce::File target (files.chosenPath);

    const auto written = SafeFileWriter::replaceFileContent (target, bytes);

    if (written)
        return true;

    MessageBoxRunner::showMessage (files.dialogTitle, "The file could not be written:\n" + target.getFullPathName()
                                                          + "\n(" + SettingsFiles::describe (written) + ")",
                                   &files.getCaller());
    return false;
}
}
