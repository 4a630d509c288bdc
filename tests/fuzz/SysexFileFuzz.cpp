// SysEx bank and program files as a user may pick them: any content. The
// readers take whole dumps only, never read past the file, and a program
// taken from a file is always 1024 bytes.

#include "Bank_Program.h"
#include "FileMan.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = FuzzEnvironment::settingsRoot().getChildFile ("picked.syx");
    file.replaceWithData (data, size);

    FileMan files;

    if (files.readSysexBank (file.getFullPathName()))
    {
        FuzzEnvironment::require (files.lastProgram->dumpCount >= 1);
        FuzzEnvironment::require (files.fileBytes.getSize() == (size_t) files.lastProgram->dumpCount * 1178);

        Bank_Program bank ("Picked");
        auto dumps = files.fileBytes;
        bank.importSysexBank (dumps);
    }

    if (files.readSysexProgram (file.getFullPathName()))
        FuzzEnvironment::require (files.lastProgram->getDataBlock().getSize() == 1024);

    // The same bytes straight from memory, as the librarian's drops hand them over.
    DSI_Program program;
    juce::MemoryBlock block (data, size);
    program.loadFromSysex (block);
    FuzzEnvironment::require (program.getDataBlock().getSize() == 1024);
    program.getName();

    juce::MemoryBlock stream (data, size);
    program.splitSysexStream (stream);
    return 0;
}
