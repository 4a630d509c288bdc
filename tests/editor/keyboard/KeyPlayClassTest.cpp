#include "KeyboardPanelRig.h"
#include "ModelHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using Rig = KeyboardPanelRig;
using Bytes = Rig::Bytes;

namespace
{
// The keyboard panel with its note label focused and the keys held on the
// computer keyboard answered by the test.
struct FocusedLabel : public Rig
{
    FocusedLabel()
    {
        label.isKeyDown = [this] (int code) { return held.count (code) > 0; };
        WindowTest::click (label, { 5.0f, 5.0f });
        EXPECT_TRUE (label.hasKeyboardFocus (false));
        forget();
    }

    bool type (int code)
    {
        return WindowTest::keyPress (label, juce::KeyPress (code));
    }

    void hold (char key)    { held.insert (key); type (key - 'A' + 'a'); }
    void letGo (char key)   { held.erase (key); keyStateChanged(); }

    KeyPlayClass& label { *panel.noteLabel };
    std::set<int> held;
};

Bytes offFor (int note) { return Rig::noteOff (note); }
}

TEST (KeyPlayClass, ZPlaysC3AtVelocity100AndShowsIt)
{
    FocusedLabel rig;
    rig.hold ('Z');

    EXPECT_EQ (rig.received(), (std::vector<Bytes> { Rig::noteOn (36, 100) }));
    EXPECT_EQ (rig.label.text, "Play Chn: 1 Key: C3 Vel: 100");

    // Auto-repeat of the held key plays nothing more; the release ends it once.
    rig.type ('z');
    rig.keyStateChanged();
    rig.letGo ('Z');
    rig.keyStateChanged();

    EXPECT_EQ (rig.received(), (std::vector<Bytes> { Rig::noteOn (36, 100), offFor (36) }));

    // The text goes 750 ms after the last action.
    EXPECT_TRUE (WindowTest::pumpUntil ([&] { return rig.label.text.isEmpty(); }));
}

TEST (KeyPlayClass, ShiftedLettersAndTheModelsChannelPlayToo)
{
    FocusedLabel rig;
    rig.model().midiChannel = 5;
    rig.held.insert ('M');
    WindowTest::keyPress (rig.label, juce::KeyPress ('M', juce::ModifierKeys::shiftModifier, 'M'));

    EXPECT_EQ (rig.received(), (std::vector<Bytes> { Rig::noteOn (47, 100, 5) }));
    EXPECT_EQ (rig.label.text, "Play Chn: 5 Key: B3 Vel: 100");
}

TEST (KeyPlayClass, ReleasingZAfterOctaveUpEndsTheNoteZStarted)
{
    FocusedLabel rig;
    rig.hold ('Z');
    rig.type ('p');
    EXPECT_EQ (rig.label.text, "Octave 2");
    rig.type ('z');   // auto-repeat after the octave changed: nothing new
    rig.letGo ('Z');

    EXPECT_EQ (rig.received(), (std::vector<Bytes> { Rig::noteOn (36, 100), offFor (36) }));
    EXPECT_EQ (rig.label.noteStates[36], 0);
    EXPECT_EQ (rig.label.noteStates[48], 0);
}

TEST (KeyPlayClass, EveryReleasedKeyEndsInOneCall)
{
    FocusedLabel rig;

    // All twelve note keys, V among them, then all let go at once.
    for (char key : { 'Z', 'S', 'X', 'D', 'C', 'V', 'G', 'B', 'H', 'N', 'J', 'M' })
        rig.hold (key);

    rig.held.clear();
    rig.keyStateChanged();

    const auto sent = rig.received();
    ASSERT_EQ (sent.size(), 24u);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ (sent[(size_t) (12 + k)], offFor (36 + k));
}

TEST (KeyPlayClass, SpaceSendsNoteOffForAll128NotesAndShowsIt)
{
    FocusedLabel rig;
    rig.hold ('X');
    rig.forget();

    EXPECT_TRUE (rig.type (' '));

    const auto sent = rig.received();
    ASSERT_EQ (sent.size(), 128u);
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (sent[(size_t) note], offFor (note));

    EXPECT_EQ (rig.label.text, "All Notes OFF");

    // X already ended: its release sends nothing more.
    rig.forget();
    rig.letGo ('X');
    EXPECT_TRUE (rig.received().empty());
}

TEST (KeyPlayClass, FunctionAndDigitKeysPostKeyCommands)
{
    FocusedLabel rig;
    ModelHelpers::takeCommands (rig.model());

    EXPECT_TRUE (rig.type (juce::KeyPress::F7Key));
    EXPECT_TRUE (rig.type (juce::KeyPress::F8Key));
    EXPECT_TRUE (rig.type (juce::KeyPress::F9Key));
    EXPECT_TRUE (rig.type ('0'));
    EXPECT_TRUE (rig.type ('9'));

    EXPECT_EQ (ModelHelpers::takeCommands (rig.model()),
               (juce::Array<CommandCode> { 0x21000270u, 0x21000271u, 0x2100026Fu, 0x210002D6u, 0x210002DFu }));
    EXPECT_TRUE (rig.received().empty());
}

