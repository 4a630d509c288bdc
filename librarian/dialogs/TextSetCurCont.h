#pragma once

#include "LibBut.h"
#include "WidgetListenerArray.h"
#include "textSetCurListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

class VarnixAudioProcessor;

// The preset bank's SET CURRENT dialog: asks for the name under which the
// program being edited is stored and for the slot of the "Program Bank" it
// replaces (a box that opens a menu of the 99 slots). It only collects the
// answer and hands it to its textSetCurListeners; it writes nothing itself.
// Return in the name editor answers as OK, Escape as CANCEL.
class TextSetCurCont : public juce::Component,
                       public LibButListener,
                       public juce::ChangeBroadcaster
{
public:
    static constexpr int slotBoxY = 140, slotBoxWidth = 280, slotBoxHeight = 30;
    static constexpr int firstSlotItemId = 1000;

    explicit TextSetCurCont (VarnixAudioProcessor* processor);
    ~TextSetCurCont() override;

    // Under the dialog's lock; a listener already present is not added again.
    void addListener (textSetCurListener* listener);

    // Fills the dialog for a new question: the edited program's name, the
    // current host program as the slot.
    void prepare();

    void setEditorVisible (bool shouldBeVisible) { editor.setVisible (shouldBeVisible); }
    juce::String getText() const { return editor.getText(); }
    int getSlot() const noexcept { return slot; }
    const juce::String& getBoxText() const noexcept { return boxText; }
    juce::Rectangle<int> getSlotBox() const noexcept;

    LibBut& getOkButton() noexcept { return okButton; }
    LibBut& getCancelButton() noexcept { return cancelButton; }
    juce::TextEditor& getEditor() noexcept { return editor; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override;

    void libButClicked (LibBut* sender, int id) override;
    void libButEntered (LibBut*, int) override {}
    void libButExited (LibBut*, int) override {}

private:
    void chooseSlot (int newSlot);
    juce::String slotText (int slotNumber) const;

    VarnixAudioProcessor* processor;
    WidgetListenerArray<textSetCurListener> listeners;
    juce::TextEditor editor;
    int slot = 0;
    LibBut okButton { "OK", libButOk, 12.0f };
    LibBut cancelButton { "CANCEL", libButCancel, 12.0f };
    juce::String boxText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextSetCurCont)
};
