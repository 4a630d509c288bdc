#pragma once

#include "SafeFileWriter.h"

// Writes a preset or preset-bank file (".fxp", ".fxb") where the musician
// chose, through the safe writer. That folder is the musician's own: what an
// earlier preset save into it left behind (a crash or a kill during the
// write leaves its temporary file) goes at the next preset save into it, the
// temporaries of every preset and preset-bank file there and of the file
// saved, whatever their age.
//
// Instances, also in other processes, keep these saves apart through one
// lock in the settings folder, so that no save removes the temporary file of
// a save still under way. While another instance holds it (or no lock can be
// had), the save goes on and removes only the safe writer's hour-old leftovers.
namespace PresetFileWriter
{
SafeFileWriter::Result write (const juce::File& file, const juce::MemoryBlock& content);

// The lock's file (on systems that keep the lock in a file).
juce::File lockedFile();
}
