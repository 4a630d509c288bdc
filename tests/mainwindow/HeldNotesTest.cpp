#include "EditorRig.h"

#include "AppBar.h"
#include "PopupMenuRunner.h"
#include "QmsLabel.h"

#include <algorithm>
#include <set>

// Notes held on the real main window's keyboard panel, by the computer
// keyboard on its note label and by the mouse on its piano, end on the
// channel they started on, also when the editor closes under them.
namespace
{
using Bytes = LoopbackMidi::Bytes;

Bytes noteOn (int note, int channel) { return { (juce::uint8) (0x90 + channel - 1), (juce::uint8) note, 100 }; }
Bytes noteOff (int note, int channel) { return { (juce::uint8) (0x80 + channel - 1), (juce::uint8) note, 0 }; }

std::vector<Bytes> received (EditorRig& rig)
{
    rig.settle();
    return rig.synth.getReceivedChannelMessages();
}

// Brings the whole keyboard panel into view: at first start only its top strip shows.
void raiseKeyboard (EditorRig& rig)
{
    auto& keyboard = rig.keyboard();
    const int top = keyboard.getY();
    WindowTest::drag (*rig.editor, { 600.0f, (float) top + 5.0f }, { 600.0f, (float) top - 295.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return keyboard.getY() == top - 300; }));
}

// Holds Z on the focused note label (C3, note 36).
void holdZ (EditorRig& rig, std::set<int>& held)
{
    auto& label = *rig.keyboard().noteLabel;
    label.isKeyDown = [&held] (int code) { return held.count (code) > 0; };
    WindowTest::click (label, { 20.0f, 5.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return label.hasKeyboardFocus (false); }));
    held.insert ('Z');
    WindowTest::keyPress (label, juce::KeyPress ('z'));
}

// The centre of a piano key, low on the key, in the overlay's pixels.
juce::Point<float> keyPoint (EditorRig& rig, int index)
{
    auto& key = *rig.keyboard().piano->keys[index];
    return { (float) key.getBounds().getCentreX(), (float) key.getHeight() * 0.8f };
}
}

TEST (HeldNotes, ClosingTheEditorEndsTheNotesOfHeldKeys)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    raiseKeyboard (rig);
    std::set<int> held;
    holdZ (rig, held);

    // A glissando from C to D (notes 24, 26 at octave 2), held on D.
    auto& overlay = *rig.keyboard().piano->overlay;
    WindowTest::mouseDown (overlay, keyPoint (rig, 0));
    WindowTest::mouseDrag (overlay, keyPoint (rig, 2));
    ASSERT_EQ (received (rig), (std::vector<Bytes> { noteOn (36, 1), noteOn (24, 1), noteOff (24, 1), noteOn (26, 1) }));
    rig.forgetSent();

    rig.close();

    auto ends = received (rig);
    std::sort (ends.begin(), ends.end());
    EXPECT_EQ (ends, (std::vector<Bytes> { noteOff (26, 1), noteOff (36, 1) }));

    // The mouse goes up on a window of its own, so no button stays down for later tests.
    juce::Component elsewhere;
    elsewhere.setSize (50, 50);
    WindowTest::OnScreen shown (elsewhere);
    WindowTest::mouseUp (elsewhere, { 5.0f, 5.0f });
}

TEST (HeldNotes, ANoteHeldWhileTheChannelChangesEndsOnItsOwnChannel)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    std::set<int> held;
    holdZ (rig, held);
    auto& label = *rig.keyboard().noteLabel;

    // Z held, the musician picks channel 5 from the app bar's "Chan:" menu: the
    // click gives the keys back to the host, and Z's note ends there and then.
    PopupMenuRunner::setAnswererForTesting ([] (const juce::PopupMenu&, const juce::PopupMenu::Options&) { return 5; });
    auto& channelLabel = rig.page().getAppBar().getChannelLabel();
    WindowTest::click (channelLabel, channelLabel.getLocalBounds().getCentre().toFloat());
    const bool changed = WindowTest::pumpUntil ([&] { return rig.model().midiChannel == 5; });
    PopupMenuRunner::setAnswererForTesting ({});
    ASSERT_TRUE (changed);
    EXPECT_EQ (label.noteStates[36], 0) << "Z no longer sounds";

    held.erase ('Z');
    rig.screen->peer().handleKeyUpOrDown (false);

    EXPECT_EQ (received (rig), (std::vector<Bytes> { noteOn (36, 1), noteOff (36, 1) }));
}

// The key let go while a list box's menu is open reaches the menu, not the
// label: when the menu closes, the note of every key no longer down ends.
TEST (HeldNotes, ANoteWhoseKeyWasLetGoWhileAMenuWasOpenEndsWhenTheMenuCloses)
{
    EditorRig rig;
    rig.open();
    rig.settleScreen();
    std::set<int> held;
    holdZ (rig, held);

    auto* listBox = rig.firstShown (QmsContStyle::listBox);
    ASSERT_NE (listBox, nullptr);

    int menus = 0;
    PopupMenuRunner::setAnswererForTesting ([&] (const juce::PopupMenu&, const juce::PopupMenu::Options&) {
        ++menus;
        held.erase ('Z');   // let go while the menu has the keyboard
        return 0;           // dismissed
    });
    WindowTest::click (*listBox, { 10.0f, 5.0f });
    PopupMenuRunner::setAnswererForTesting ({});
    ASSERT_EQ (menus, 1);

    EXPECT_EQ (received (rig), (std::vector<Bytes> { noteOn (36, 1), noteOff (36, 1) }));
    EXPECT_EQ (rig.keyboard().noteLabel->noteStates[36], 0);
}