TEST (KeyPlayClass, LibrarianLabelTakesDigitsWithoutPostingButPostsFunctionKeys)
{
    ProcessorRig processorRig;
    KeyPlayClass label (&processorRig.model(), KeyPlayClass::librarianMode);
    label.setSize (200, 12);
    WindowTest::OnScreen onScreen (label);
    label.grabKeyboardFocus();
    ModelHelpers::takeCommands (processorRig.model());

    EXPECT_TRUE (WindowTest::keyPress (label, juce::KeyPress ('5')));
    EXPECT_TRUE (WindowTest::keyPress (label, juce::KeyPress (juce::KeyPress::F7Key)));

    EXPECT_EQ (ModelHelpers::takeCommands (processorRig.model()), (juce::Array<CommandCode> { 0x21000270u }));
}

TEST (KeyPlayClass, WhichKeysAreConsumed)
{
    FocusedLabel rig;

    for (int code : { juce::KeyPress::leftKey, juce::KeyPress::upKey, juce::KeyPress::rightKey, juce::KeyPress::downKey })
        EXPECT_TRUE (rig.type (code)) << code;

    for (int code : { juce::KeyPress::F1Key, juce::KeyPress::numberPadAdd, (int) 'q', (int) 'A', (int) '-' })
        EXPECT_FALSE (rig.type (code)) << code;

    EXPECT_TRUE (rig.received().empty());
}

TEST (KeyPlayClass, VelocityAndOctaveKeysStopAtTheirLimits)
{
    FocusedLabel rig;

    for (int i = 0; i < 30; ++i)
        rig.type ('i');
    EXPECT_EQ (rig.label.text, "Note Velocity: 125");

    for (int i = 0; i < 30; ++i)
        rig.type ('o');
    EXPECT_EQ (rig.label.text, "Octave -2");
    EXPECT_EQ (rig.label.baseNote, 0);

    for (int i = 0; i < 30; ++i)
        rig.type ('p');
    EXPECT_EQ (rig.label.text, "Octave 8");
    EXPECT_EQ (rig.label.baseNote, 120);
    EXPECT_TRUE (rig.received().empty());
}

TEST (KeyPlayClass, NotesAbove127AreNotPlayed)
{
    FocusedLabel rig;

    for (int i = 0; i < 7; ++i)
        rig.type ('p');
    ASSERT_EQ (rig.label.baseNote, 120);

    rig.hold ('G');   // 126
    rig.hold ('H');   // 128: silent
    rig.hold ('M');   // 131: silent
    EXPECT_EQ (rig.label.text, "Play Chn: 1 Key: B10 Vel: 100");

    rig.held.clear();
    rig.keyStateChanged();

    EXPECT_EQ (rig.received(), (std::vector<Bytes> { Rig::noteOn (126, 100), offFor (126) }));
}

TEST (KeyPlayClass, VelocityZeroSendsNoNoteOn)
{
    FocusedLabel rig;

    for (int i = 0; i < 20; ++i)
        rig.type ('u');
    ASSERT_EQ (rig.label.velocity, 0);

    rig.hold ('C');
    EXPECT_EQ (rig.label.text, "Play Chn: 1 Key: E3 Vel: 0");
    rig.letGo ('C');

    EXPECT_TRUE (rig.received().empty());
}

