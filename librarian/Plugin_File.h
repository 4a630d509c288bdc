#pragma once

#include "PlugFileListener.h"
#include "ProgramRowList.h"
#include "WidgetListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Bank_Program;
class VarnixAudioProcessor;

// The preset bank's list: one row per slot of the model's "Program Bank" (the
// host's 99 programs), with its number, name and category, on the scrolling
// mechanics of the library's list. A press selects the row and reports it;
// a right-button press then reports where it landed. The bank holds exactly
// 99 slots, so the list offers no row beyond them. Message thread only.
class Plugin_File : public ProgramRowList
{
public:
    enum PlugFileCode
    {
        slotPressed = 65,          // every press in the row area, after the row was selected
        rightPressedOnName = 88,   // a right-button press at x 180 or more
        rightPressedOnNumber = 90  // a right-button press left of x 180
    };

    Plugin_File (VarnixAudioProcessor* processor, const juce::String& componentName);
    ~Plugin_File() override;

    // Each listener once; called from the last registered to the first.
    void addListener (PlugFileListener* listener);

    // The column widths; one row per slot, no selection, scrolled to the top.
    void setColumns (juce::Array<int> widths);

    // The slot's row becomes the selected one and the first shown, as far as
    // the list allows; tells nobody. A row already selected stays as it is.
    void showSlot (int slot);

    int getSelectedSlot() const noexcept { return selectedItem; }

    // Slots 0 .. count - 1 of the program bank take the source's programs
    // (zeros past its data); the current host program, the edit buffer and
    // the host are not told. At most the bank's 99 slots change.
    void loadFromBank (const Bank_Program& source, int count);

    // Dialog 3: the ProgramDumps of a program-bank file into slots 0 upward.
    // False when cancelled or when the file holds none (getRefusal says why).
    bool loadProgramBankFile();
    const juce::String& getRefusal() const noexcept { return refusal; }

    juce::Array<int> columnWidths;

private:
    void rowPressed (int row, const juce::MouseEvent&) override;
    void rowDoubleClicked() override;
    juce::String nameOfItem (int slot) const override;
    int categoryOfItem (int slot) const override;
    void notifyChanged (int code);

    VarnixAudioProcessor* processor;
    WidgetListenerArray<PlugFileListener> listeners;
    int pressX = 0;
    juce::String refusal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Plugin_File)
};
