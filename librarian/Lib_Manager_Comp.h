#pragma once

#include "KeyPlayClass.h"
#include "LibBut.h"
#include "LibClass.h"
#include "Plugin_Bank.h"
#include "WinMovCan.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Lib_Manager_Win;
class VarnixAudioProcessor;

// The content of the librarian window: a title strip that names the tab
// shown and drags the window, the "PRESET BANK" and "LIBRARY" tabs (each
// page created the first time it is shown, then only hidden and shown), the
// close strip, a help line for the button under the mouse, and the note
// player that plays the synthesizer from the computer keyboard, whose label
// drags the window as the title strip does.
class Lib_Manager_Comp : public juce::Component,
                         public LibButListener,
                         public KeyPlayListener
{
public:
    static constexpr int titleStripHeight = 20;   // a press above y 20 drags the window
    static constexpr int width = 1000, height = 620;

    explicit Lib_Manager_Comp (VarnixAudioProcessor* processor);
    ~Lib_Manager_Comp() override;

    void showPresetBank();
    void showLibrary();

    // The window follows the mouse from the press point; the content moves
    // with it, so the grabbed point stays under the mouse.
    void moveWindow();

    WinMovCan& getCloseStrip() noexcept { return closeStrip; }
    KeyPlayClass& getNotePlayer() const noexcept { return *notePlayer; }
    LibBut& getTabButton (int index) const noexcept { return *tabButtons[index]; }
    Plugin_Bank* getPresetBankPanel() const noexcept { return presetBankPanel.get(); }
    LibClass* getLibraryPanel() const noexcept { return libraryPanel.get(); }
    const juce::String& getTabName() const noexcept { return tabName; }
    juce::String getHelpText() const { return helpLabel.getText(); }
    bool isDragArmed() const noexcept { return dragArmed; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

    void libButClicked (LibBut* sender, int id) override;
    void libButEntered (LibBut* sender, int id) override;
    void libButExited (LibBut* sender, int id) override;

    void keyPlayPressed (int x, int y) override;
    void keyPlayDragged (int x, int y) override;
    void keyPlayReleased (int, int) override {}

    // The window that shows this content; set by the window right after construction.
    Lib_Manager_Win* window = nullptr;

private:
    void pressAt (juce::Point<int> point);
    void dragTo (juce::Point<int> point);
    static void park (juce::Component* panel);

    VarnixAudioProcessor* processor;
    juce::Label helpLabel;
    juce::String tabName;
    bool dragArmed = false;
    juce::Point<int> currentDragPoint, pressPoint;
    std::unique_ptr<KeyPlayClass> notePlayer;
    WinMovCan closeStrip { false, false };
    std::unique_ptr<Plugin_Bank> presetBankPanel;
    juce::OwnedArray<LibBut> tabButtons;
    std::unique_ptr<LibClass> libraryPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lib_Manager_Comp)
};
