#include "../banks/BankRig.h"

#include "BareSpot.h"
#include "Global_Container.h"
#include "MIDI_PORTS_Control.h"
#include "MIDI_Setup.h"
#include "MIDI_scan.h"

#include <functional>
#include <typeinfo>

// The panels of the MIDI page answer in the order they lie: the one on top
// takes Return and Escape, a page opened is never under another, and the
// connection help closes as its last line says, by a click outside its text.
namespace
{
struct MidiPageRig : BankRig
{
    MidiPageRig()
    {
        open();
        settleScreen();
        screen->peer().grabFocus();
        WindowTest::pumpUntil ([this] { return screen->peer().isFocused(); }, 2000);
        openMidiPage();
    }

    MIDI_Setup& midiPage() const { return *main().midiSetupPage; }

    void openGlobals()
    {
        click (midiPage().globalsButton);
        ASSERT_TRUE (WindowTest::pumpUntil ([this] { return midiPage().getGlobalsPage() != nullptr; }));
    }

    // The connection help, as its link shows it.
    MIDI_scan& showConnectionHelp()
    {
        main().showScanPanel (true);
        main().scanPanel->showHelp();
        WindowTest::pump (30);
        return *main().scanPanel;
    }

    // The connection check as CHECK starts it, once `shows` holds. Answers
    // to the page's own request have arrived before it starts.
    void check (const std::function<bool (MIDI_scan&)>& shows, int tries = 3)
    {
        settle();
        click (midiPage().checkButton);
        ASSERT_TRUE (WindowTest::pumpUntil ([this] { return main().scanPanel != nullptr; }));
        main().scanPanel->maxTries = tries;
        ASSERT_TRUE (WindowTest::pumpUntil ([&] { return main().scanPanel != nullptr && shows (*main().scanPanel); }));
        WindowTest::pump (30);
    }
};

// The visible component of the plug-in that lies over a part of `panel`: a
// later sibling of it or of one of its parents, up to the main component.
// Null when nothing does.
juce::Component* componentOver (juce::Component& panel, const MainComp& main)
{
    for (auto* c = &panel; c != &main && c->getParentComponent() != nullptr; c = c->getParentComponent())
    {
        auto* parent = c->getParentComponent();
        const auto area = parent->getLocalArea (&panel, panel.getLocalBounds());

        for (int i = parent->getIndexOfChildComponent (c) + 1; i < parent->getNumChildComponents(); ++i)
            if (auto* above = parent->getChildComponent (i); above->isVisible() && above->getBounds().intersects (area))
                return above;
    }

    return nullptr;
}

std::string nameOf (const juce::Component* c)
{
    return c == nullptr ? "nothing" : typeid (*c).name() + (" \"" + c->getName().toStdString() + "\" at " + c->getBounds().toString().toStdString());
}
}

TEST (PanelsInOrder, ReturnOrEscapeWhileTheGlobalsPageShowsCloseItAloneWhoeverHasTheKeys)
{
    for (const auto key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
    {
        for (const bool pageClickedLast : { false, true })
        {
            SCOPED_TRACE (juce::String (key == juce::KeyPress::returnKey ? "Return" : "Escape")
                          + (pageClickedLast ? ", the MIDI page clicked last" : ", the globals page just opened"));
            MidiPageRig rig;
            ASSERT_NO_FATAL_FAILURE (rig.openGlobals());

            auto& page = rig.midiPage();
            juce::Component* hasKeys = rig.main().midiSetupPage->getGlobalsPage();

            if (pageClickedLast)
            {
                WindowTest::click (page, bareSpotOf (page));
                hasKeys = &page;
            }

            ASSERT_TRUE (WindowTest::pumpUntil ([&] { return hasKeys->hasKeyboardFocus (true); }));
            EXPECT_TRUE (WindowTest::keyPress (*hasKeys, juce::KeyPress (key)));

            const auto globalsClosed = [&] { return rig.main().midiSetupPage == nullptr || ! rig.midiPage().isGlobalsPageShown(); };
            EXPECT_TRUE (WindowTest::pumpUntil (globalsClosed));
            WindowTest::pump (200);
            ASSERT_NE (rig.main().midiSetupPage, nullptr) << "the MIDI page stays";
            EXPECT_TRUE (rig.main().midiPageShown);
            EXPECT_EQ (rig.midiPage().getGlobalsPage(), nullptr);

            // The next one answers the MIDI page: OK.
            WindowTest::keyPress (rig.midiPage(), juce::KeyPress (key));
            EXPECT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().midiSetupPage == nullptr; }));
        }
    }
}

