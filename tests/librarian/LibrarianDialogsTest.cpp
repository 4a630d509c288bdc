// The category chooser and the text-input dialog on screen: layout, choices,
// answers with their context and kind, and snapshots.

#include "CatContainer.h"
#include "LibrarianTestSupport.h"
#include "ParDes.h"
#include "TextInputCont.h"

using namespace LibrarianTestSupport;

namespace
{
// Keeps every index reported by categorySelected in arrival order, so a test can compare the whole
// sequence at once, e.g. { 5, 26 } after two clicks.
struct CategoryRecorder : public CatListener
{
    void categorySelected (int index) override { chosen.push_back (index); }
    std::vector<int> chosen;
};

// Turns each answer into one string of answer, context and kind; OK with context 256 and kind 5
// becomes "ok 256 5", so one vector comparison checks order and arguments together.
struct AnswerRecorder : public textmsgListener
{
    void textMsgOk (int context, int kind) override { answers.push_back ("ok " + juce::String (context) + " " + juce::String (kind)); }
    void textMsgNo (int context, int kind) override { answers.push_back ("no " + juce::String (context) + " " + juce::String (kind)); }
    void textMsgCancel (int context, int kind) override { answers.push_back ("cancel " + juce::String (context) + " " + juce::String (kind)); }
    std::vector<juce::String> answers;
};

// A panel-sized host with the chooser placed as the library page places it.
struct ChooserOnScreen
{
    // The listener is attached and the buttons laid out before the chooser is placed and shown, so
    // the layout tests can read button bounds straight after construction.
    ChooserOnScreen()
    {
        host.setSize (1000, 528);
        chooser.addListener (&listener);
        chooser.layoutButtons();
        chooser.setBounds (400, 140, 440, 380);
        host.addAndMakeVisible (chooser);
    }

    juce::Component host;
    CatContainer chooser;
    CategoryRecorder listener;
    // Declared last, so it is constructed after host, chooser and listener exist and destroyed
    // before them.
    WindowTest::OnScreen window { host };
};

struct DialogOnScreen
{
    // The dialog fills the 1000 by 528 host, so the x positions expected by the button tests are
    // page coordinates.
    DialogOnScreen()
    {
        host.setSize (1000, 528);
        host.addAndMakeVisible (dialog);
        dialog.setBounds (host.getLocalBounds());
        dialog.addListener (&listener);
    }

    juce::Component host;
    TextInputCont dialog;
    AnswerRecorder listener;
    WindowTest::OnScreen window { host };
};
}

TEST (CategoryChooser, HoldsTheCategoriesInRowsOfFourWithListAllAloneInTheLastColumn)
{
    ChooserOnScreen s;

    // Button i sits in column i % 4 at 110-px steps and row i / 4 at 46-px steps; i = 25 gives
    // column 1, row 6, i.e. (110, 276). Its count label lies 18 px lower, under the 18-px button.
    for (int i = 0; i < 26; ++i)
    {
        EXPECT_EQ (s.chooser.getButton (i)->getBounds(), juce::Rectangle<int> (110 * (i % 4), 46 * (i / 4), 100, 18)) << i;
        EXPECT_EQ (s.chooser.getCountLabel (i)->getBounds(), juce::Rectangle<int> (110 * (i % 4), 46 * (i / 4) + 18, 100, 18));
    }

    // LIST ALL (index 26) takes column 3 of row 6 while category 25 holds column 1, so column 2
    // stays empty; the point (270, 285) is that gap's centre and hits the chooser itself.
    EXPECT_EQ (s.chooser.getButton (26)->getBounds(), juce::Rectangle<int> (330, 276, 100, 18));
    EXPECT_EQ (s.chooser.getCountLabel (26)->getPosition(), juce::Point<int> (330, 294));
    EXPECT_EQ (s.chooser.getComponentAt (220 + 50, 276 + 9), &s.chooser) << "the third column of the last row is empty";

    EXPECT_EQ (s.chooser.getButton (0)->getCaption(), "-----");
    EXPECT_EQ (s.chooser.getButton (3)->getCaption(), ParDes::categoryName (3).toUpperCase());
    EXPECT_EQ (s.chooser.getButton (26)->getCaption(), "LIST ALL");
}

