#pragma once

#include "LibrarianDialog.h"
#include "WidgetListenerArray.h"
#include "textSetCurListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VarnixAudioProcessor;

// The preset bank's SET CURRENT dialog: asks for the name under which the
// program being edited is stored and for the slot of the "Program Bank" it
// replaces (a box that opens a menu of the 99 slots). It only collects the
// answer and hands it to its textSetCurListeners; it writes nothing itself.
// It never broadcasts a change.
class TextSetCurCont : public LibrarianDialog,
                       public juce::ChangeBroadcaster
{
public:
    static constexpr int slotBoxY = 140, slotBoxHeight = 30;
    static constexpr int firstSlotItemId = 1000;

    explicit TextSetCurCont (VarnixAudioProcessor* processor);
    ~TextSetCurCont() override;

    // Under the dialog's lock; a listener already present is not added again.
    void addListener (textSetCurListener* listener);

    // Fills the dialog for a new question: the edited program's name, the
    // current host program as the slot.
    void prepare();

    int getSlot() const noexcept { return slot; }
    const juce::String& getBoxText() const noexcept { return boxText; }
    juce::Rectangle<int> getSlotBox() const noexcept { return centredBox (slotBoxY, slotBoxHeight); }

    LibBut& getOkButton() noexcept { return okButton; }
    LibBut& getCancelButton() noexcept { return cancelButton; }

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void libButClicked (LibBut* sender, int id) override;

private:
    void chooseSlot (int newSlot);
    juce::String slotText (int slotNumber) const;

    VarnixAudioProcessor* processor;
    WidgetListenerArray<textSetCurListener> listeners;
    int slot = 0;
    LibBut okButton { "OK", libButOk, 12.0f };
    LibBut cancelButton { "CANCEL", libButCancel, 12.0f };
    juce::String boxText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextSetCurCont)
};