// The label hears a key let go only while it has the focus: losing it ends
// every held note at once, however the focus went.
TEST (KeyPlayClass, HeldNotesEndWhenTheLabelLosesTheFocus)
{
    struct Case
    {
        const char* name;
        std::function<void (FocusedLabel&, juce::Component& elsewhere)> loseFocus;
    };

    const Case cases[] {
        { "a click on another component", [] (FocusedLabel&, juce::Component& elsewhere) { WindowTest::click (elsewhere, { 5.0f, 5.0f }); } },
        { "the window loses the focus", [] (FocusedLabel& rig, juce::Component&) { rig.onScreen.peer().handleFocusLoss(); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FocusedLabel rig;
        juce::Component elsewhere;
        elsewhere.setWantsKeyboardFocus (true);
        elsewhere.setBounds (0, 0, 40, 40);
        rig.parent.addAndMakeVisible (elsewhere);

        rig.hold ('Z');
        rig.hold ('X');
        rig.forget();

        c.loseFocus (rig, elsewhere);
        ASSERT_FALSE (rig.label.hasKeyboardFocus (false));
        EXPECT_EQ (rig.received(), (std::vector<Bytes> { offFor (36), offFor (38) }));
        EXPECT_EQ (rig.label.noteStates[36], 0);
        EXPECT_EQ (rig.label.noteStates[38], 0);

        // Letting go of the keys later ends nothing more.
        rig.forget();
        rig.held.clear();
        rig.label.keyStateChanged (false);
        EXPECT_TRUE (rig.received().empty());
    }
}

// A window manager may give the host's window the input focus on a press in
// the plug-in, which takes it back with the press: the press reaches the
// plug-in while its window has lost the focus. It still takes the keys from
// the label, and the focus coming back does not return them; without a click
// elsewhere it does.
TEST (KeyPlayClass, AClickElsewhereWhileTheWindowHadLostTheFocusTakesTheKeysForGood)
{
    struct Case
    {
        const char* what;
        bool clicked, clickTakesFocus, labelHasTheKeysAgain;
    };

    const Case cases[] {
        { "a button (its click asks for no focus)", true, false, false },
        { "a knob (its click asks for the focus)", true, true, false },
        { "no click", false, false, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FocusedLabel rig;
        juce::Component elsewhere;
        elsewhere.setMouseClickGrabsKeyboardFocus (c.clickTakesFocus);
        elsewhere.setBounds (0, 0, 40, 40);
        rig.parent.addAndMakeVisible (elsewhere);

        rig.onScreen.peer().handleFocusLoss();
        ASSERT_FALSE (rig.label.hasKeyboardFocus (false));

        if (c.clicked)
            WindowTest::click (elsewhere, { 5.0f, 5.0f });

        rig.onScreen.peer().handleFocusGain();
        EXPECT_EQ (rig.label.hasKeyboardFocus (false), c.labelHasTheKeysAgain);
        EXPECT_EQ (rig.label.getWantsKeyboardFocus(), c.labelHasTheKeysAgain);
    }
}

TEST (KeyPlayClass, ANoteEndsOnTheChannelItStartedOnAfterAChannelChange)
{
    FocusedLabel rig;
    rig.hold ('Z');                  // channel 1
    rig.model().midiChannel = 5;
    rig.hold ('X');                  // channel 5
    rig.letGo ('Z');
    rig.letGo ('X');

    EXPECT_EQ (rig.received(), (std::vector<Bytes> {
        Rig::noteOn (36, 100, 1), Rig::noteOn (38, 100, 5), Rig::noteOff (36, 1), Rig::noteOff (38, 5) }));

    // Space ends a held note of the old channel there too, then every note of the new one.
    rig.model().midiChannel = 1;
    rig.hold ('Z');
    rig.model().midiChannel = 5;
    rig.forget();
    rig.type (' ');

    const auto sent = rig.received();
    ASSERT_EQ (sent.size(), 129u);
    EXPECT_EQ (sent[0], Rig::noteOff (36, 1));
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ (sent[(size_t) note + 1], Rig::noteOff (note, 5));
}

// Keys belong to the host: the framework's default focus rules never hand
// them to the label, only a click on it does; while it has them a frame in
// its text colour shows it.
TEST (KeyPlayClass, OnlyAClickGivesTheLabelTheKeysAndAFrameShowsIt)
{
    Rig rig;
    auto& label = *rig.panel.noteLabel;
    const auto edgePixel = [&] { return WindowTest::snapshot (label).getPixelAt (0, label.getHeight() / 2); };

    rig.onScreen.peer().grabFocus();
    WindowTest::pumpUntil ([&] { return rig.onScreen.peer().isFocused(); });
    rig.parent.grabKeyboardFocus();   // what a click anywhere in the window asks for
    WindowTest::pump (30);
    EXPECT_FALSE (label.hasKeyboardFocus (false));
    EXPECT_EQ (edgePixel().getAlpha(), 0) << "no frame";
    WindowTest::saveSnapshot (rig.panel, "note_label_without_keys");

    WindowTest::click (label, { 5.0f, 5.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return label.hasKeyboardFocus (false); }));
    EXPECT_EQ (edgePixel(), juce::Colours::white) << "the frame, in the text colour";
    WindowTest::saveSnapshot (rig.panel, "note_label_with_keys");
    label.setText ("Play Chn: 1 Key: C3 Vel: 100");
    WindowTest::saveSnapshot (rig.panel, "note_label_with_keys_and_text");

    // Another component that takes the keys takes them for good: the label asks again only when clicked.
    juce::Component field;
    field.setWantsKeyboardFocus (true);
    field.setBounds (0, 0, 20, 20);
    rig.parent.addAndMakeVisible (field);
    field.grabKeyboardFocus();
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return field.hasKeyboardFocus (false); }));
    rig.parent.removeChildComponent (&field);
    rig.parent.grabKeyboardFocus();
    WindowTest::pump (30);
    EXPECT_FALSE (label.hasKeyboardFocus (false));
    EXPECT_EQ (edgePixel().getAlpha(), 0);
}