TEST (CategoryChooser, AButtonReleasedInsideReportsItsIndexAfterTheRelease)
{
    ChooserOnScreen s;

    // (50, 9) is the centre of a 100 by 18 button; the report is awaited by pumping messages
    // rather than checked right after the click.
    WindowTest::click (*s.chooser.getButton (5), { 50.0f, 9.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return ! s.listener.chosen.empty(); }));
    WindowTest::click (*s.chooser.getButton (26), { 50.0f, 9.0f });
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return s.listener.chosen.size() == 2; }));
    EXPECT_EQ (s.listener.chosen, (std::vector<int> { 5, 26 }));

    // Pressed on one button and released off it: no choice.
    WindowTest::mouseDown (*s.chooser.getButton (7), { 50.0f, 9.0f });
    // y = 40 is below the 18-px button, so the release is off it; pumping 50 rounds gives any late
    // report time to arrive before the count is checked.
    WindowTest::mouseUp (*s.chooser.getButton (7), { 50.0f, 40.0f });
    WindowTest::pump (50);
    EXPECT_EQ (s.listener.chosen.size(), 2u);
}

TEST (CategoryChooser, Snapshot)
{
    ChooserOnScreen s;

    // Every third category gets an empty count and the rest c * 7, so the snapshot shows blank and
    // filled labels side by side.
    for (int c = 0; c < 26; ++c)
        s.chooser.setCountText (c, c % 3 == 0 ? juce::String() : juce::String (c * 7));

    s.chooser.setCountText (26, "Size: 1234");
    WindowTest::saveSnapshot (s.chooser, "librarian-category-chooser");
}

//==============================================================================
struct ButtonRowCase
{
    const char* what;
    const char* cancelCaption;
    const char* okCaption;
    const char* noCaption;
    // A negative category shows neither the editor nor the category box, as the test derives
    // setEditorVisible from it.
    int category;
    int okX, noX, cancelX;   // -1: hidden
    // 116 without the category box, 136 with it.
    int rowY;
};

class TextInputButtons : public ::testing::TestWithParam<ButtonRowCase> {};

TEST_P (TextInputButtons, StandInTheirPlaces)
{
    DialogOnScreen s;
    const auto& c = GetParam();

    s.dialog.setEditorVisible (c.category >= 0);
    // After the three captions come the category, the context (256) and the kind (5) that answers
    // report back.
    s.dialog.show ("Question", "", c.cancelCaption, c.okCaption, c.noCaption, c.category, 256, 5);

    // Each button is paired with its expected x: visible exactly when x >= 0, and then 100 by 34
    // at (x, rowY).
    for (auto [button, x] : { std::pair { &s.dialog.getOkButton(), c.okX },
                              std::pair { &s.dialog.getNoButton(), c.noX },
                              std::pair { &s.dialog.getCancelButton(), c.cancelX } })
    {
        EXPECT_EQ (button->isVisible(), x >= 0) << button->getCaption();

        if (x >= 0)
            EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (x, c.rowY, 100, 34)) << button->getCaption();
    }
}

// The dialog covers a 1000-px page: three buttons start at 330, two at 390.
INSTANTIATE_TEST_SUITE_P (Rows, TextInputButtons, ::testing::Values (
    ButtonRowCase { "yes no cancel", "CANCEL", "YES", "NO", -1, 330, 450, 570, 116 },
    ButtonRowCase { "ok cancel as a pair", "CANCEL", "OK", "", -1, 390, -1, 510, 116 },
    ButtonRowCase { "a lone OK in the middle", "", "", "OK", -1, -1, 450, -1, 116 },
    ButtonRowCase { "with the category box", "CANCEL", "OK", "", 3, 390, -1, 510, 136 }));

