#include "EditorRig.h"

#include "AppBar.h"
#include "BankComp.h"
#include "BareSpot.h"
#include "HostedEditor.h"
#include "KeyOverlay.h"
#include "KeyPlayClass.h"
#include "PianoKey.h"
#include "PianoPad.h"
#include "QmsBut.h"
#include "RealInput.h"
#include "WheelCnt.h"

#include <algorithm>
#include <functional>
#include <iostream>

// Once the note label has had the computer keyboard, a click on any other
// component of the plug-in gives the keys back to the host (Space reaches its
// transport again, letters play nothing); a click on the label or on the
// keyboard panel's piano keeps them with the label.

TEST (KeysBackToTheHost, AClickElsewhereTakesTheKeysFromTheNoteLabelThePianoLeavesThem)
{
    EditorRig rig;
    auto& editor = rig.open();
    editor.setSize (1200, 710 + 172);   // the whole keyboard panel in view
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.keyboard().getBottom() <= rig.main().getHeight(); }));
    rig.settleScreen();
    rig.screen->peer().grabFocus();
    WindowTest::pumpUntil ([&] { return rig.screen->peer().isFocused(); }, 2000);

    auto& label = *rig.keyboard().noteLabel;
    label.isKeyDown = [] (int) { return false; };

    const struct
    {
        const char* what;
        std::function<void()> click;
        bool labelKeepsTheKeys;
    } clicks[] {
        { "a knob", [&] {
              auto* knob = rig.firstShown (QmsContStyle::knob);
              ASSERT_NE (knob, nullptr) << "no knob on screen";
              WindowTest::click (*knob, { 20.0f, 20.0f });
          }, false },
        { "the page around the sections", [&] { WindowTest::click (rig.page(), bareSpotOf (rig.page())); }, false },
        { "a section", [&] { auto& s = rig.section (1); WindowTest::click (s, bareSpotOf (s)); }, false },
        { "the modulation wheel", [&] { auto& w = *rig.keyboard().modWheel; WindowTest::click (w, w.getLocalBounds().getCentre().toFloat()); }, false },
        { "a piano key", [&] {
              auto& key = *rig.keyboard().piano->keys[0];
              WindowTest::click (*rig.keyboard().piano->overlay,
                                 { (float) key.getBounds().getCentreX(), (float) key.getHeight() * 0.8f });
          }, true },
        { "the note label again", [&] { WindowTest::click (label, { 20.0f, 5.0f }); }, true },
    };

    for (const auto& c : clicks)
    {
        SCOPED_TRACE (c.what);
        WindowTest::click (label, { 20.0f, 5.0f });
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return label.hasKeyboardFocus (false); }));

        c.click();
        WindowTest::pump (30);
        rig.forgetSent();

        EXPECT_EQ (label.hasKeyboardFocus (false), c.labelKeepsTheKeys);
        EXPECT_EQ (rig.screen->peer().handleKeyPress (juce::KeyPress (' ')), c.labelKeepsTheKeys)
            << "Space reaches the host unless the label kept the keys";

        if (! c.labelKeepsTheKeys)
        {
            EXPECT_FALSE (rig.screen->peer().handleKeyPress (juce::KeyPress ('z'))) << "so do letters";
            EXPECT_TRUE (rig.sent().empty()) << "and nothing plays";
            EXPECT_FALSE (label.getWantsKeyboardFocus()) << "the window's next activation does not hand them back";
        }
    }
}

namespace
{
// The keys that reach the window's top level with no component of the
// plug-in having used them: what the host gets.
struct KeysForTheHost : juce::KeyListener
{
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        heard.add (key.getTextCharacter());
        return false;
    }

    juce::Array<juce::juce_wchar> heard;
};
}

