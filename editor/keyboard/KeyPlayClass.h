#pragma once

#include "KeyPlayListener.h"
#include "ModalLoop.h"
#include "OutsideClickWatcher.h"
#include "WidgetListenerArray.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class MidiCntrState;

// The note label: while it has the keyboard focus it plays the synthesizer
// from the computer keyboard (Z..M a chromatic octave, U/I velocity, O/P
// octave, Space all notes off), posts KeyCommands for F7, F8, F9 and, on the
// keyboard panel, the digits; it shows a short text for each action.
//
// Keys belong to the host: the label takes the focus only when it is clicked
// (never by the framework's default focus rules after a click elsewhere), and
// gives it up for good when another component takes it or when any other
// component of the plug-in is clicked (but those its owner names, the piano
// beside it); while it has the focus it shows a frame in its text colour. A note ends on the channel it
// started on, when its key is let go, when the label loses the focus (it
// would never hear the key let go) or goes away; and, since a key let go
// while a menu or box had the keyboard never reaches the label, whenever such
// a modal loop ends and when the label's window gives it the focus back, each
// note whose key is no longer down ends. Its mouse press, drag and release go
// to its listeners, which move their window. Message thread only.
class KeyPlayClass : public juce::Component,
                     public juce::Timer,
                     private ModalLoop::Listener
{
public:
    enum Mode { keyboardPanelMode = 100, librarianMode = 101 };

    static constexpr int numNoteKeys = 12;
    static constexpr int textShownMs = 750;

    KeyPlayClass (MidiCntrState* model, int mode);
    ~KeyPlayClass() override;

    // Adds a listener once; there is no removal (owners outlive the label).
    void addListener (KeyPlayListener* listener);

    // A click on `component` (or inside it) leaves the keys with the label.
    void keepKeysForClicksOn (juce::Component& component);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;
    void modifierKeysChanged (const juce::ModifierKeys&) override {}
    void resized() override {}
    void timerCallback() override;

    // The rows Space to P of the key table, matched on the key's code.
    bool handleKey (int keyCode);
    void playNote (int semitone);
    void setText (const juce::String& text);

    // Whether a key is held now. The real keyboard by default; tests answer
    // it, since synthetic key events cannot press a key of the system.
    std::function<bool (int keyCode)> isKeyDown;

    MidiCntrState* model;
    const int mode;
    juce::Colour backgroundColour { 0xff000000 };
    juce::Colour textColour { 0xffffffff };
    int velocity = 100;
    int baseNote = 36;
    float fontHeight = 12.0f;
    juce::String text;
    std::array<juce::uint8, 128> noteStates {};   // 1 while this label sounds the note
    const int noteStateCount = 128;

private:
    void modalLoopEnded() override;
    void allNotesOff();
    void endNote (int noteKey);
    void endHeldNotes();
    bool endLetGoNotes();
    void postKeyCommand (int number);
    void giveKeysBack();
    void notifyListeners (const juce::MouseEvent&, void (KeyPlayListener::*)(int, int));

    // The note each note key sounds (-1 when silent) and its channel: a
    // release ends that note whatever the octave and channel are by then.
    struct SoundingNote
    {
        int note = -1;
        int channel = 1;
    };

    std::array<SoundingNote, numNoteKeys> soundingNotes;

    WidgetListenerArray<KeyPlayListener> listeners;

    // Watches while the label has the keys: a click elsewhere gives them back.
    OutsideClickWatcher clicksElsewhere { [this] { giveKeysBack(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyPlayClass)
};