TEST (TextInputDialog, ShowsTheCategoryBoxAndItsMenuChangesTheCategory)
{
    DialogOnScreen s;
    s.dialog.setEditorVisible (true);
    s.dialog.show ("Program name:", "Lead", "CANCEL", "OK", "", 3, 1536, 0);

    EXPECT_TRUE (s.dialog.isCategoryBoxShown());
    EXPECT_EQ (s.dialog.getCategoryText(), ParDes::categoryName (3).toUpperCase());
    EXPECT_EQ (s.dialog.getCategoryBox(), juce::Rectangle<int> (360, 94, 280, 30));
    EXPECT_EQ (s.dialog.getEditor().getBounds(), juce::Rectangle<int> (360, 64, 280, 24));

    // The first menu is answered with item 1, which the test expects to select category 0; the
    // second with 0, a dismissal.
    ScriptedAnswers::ScopedMenuAnswers menus { 1, 0 };

    // On the border: no menu.
    WindowTest::click (s.dialog, { 360.0f, 100.0f });
    WindowTest::click (s.dialog, { 500.0f, 94.0f });
    EXPECT_TRUE (menus.menus.empty());

    WindowTest::click (s.dialog, { 500.0f, 110.0f });
    ASSERT_EQ (menus.menus.size(), 1u);
    // One menu item per category: 26.
    EXPECT_EQ (menus.menus[0].size(), 26u);
    EXPECT_EQ (s.dialog.getCategory(), 0);
    EXPECT_EQ (s.dialog.getCategoryText(), ParDes::categoryName (0).toUpperCase());

    // A dismissed menu changes nothing.
    WindowTest::click (s.dialog, { 500.0f, 110.0f });
    EXPECT_EQ (s.dialog.getCategory(), 0);
}

TEST (TextInputDialog, AnswersWithTheContextAndKindAndNeverHidesItself)
{
    DialogOnScreen s;
    s.dialog.setEditorVisible (false);
    s.dialog.show ("Append Programs?", "", "CANCEL", "YES", "NO", -1, 256, 5);

    // Answers arrive in click order, each with the context and kind given to show, and the dialog
    // stays visible after all three.
    WindowTest::clickAndHandle (s.dialog.getOkButton(), buttonCentre());
    WindowTest::clickAndHandle (s.dialog.getNoButton(), buttonCentre());
    WindowTest::clickAndHandle (s.dialog.getCancelButton(), buttonCentre());
    EXPECT_EQ (s.listener.answers, (std::vector<juce::String> { "ok 256 5", "no 256 5", "cancel 256 5" }));
    EXPECT_TRUE (s.dialog.isVisible());

    // Return in the name editor answers as OK, Escape as the Cancel place.
    s.dialog.setEditorVisible (true);
    s.dialog.show ("Rename", "Pad", "CANCEL", "OK", "", 2, 1280, 0);
    // Focus is clicked into only when the editor lacks it; Return and Escape go to the dialog.
    if (! s.dialog.getEditor().hasKeyboardFocus (false))
        ASSERT_TRUE (clickForFocus (s.dialog.getEditor(), { 100.0f, 12.0f }));
    WindowTest::keyPress (s.dialog, juce::KeyPress (juce::KeyPress::returnKey));
    // The fourth and fifth answers are awaited by pumping, because the key answers arrive through
    // the message loop.
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return s.listener.answers.size() == 4; }));
    EXPECT_EQ (s.listener.answers.back(), "ok 1280 0");
    WindowTest::keyPress (s.dialog, juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (WindowTest::pumpUntil ([&] { return s.listener.answers.size() == 5; }));
    EXPECT_EQ (s.listener.answers.back(), "cancel 1280 0");
}

TEST (TextInputDialog, Snapshots)
{
    DialogOnScreen s;
    s.dialog.setEditorVisible (false);
    s.dialog.show ("Append Programs?", "", "CANCEL", "YES", "NO", -1, 256, 5);
    WindowTest::saveSnapshot (s.dialog, "librarian-text-input-question");

    s.dialog.setEditorVisible (true);
    // Title and name are space-padded, and category 25 is the last of the 26.
    s.dialog.show ("Rename Warm Pad         :", "Warm Pad        ", "CANCEL", "OK", "", 25, 1280, 0);
    WindowTest::saveSnapshot (s.dialog, "librarian-text-input-rename");
}