// The same through the display's own mouse and keyboard: clicks and keys as
// a user makes them, which the X server sends to the window.
TEST (KeysBackToTheHost, WithTheDisplaysOwnMouseAndKeysSpaceReachesTheHostAfterAKnobTheLabelAfterThePiano)
{
    RealInput input;

    if (! input.isAvailable())
        GTEST_SKIP() << "no X display with the XTest extension";

    KeysForTheHost host;   // outlives the window
    EditorRig rig;
    auto& editor = rig.open();
    editor.setSize (1200, 710 + 172);   // the whole keyboard panel in view
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.keyboard().getBottom() <= rig.main().getHeight(); }));
    rig.settleScreen();
    input.giveFocusTo (editor);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.screen->peer().isFocused(); }));

    editor.addKeyListener (&host);
    auto& label = *rig.keyboard().noteLabel;

    const struct
    {
        const char* what;
        std::function<std::pair<juce::Component*, juce::Point<float>>()> spot;
        bool labelKeepsTheKeys;
    } clicks[] {
        { "a knob", [&] { return std::pair (static_cast<juce::Component*> (rig.firstShown (QmsContStyle::knob)),
                                            juce::Point<float> (20.0f, 20.0f)); }, false },
        { "a piano key", [&] {
              auto& key = *rig.keyboard().piano->keys[0];
              return std::pair (static_cast<juce::Component*> (rig.keyboard().piano->overlay.get()),
                                juce::Point<float> ((float) key.getBounds().getCentreX(), (float) key.getHeight() * 0.8f));
          }, true },
    };

    for (const auto& c : clicks)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (input.click (label, { 20.0f, 5.0f }));
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return label.hasKeyboardFocus (false); }));

        const auto [component, at] = c.spot();
        ASSERT_NE (component, nullptr) << "not on screen";
        ASSERT_TRUE (input.click (*component, at));
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return input.handled(); }));
        rig.forgetSent();
        host.heard.clear();
        EXPECT_EQ (label.hasKeyboardFocus (false), c.labelKeepsTheKeys);

        // Each key has been let go, and has reached the host or the label, before the next is pressed.
        for (const auto key : { ' ', 'z' })
        {
            SCOPED_TRACE (juce::String::charToString (key));
            input.typeKey ((unsigned long) key);
            ASSERT_TRUE (WindowTest::pumpUntil ([&] {
                return (host.heard.contains (key) || ! rig.sent().empty()) && ! juce::KeyPress::isKeyCurrentlyDown (key);
            }));
            EXPECT_EQ (host.heard.contains (key), ! c.labelKeepsTheKeys) << "the key reaches the host unless the label kept it";
            EXPECT_EQ (rig.sent().empty(), ! c.labelKeepsTheKeys) << "the label plays; the host's keys play nothing";
            rig.forgetSent();
        }
    }
}

