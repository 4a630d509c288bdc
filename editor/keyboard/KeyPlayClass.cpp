#include "KeyPlayClass.h"
#include "ArialFont.h"
#include "CommandCode.h"
#include "MidiCntrState.h"
#include "ParDes.h"

namespace
{
// The note keys in the order the release rule tests them; semitone = position.
constexpr char noteKeys[KeyPlayClass::numNoteKeys] { 'Z', 'S', 'X', 'D', 'C', 'V', 'G', 'B', 'H', 'N', 'J', 'M' };

enum class KeyAction { allNotesOff, note, velocity, octave };

struct KeyRow
{
    int keyCode;
    KeyAction action;
    int step;   // semitone of a note key; velocity or base-note step
};

// The rows handleKey serves (letters by their capital).
constexpr KeyRow keyTable[] {
    { ' ', KeyAction::allNotesOff, 0 },
    { 'Z', KeyAction::note, 0 }, { 'S', KeyAction::note, 1 }, { 'X', KeyAction::note, 2 },
    { 'D', KeyAction::note, 3 }, { 'C', KeyAction::note, 4 }, { 'V', KeyAction::note, 5 },
    { 'G', KeyAction::note, 6 }, { 'B', KeyAction::note, 7 }, { 'H', KeyAction::note, 8 },
    { 'N', KeyAction::note, 9 }, { 'J', KeyAction::note, 10 }, { 'M', KeyAction::note, 11 },
    { 'U', KeyAction::velocity, -5 }, { 'I', KeyAction::velocity, 5 },
    { 'O', KeyAction::octave, -12 }, { 'P', KeyAction::octave, 12 },
};

// Velocity runs 0, 5, ..., 125 and the base note 0, 12, ..., 120.
constexpr int lowestStepDownVelocity = 5, highestStepUpVelocity = 121;
constexpr int highestStepUpBase = 114;

// The text stands clear of the focus mark's frame.
constexpr int focusMarkIndent = 3;

int capital (int keyCode) noexcept
{
    return (keyCode >= 'a' && keyCode <= 'z') ? keyCode - 'a' + 'A' : keyCode;
}

bool isFunctionOrPadKey (int keyCode) noexcept
{
    return keyCode > 255;
}
}

KeyPlayClass::KeyPlayClass (MidiCntrState* m, int labelMode)
    : model (m), mode (labelMode)
{
    isKeyDown = [] (int keyCode) { return juce::KeyPress::isKeyCurrentlyDown (keyCode); };
    setSize (10, 10);

    // Asks for the focus only once clicked (see mouseDown), so the default
    // focus rules never hand it the host's keys.
    setWantsKeyboardFocus (false);
    clicksElsewhere.spare (*this);
    ModalLoop::addListener (this);
}

KeyPlayClass::~KeyPlayClass()
{
    ModalLoop::removeListener (this);
    endHeldNotes();
    stopTimer();
}

void KeyPlayClass::addListener (KeyPlayListener* listener)
{
    listeners.add (listener);
}

void KeyPlayClass::keepKeysForClicksOn (juce::Component& component)
{
    clicksElsewhere.spare (component);
}

// Another component of the plug-in was clicked: the keys go back to the host
// (no component has them), until the label is clicked again.
void KeyPlayClass::giveKeysBack()
{
    clicksElsewhere.stop();
    setWantsKeyboardFocus (false);
    giveAwayKeyboardFocus();
}

//==============================================================================
bool KeyPlayClass::keyPressed (const juce::KeyPress& key)
{
    const int code = key.getKeyCode();

    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey
        || code == juce::KeyPress::upKey || code == juce::KeyPress::downKey)
        return true;

    if (code == juce::KeyPress::F7Key) { postKeyCommand (KeyCommandNumber::F7); return true; }
    if (code == juce::KeyPress::F8Key) { postKeyCommand (KeyCommandNumber::F8); return true; }
    if (code == juce::KeyPress::F9Key) { postKeyCommand (KeyCommandNumber::F9); return true; }

    if (isFunctionOrPadKey (code))
        return false;

    if (handleKey (code))
        return true;

    if (code >= '0' && code <= '9')
    {
        if (mode == keyboardPanelMode)
            postKeyCommand (KeyCommandNumber::digitBase + code - '0');

        return true;
    }

    return false;
}

bool KeyPlayClass::handleKey (int keyCode)
{
    const int code = capital (keyCode);

    for (const auto& row : keyTable)
    {
        if (row.keyCode != code)
            continue;

        switch (row.action)
        {
            case KeyAction::allNotesOff:
                allNotesOff();
                break;

            case KeyAction::note:
                playNote (row.step);
                break;

            case KeyAction::velocity:
                if (row.step < 0 ? velocity >= lowestStepDownVelocity : velocity <= highestStepUpVelocity)
                    velocity += row.step;

                setText ("Note Velocity: " + juce::String (velocity));
                break;

            case KeyAction::octave:
                if (row.step < 0 ? baseNote > 0 : baseNote <= highestStepUpBase)
                    baseNote += row.step;

                setText ("Octave " + juce::String (baseNote / 12 - 2));
                break;
        }

        return true;
    }

    return false;
}

