#pragma once

#include "DialogKeys.h"
#include "GridListener.h"
#include "LCD_Comp.h"
#include "QmsBut.h"
#include "QmsGrid.h"
#include "RenameCnt.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MidiCntrState;

// The write dialog: where on the synthesizer the program being edited is to
// be written, and under which name. Four buttons choose a user bank, the grid
// a slot of it; the program display shows the destination, name and
// category. WRITE and CANCEL (both id 999, told apart by identity) and the
// display's zones are handled by the owner, which reads the destination from
// the display. The dialog itself sends nothing and writes nothing into the
// model. Shown, it takes the keyboard focus: Return presses WRITE and Escape
// CANCEL (while the rename panel is open, they answer the panel). Message
// thread only.
class WriteSnd : public juce::Component,
                 public qmsbutChangeListener,
                 public juce::ChangeListener,
                 public GridListener,
                 public juce::ChangeBroadcaster
{
public:
    static constexpr int numBankButtons = 4;
    static constexpr int buttonId = 999;

    WriteSnd (MidiCntrState* model, int bank, int program, const juce::String& name, int category);
    ~WriteSnd() override;

    // Places the children and the dialog at (0, y, width, height).
    void layout (int y, int width, int height);

    // Opens the rename panel over the display with the name (cut to 16).
    void editName (const juce::String& newName);

    // The name becomes the text cut or padded to 16; the display shows the text as given.
    void setProgramName (const juce::String& newText);

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void qmsbutClicked (QmsBut* sender) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}
    void gridChanged (QmsGrid* sender) override;

    MidiCntrState* model;
    juce::OwnedArray<QmsBut> bankButtons;
    std::unique_ptr<QmsGrid> grid;
    std::unique_ptr<QmsBut> writeButton;
    std::unique_ptr<QmsBut> cancelButton;
    std::unique_ptr<LCD_Comp> display;
    bool renamePanelShown = false;
    std::unique_ptr<RenameCnt> renamePanel;
    juce::String name;   // 16 characters

private:
    void closeRenamePanel();

    // The owner answers WRITE and CANCEL, and deletes the dialog on CANCEL.
    DialogKeys keys { *this, [this] { writeButton->click(); return true; }, [this] { cancelButton->click(); return true; } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WriteSnd)
};