//==============================================================================
// Keys typed over the editor (the pointer still where it clicked) reach the
// host's window after a click on any part of the editor that uses no key, so
// Space stays the host's transport; after a click on the note label they play.
TEST (KeysBackToTheHost, InAHostsWindowSpaceReachesTheHostAfterAKnobASectionOrAPageButtonAndTheNoteLabelPlays)
{
    RealInput input;
    EditorRig rig;
    HostedEditor opened (rig, { 100, 30 });

    if (! input.isAvailable() || ! opened.host.isAvailable())
        GTEST_SKIP() << "no X display with the XTest extension";

    ASSERT_TRUE (opened.open());
    rig.editor->setSize (1200, 710 + 172);   // the whole keyboard panel in view
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return opened.host.embeddingWindowOnScreen().getHeight() == 710 + 172; }));
    rig.settleScreen();

    // The host's window is the active one.
    input.clickOnScreen (opened.host.barSpotOnScreen());
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return opened.host.hasFocus(); }));

    auto& label = *rig.keyboard().noteLabel;

    // A bare spot of the first section on screen (the page button scrolls the page).
    const auto aSection = [&] {
        for (int slot = 1; slot < EditorPanel::numSlots; ++slot)
            if (auto& s = rig.section (slot); s.isShowing())
                return std::pair (static_cast<juce::Component*> (&s), bareSpotOf (s));

        return std::pair (static_cast<juce::Component*> (nullptr), juce::Point<float>());
    };

    const auto centreOf = [] (juce::Component* c) { return std::pair (c, c->getLocalBounds().getCentre().toFloat()); };
    const auto actionButton = [&] (const char* caption) -> juce::Component* {
        auto& bar = rig.page().getAppBar();

        for (int i = 0; i < bar.getNumActionButtons(); ++i)
            if (bar.getActionButton (i)->getCaption() == caption)
                return bar.getActionButton (i);

        return nullptr;
    };

    // Once the menu the next click opens shows, Escape is typed: it reaches
    // the menu (and closes it) only while the plug-in keeps the keys. A menu
    // still open long after is closed here, so that the test ends.
    struct EscapeTheMenu : juce::Timer
    {
        EscapeTheMenu (RealInput& i, juce::Component& w) : input (i), window (w) { startTimer (10); }

        void timerCallback() override
        {
            const bool open = juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;

            if (open && escapes == 0)
            {
                input.typeKey (0xff1b);   // Escape
                ++escapes;
                typedAt = juce::Time::getMillisecondCounter();
            }
            else if (open && escapes > 0 && juce::Time::getMillisecondCounter() > typedAt + (juce::uint32) WindowTest::patientMs)
            {
                stillOpen = true;
                juce::PopupMenu::dismissAllActiveMenus();
            }
            else if (open && escapes > 0)
            {
                input.nudge (window);
            }
        }

        RealInput& input;
        juce::Component& window;
        int escapes = 0;
        juce::uint32 typedAt = 0;
        bool stillOpen = false;
    };

    std::unique_ptr<EscapeTheMenu> escapeTheMenu;

    const struct
    {
        const char* what;
        std::function<std::pair<juce::Component*, juce::Point<float>>()> spot;
        bool labelPlays;
    } clicks[] {
        { "a knob", [&] { return std::pair (static_cast<juce::Component*> (rig.firstShown (QmsContStyle::knob)),
                                            juce::Point<float> (20.0f, 20.0f)); }, false },
        { "a section", aSection, false },
        { "a page button", [&] { return centreOf (static_cast<juce::Component*> (rig.page().getAppBar().getSectionButton (1))); }, false },
        { "the note label", [&] { return std::pair (static_cast<juce::Component*> (&label), juce::Point<float> (20.0f, 5.0f)); }, true },
        { "a knob after the note label", [&] { return std::pair (static_cast<juce::Component*> (rig.firstShown (QmsContStyle::knob)),
                                                                  juce::Point<float> (24.0f, 20.0f)); }, false },
        { "the note label again", [&] { return std::pair (static_cast<juce::Component*> (&label), juce::Point<float> (30.0f, 5.0f)); }, true },
        { "the BANKS button", [&] { return centreOf (actionButton ("BANKS")); }, false },
        { "a slot of the bank list", [&] {
              auto* grid = rig.main().bankPanel != nullptr ? rig.main().bankPanel->grid.get() : nullptr;
              return std::pair (static_cast<juce::Component*> (grid), juce::Point<float> (60.0f, 70.0f));
          }, false },
        { "the BANKS button again", [&] { return centreOf (actionButton ("BANKS")); }, false },
        { "the FILE button, its menu closed with Escape", [&] {
              escapeTheMenu = std::make_unique<EscapeTheMenu> (input, *rig.editor);
              return centreOf (actionButton ("FILE"));
          }, false },
        { "a section after the host's own window", [&] {
              input.clickOnScreen (opened.host.barSpotOnScreen());
              EXPECT_TRUE (WindowTest::pumpUntil ([&] { return opened.host.hasFocus() && ! label.hasKeyboardFocus (false); }));
              return aSection();
          }, false },
    };

    constexpr int rounds = 3;
    int spacesToTheHost = 0, clicksOffTheLabel = 0, labelPlayed = 0, clicksOnTheLabel = 0;

    for (int round = 0; round < rounds; ++round)
    {
        for (const auto& c : clicks)
        {
            SCOPED_TRACE (juce::String (c.what) + ", round " + juce::String (round + 1));
            const auto [component, at] = c.spot();
            ASSERT_NE (component, nullptr) << "not on screen";
            ASSERT_TRUE (input.click (*component, at));
            ASSERT_TRUE (WindowTest::pumpUntil ([&] {
                input.nudge (*rig.editor);   // what JUCE holds in Xlib's queue is read (RealInput::nudge)
                return input.handled();
            })) << input.describeHandling();

            if (escapeTheMenu != nullptr)
            {
                // The Escape typed is read in its turn: until then the menu
                // is open, and the next click would only close it.
                EXPECT_TRUE (WindowTest::pumpUntil ([&] {
                    return escapeTheMenu->escapes > 0
                        && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
                })) << "the menu opened and closed";
                EXPECT_EQ (escapeTheMenu->escapes, 1) << "the menu opened";
                EXPECT_FALSE (escapeTheMenu->stillOpen) << "Escape closed it";
                escapeTheMenu.reset();
            }

            if (c.labelPlays)
                ASSERT_TRUE (WindowTest::pumpUntil ([&] { return label.hasKeyboardFocus (false); }));
            else
                EXPECT_TRUE (WindowTest::pumpUntil ([&] { return opened.host.hasFocus(); })) << "the host's window has the input focus back";

            rig.forgetSent();
            opened.host.forgetKeys();

            // Each key has been let go, and has reached the host or the label, before the next is pressed.
            for (const auto key : { ' ', 'z' })
            {
                SCOPED_TRACE (juce::String::charToString (key));
                const auto heard = [&] {
                    const auto& keys = opened.host.keysHeard();
                    return std::find (keys.begin(), keys.end(), (unsigned long) key) != keys.end();
                };
                input.typeKey ((unsigned long) key);
                const bool arrived = WindowTest::pumpUntil ([&] {
                    input.nudge (*rig.editor);   // what JUCE holds in Xlib's queue is read (RealInput::nudge)
                    return heard() || ! rig.sent().empty();
                });
                EXPECT_TRUE (arrived) << "the key reached neither the host nor the synthesizer";
                EXPECT_EQ (heard(), ! c.labelPlays) << "the key reaches the host unless the label has the keys";
                EXPECT_EQ (rig.sent().empty(), ! c.labelPlays) << "the label plays; the host's keys play nothing";

                if (key == ' ' && ! c.labelPlays)
                    spacesToTheHost += heard() ? 1 : 0;

                if (key == 'z' && c.labelPlays)
                    labelPlayed += rig.sent().empty() ? 0 : 1;

                rig.forgetSent();
                ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! juce::KeyPress::isKeyCurrentlyDown (key); }));
            }

            (c.labelPlays ? clicksOnTheLabel : clicksOffTheLabel)++;
        }
    }

    std::cout << "[  COUNT   ] Space reached the host after " << spacesToTheHost << " of " << clicksOffTheLabel
              << " clicks off the note label; Z played after " << labelPlayed << " of " << clicksOnTheLabel
              << " clicks on it" << std::endl;
}