TEST (PanelsInOrder, AClickOutsideTheConnectionHelpsTextClosesItGlobalsOpensAbove)
{
    const struct
    {
        const char* where;
        std::function<void (MidiPageRig&)> click;
        bool helpStays;
    } cases[] {
        { "on its text", [] (MidiPageRig& rig) {
              auto& text = rig.main().scanPanel->helpView;
              WindowTest::click (text, text.getLocalBounds().getCentre().toFloat());
          }, true },
        { "on its panel beside the text", [] (MidiPageRig& rig) {
              auto& panel = *rig.main().scanPanel;
              WindowTest::click (panel, { 5.0f, 5.0f });
          }, false },
        { "on the MIDI page", [] (MidiPageRig& rig) { WindowTest::click (rig.midiPage(), { 20.0f, 150.0f }); }, false },
        { "on GLOBALS", [] (MidiPageRig& rig) { rig.click (rig.midiPage().globalsButton); }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        MidiPageRig rig;
        auto& help = rig.showConnectionHelp();
        ASSERT_TRUE (help.helpShown);
        ASSERT_TRUE (help.isShowing());

        c.click (rig);

        if (c.helpStays)
        {
            WindowTest::pump (100);
            EXPECT_NE (rig.main().scanPanel, nullptr);
        }
        else
        {
            EXPECT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().scanPanel == nullptr; }));
        }
    }

    // GLOBALS both closed the help and opened its page: nothing lies over it.
    MidiPageRig rig;
    rig.showConnectionHelp();
    rig.click (rig.midiPage().globalsButton);
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().scanPanel == nullptr && rig.midiPage().isGlobalsPageShown(); }));
    WindowTest::saveSnapshot (*rig.editor, "midi-page-globals-after-connection-help");
}

// Whatever the connection check shows when GLOBALS is pressed (asking, its
// warnings, no answer, the help, a port missing), the globals page opens in
// front of everything, takes the keys, and Return or Escape then closes it
// alone: the MIDI page stays, with nothing of the check left over it.
TEST (PanelsInOrder, GlobalsOpensInFrontOfWhatTheCheckShowsAndItsKeysCloseItAlone)
{
    const auto silent = [] (MidiPageRig& rig) { rig.synth.setAnswersRequests (false); };

    const struct
    {
        const char* shown;
        std::function<void (MidiPageRig&)> show;
    } cases[] {
        { "nothing", [] (MidiPageRig&) {} },
        { "the check asking", [=] (MidiPageRig& rig) {
              silent (rig);
              rig.check ([] (MIDI_scan& p) { return p.scanning; }, 1000);
          } },
        { "the check's warnings", [] (MidiPageRig& rig) {
              auto globals = rig.synth.getGlobals();
              globals[5] = 1;   // "MIDI Param Send" not NRPN
              rig.synth.setGlobals (globals);
              rig.check ([] (MIDI_scan& p) { return ! p.warnings.isEmpty(); });
          } },
        { "NOT CONNECTED", [=] (MidiPageRig& rig) {
              silent (rig);
              rig.check ([] (MIDI_scan& p) { return p.notConnected; }, 0);
          } },
        { "the help, from the check's link", [=] (MidiPageRig& rig) {
              silent (rig);
              rig.check ([] (MIDI_scan& p) { return p.notConnected; }, 0);
              BankRig::click (rig.main().scanPanel->linkButton);
              ASSERT_TRUE (WindowTest::pumpUntil ([&] { return rig.main().scanPanel != nullptr && rig.main().scanPanel->helpShown; }));
          } },
        { "the ports missing", [] (MidiPageRig& rig) {
              rig.model().selectInputPort (0);
              rig.model().selectOutputPort (0);
              rig.check ([] (MIDI_scan& p) { return p.noPort && p.portLines.size() == 2; });
          } },
        { "an output that could not be opened", [] (MidiPageRig& rig) {
              rig.model().ports->closePort (MidiDirection::output, rig.model().ports->outputIndex);
              rig.check ([] (MIDI_scan& p) { return p.noPort && p.portLines.size() == 1; });
          } },
    };

    for (const auto& c : cases)
    {
        for (const auto key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey })
        {
            SCOPED_TRACE (juce::String ("GLOBALS over ") + c.shown + (key == juce::KeyPress::returnKey ? ", then Return" : ", then Escape"));
            MidiPageRig rig;
            auto& main = rig.main();
            ASSERT_NO_FATAL_FAILURE (c.show (rig));

            rig.click (rig.midiPage().globalsButton);
            const auto globals = [&]() -> Global_Container* {
                return main.midiSetupPage != nullptr ? main.midiSetupPage->getGlobalsPage() : nullptr;
            };
            const bool inFront = WindowTest::pumpUntil ([&] { return globals() != nullptr && globals()->isShowing() && componentOver (*globals(), main) == nullptr; });
            ASSERT_NE (globals(), nullptr);
            auto* over = componentOver (*globals(), main);
            EXPECT_TRUE (inFront) << "in front of it: " << nameOf (over);
            auto* hit = main.getComponentAt (main.getLocalPoint (globals(), globals()->getLocalBounds().getCentre()));
            EXPECT_TRUE (hit == globals() || globals()->isParentOf (hit)) << "a click on it reaches it";

            ASSERT_TRUE (WindowTest::pumpUntil ([&] { return globals() != nullptr && globals()->hasKeyboardFocus (true); }));
            EXPECT_TRUE (WindowTest::keyPress (*globals(), juce::KeyPress (key)));
            EXPECT_TRUE (WindowTest::pumpUntil ([&] { return globals() == nullptr; }));
            WindowTest::pump (200);
            ASSERT_NE (main.midiSetupPage, nullptr) << "the MIDI page stays";
            EXPECT_TRUE (main.midiPageShown);
            EXPECT_EQ (componentOver (*main.midiSetupPage, main), nullptr) << nameOf (componentOver (*main.midiSetupPage, main));
        }
    }
}
