/*
 * Implements the preset bank's list on top of ProgramRowList: setColumns fixes one row per slot in
 * the identity order, so a row number is also a slot number throughout. Names and categories are
 * read from the model's program bank under its lock at paint time. A press becomes listener codes,
 * and loadProgramBankFile fills the program bank from a SysEx file through a scratch Bank_Program.
 */
#include "Plugin_File.h"
#include "FileMan.h"
#include "VarnixAudioProcessor.h"

#include <numeric>

namespace
{
constexpr int programBankFileDialog = 3;
constexpr int rightPressSplitX = 180;
}

Plugin_File::Plugin_File (VarnixAudioProcessor* p, const juce::String& componentName) : processor (p)
{
    setName (componentName);
}

Plugin_File::~Plugin_File() = default;

void Plugin_File::addListener (PlugFileListener* listener)
{
    listeners.add (listener);
}

void Plugin_File::notifyChanged (int code)
{
    // Every listener gets the same code with a value of 0, called from the last registered to the
    // first.
    listeners.callLastFirst ([code] (PlugFileListener& l) { l.plugFileChanged (code, 0); });
}

void Plugin_File::rowDoubleClicked()
{
    listeners.callLastFirst ([] (PlugFileListener& l) { l.plugFileDoubleClicked (0, 0); });
}

void Plugin_File::setColumns (juce::Array<int> widths)
{
    columnWidths = std::move (widths);

    // Rows 0 .. numSlots - 1 show items 0 .. numSlots - 1, which lets showSlot pass a slot
    // straight through as a row.
    std::vector<int> slots ((size_t) Bank_Program::numSlots);
    std::iota (slots.begin(), slots.end(), 0);
    setRows (std::move (slots));
}

void Plugin_File::showSlot (int slot)
{
    showRow (slot);   // row r is slot r
}

void Plugin_File::rowPressed (int row, const juce::MouseEvent& e)
{
    // slotPressed always goes out first. A right press at x 120 then sends rightPressedOnNumber,
    // and one at x 200 sends rightPressedOnName.
    pressX = e.x;
    setSelectedRow (row);
    notifyChanged (slotPressed);

    if (e.mods.isRightButtonDown())
        notifyChanged (pressX < rightPressSplitX ? rightPressedOnNumber : rightPressedOnName);
}

juce::String Plugin_File::nameOfItem (int slot) const
{
    auto& model = processor->model;
    // The program bank is read under the model's lock, as every other reader and writer here does.
    const juce::ScopedLock sl (model.lock);
    return model.programBank->getProgramName (slot);
}

int Plugin_File::categoryOfItem (int slot) const
{
    auto& model = processor->model;
    const juce::ScopedLock sl (model.lock);
    return model.programBank->getProgramCategory (slot);
}

//==============================================================================
void Plugin_File::loadFromBank (const Bank_Program& source, int count)
{
    auto& model = processor->model;
    {
        const juce::ScopedLock sl (model.lock);

        // The count is capped to the bank's slots: a count of 120 changes 99 slots, and zero or a
        // negative count changes none. The repaint comes after the lock is released.
        for (int slot = 0; slot < juce::jmin (count, Bank_Program::numSlots); ++slot)
            model.programBank->setProgramBytes (slot, source.getProgramBlock (slot));
    }

    repaint();
}

bool Plugin_File::loadProgramBankFile()
{
    FileMan files (this);
    // Cleared first, so a cancelled dialog leaves no reason from an earlier load.
    refusal.clear();

    if (! files.chooseFile (FileMan::loadMode, programBankFileDialog))
        return false;

    if (! files.readSysexBank (files.chosenPath))
    {
        refusal = files.describeRefusal (FileMan::lacksProgramDumps);
        return false;
    }

    // The scratch bank keeps at most 99 of the dumps.
    const auto count = juce::jmin (files.lastProgram->dumpCount, Bank_Program::numSlots);
    // The scratch bank imports the whole file, but only the first count slots are copied into the
    // model.
    Bank_Program scratch ({});
    scratch.importSysexBank (files.fileBytes);
    loadFromBank (scratch, count);
    return true;
}