void KeyPlayClass::playNote (int semitone)
{
    if (! juce::isPositiveAndBelow (semitone, numNoteKeys))
        return;

    const int note = baseNote + semitone;
    const int channel = model != nullptr ? model->midiChannel.load() : 1;

    // A held key's auto-repeat plays nothing again, even after O or P moved
    // the base note under it.
    if (soundingNotes[(size_t) semitone].note >= 0)
        return;

    if (juce::isPositiveAndBelow (note, noteStateCount))
    {
        if (noteStates[(size_t) note] == 1)
            return;

        // Velocity 0 would be a note off on the wire: such a key plays nothing.
        if (velocity > 0)
        {
            noteStates[(size_t) note] = 1;
            soundingNotes[(size_t) semitone] = { note, channel };

            if (model != nullptr)
                model->sendNoteOn (channel, note, velocity);
        }
    }

    setText ("Play Chn: " + juce::String (channel) + " Key: " + ParDes::noteName (note)
             + " Vel: " + juce::String (velocity));
}

bool KeyPlayClass::keyStateChanged (bool)
{
    return endLetGoNotes();
}

// Every note key let go ends the note it started, in one call.
bool KeyPlayClass::endLetGoNotes()
{
    bool ended = false;

    for (int k = 0; k < numNoteKeys; ++k)
    {
        if (soundingNotes[(size_t) k].note < 0 || isKeyDown (noteKeys[k]))
            continue;

        endNote (k);
        ended = true;
    }

    return ended;
}

void KeyPlayClass::modalLoopEnded()
{
    endLetGoNotes();
}

void KeyPlayClass::focusGained (FocusChangeType)
{
    clicksElsewhere.start();
    endLetGoNotes();
    repaint();
}

void KeyPlayClass::focusLost (FocusChangeType)
{
    endHeldNotes();

    // Another component took the focus: a click on the label gives it back.
    // With none, the window itself lost it and gives it back when active
    // again, unless a click elsewhere in the plug-in came first: the watch
    // goes on meanwhile. (A window manager may take the input focus for the
    // host's window on a press in the plug-in, which takes it back: that
    // press reaches the plug-in between the loss and the return.)
    if (juce::Component::getCurrentlyFocusedComponent() != nullptr)
    {
        clicksElsewhere.stop();
        setWantsKeyboardFocus (false);
    }

    repaint();
}

void KeyPlayClass::endNote (int noteKey)
{
    auto& sounding = soundingNotes[(size_t) noteKey];

    if (sounding.note < 0)
        return;

    noteStates[(size_t) sounding.note] = 0;

    if (model != nullptr)
        model->sendNoteOff (sounding.channel, sounding.note);

    sounding = {};
}

void KeyPlayClass::endHeldNotes()
{
    for (int k = 0; k < numNoteKeys; ++k)
        endNote (k);
}

void KeyPlayClass::allNotesOff()
{
    const int channel = model != nullptr ? model->midiChannel.load() : 1;

    // A held note started on another channel ends there.
    for (int k = 0; k < numNoteKeys; ++k)
        if (soundingNotes[(size_t) k].channel != channel)
            endNote (k);

    for (int note = 0; note < noteStateCount; ++note)
    {
        noteStates[(size_t) note] = 0;

        if (model != nullptr)
            model->sendNoteOff (channel, note);
    }

    soundingNotes.fill ({});
    setText ("All Notes OFF");
}

void KeyPlayClass::postKeyCommand (int number)
{
    if (model != nullptr)
        model->postStateCommand (makeCommand (CommandFamily::KeyCommand, 0, (uint32_t) number));
}

//==============================================================================
void KeyPlayClass::setText (const juce::String& newText)
{
    text = newText;
    repaint();
    startTimer (textShownMs);
}

void KeyPlayClass::timerCallback()
{
    stopTimer();
    text.clear();
    repaint();
}

void KeyPlayClass::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
    g.setColour (textColour);

    // The focus mark: the musician sees why the host's keys play notes here.
    if (hasKeyboardFocus (false))
        g.drawRect (getLocalBounds(), 1);

    g.setFont (arialFont (fontHeight));
    g.drawText (text, focusMarkIndent, 0, 400, getHeight(), juce::Justification::centredLeft, true);
}

//==============================================================================
void KeyPlayClass::notifyListeners (const juce::MouseEvent& e, void (KeyPlayListener::*call)(int, int))
{
    const auto p = e.getPosition() + getPosition();

    listeners.callLastFirst ([&] (KeyPlayListener& l) { (l.*call) (p.x, p.y); });
}

void KeyPlayClass::mouseDown (const juce::MouseEvent& e)
{
    setWantsKeyboardFocus (true);
    grabKeyboardFocus();
    notifyListeners (e, &KeyPlayListener::keyPlayPressed);
}
void KeyPlayClass::mouseDrag (const juce::MouseEvent& e) { notifyListeners (e, &KeyPlayListener::keyPlayDragged); }
void KeyPlayClass::mouseUp (const juce::MouseEvent& e)   { notifyListeners (e, &KeyPlayListener::keyPlayReleased); }
