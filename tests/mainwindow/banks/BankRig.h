#pragma once

#include "../EditorRig.h"

#include "AppBar.h"
#include "BankComp.h"
#include "FileMan.h"
#include "LCD_Comp.h"
#include "MessageBoxRunner.h"
#include "PopupMenuRunner.h"
#include "ProgBar.h"
#include "ProgramTransmitter.h"
#include "QmsBut.h"
#include "QmsGrid.h"
#include "WriteSnd.h"

#include <deque>
#include <optional>
#include <string>

// The real editor window on a processor talking to the simulated Prophet 12,
// with the person in front of it played by the test: popup menus are
// answered from a list (and kept, to be read), message boxes are answered
// and kept, file dialogs pick the files the test names. Transmits run at a
// test pace unless a test asks for the real one.
struct BankRig : EditorRig
{
    using Bytes = LoopbackMidi::Bytes;

    struct ShownMenu
    {
        juce::PopupMenu menu;
        juce::Component* target = nullptr;
    };

    BankRig()
    {
        ProgramTransmitter::setPacingForTesting ({ 100000000, 0 });

        PopupMenuRunner::setAnswererForTesting ([this] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& options) {
            menus.push_back ({ menu, options.getTargetComponent() });
            const int answer = menuAnswers.empty() ? 0 : menuAnswers.front();

            if (! menuAnswers.empty())
                menuAnswers.pop_front();

            return answer;
        });

        MessageBoxRunner::setAnswererForTesting ([this] (const MessageBoxRunner::Request& request) {
            boxes.push_back (request);
            return boxAnswer;
        });

        FileMan::setChooserForTesting ([this] (const FileMan::ChooserRequest& request) -> std::optional<juce::File> {
            chooserRequests.push_back (request);

            if (chooserAnswers.empty())
                return std::nullopt;

            auto answer = chooserAnswers.front();
            chooserAnswers.pop_front();
            return answer;
        });
    }

    ~BankRig()
    {
        close();
        FileMan::setChooserForTesting ({});
        MessageBoxRunner::setAnswererForTesting ({});
        PopupMenuRunner::setAnswererForTesting ({});
        ProgramTransmitter::setPacingForTesting ({});
    }

    //==============================================================================
    static void click (juce::Component& c) { WindowTest::click (c, c.getLocalBounds().getCentre().toFloat()); }

    // A click on a program display's zone (LcdZoneCode).
    static void clickZone (LCD_Comp& display, int zone)
    {
        for (int y = 0; y < display.getHeight(); ++y)
            for (int x = 0; x < display.getWidth(); ++x)
                if (LCD_Comp::zoneAt ({ x, y }) == zone)
                    return WindowTest::click (display, { (float) x + 0.5f, (float) y + 0.5f });

        ADD_FAILURE() << "no zone " << zone;
    }

    QmsBut& actionButton (const juce::String& caption) const
    {
        auto& bar = page().getAppBar();

        for (int i = 0; i < bar.getNumActionButtons(); ++i)
            if (bar.getActionButton (i)->getCaption() == caption)
                return *bar.getActionButton (i);

        ADD_FAILURE() << "no action button " << caption;
        return *bar.getActionButton (0);
    }

    BankComp& bankPanel() const { return *main().bankPanel; }
    QmsGrid& grid() const { return *main().bankPanel->grid; }

    void openBankPanel()
    {
        click (actionButton ("BANKS"));
        ASSERT_TRUE (WindowTest::pumpUntil ([this] { return main().bankPanelShown && bankPanel().isShowing(); }));
    }

    WriteSnd& openWriteDialog()
    {
        click (actionButton ("WRITE"));
        EXPECT_TRUE (WindowTest::pumpUntil ([this] { return main().writeDialogShown && main().writeDialog != nullptr; }));
        return *main().writeDialog;
    }

    void openMidiPage()
    {
        click (actionButton ("MIDI"));
        ASSERT_TRUE (WindowTest::pumpUntil ([this] { return main().midiSetupPage != nullptr; }));
    }

    // The window open with the bank panel shown, everything sent so far arrived and forgotten.
    void openWithBankPanel()
    {
        open();
        openBankPanel();
        settleScreen();
        forgetSent();
    }

    // A row of the grid as shown (0 = the top row shown); x picks the column.
    void clickRow (QmsGrid& g, int shownRow, float x = 120.0f, bool rightButton = false)
    {
        const juce::Point<float> at { x, 46.0f * (float) shownRow + 20.0f };

        if (rightButton)
            WindowTest::rightClick (g, at);
        else
            WindowTest::click (g, at);
    }

    // Waits for the panel's change message and its handling.
    void settlePanel() { WindowTest::pump (60); }

    //==============================================================================
    // The bank's programs as the model and the simulated synthesizer hold them.
    std::vector<Bytes> modelBank (int bank) const
    {
        std::vector<Bytes> programs;

        for (int slot = 0; slot < 99; ++slot)
        {
            const auto block = model().getSynthBankProgram (bank, slot);
            const auto* p = static_cast<const juce::uint8*> (block.getData());
            programs.emplace_back (p, p + block.getSize());
        }

        return programs;
    }

    std::vector<Bytes> synthBank (int bank) const
    {
        std::vector<Bytes> programs;

        for (int slot = 0; slot < 99; ++slot)
            programs.push_back (synth.getProgram (bank, slot));

        return programs;
    }

    Bytes editBufferBytes() const
    {
        const auto block = model().getEditBuffer();
        const auto* p = static_cast<const juce::uint8*> (block.getData());
        return Bytes (p, p + block.getSize());
    }

    // Channel messages the synthesizer received since the log was cleared.
    std::vector<Bytes> channelMessages() { settle(); return synth.getReceivedChannelMessages(); }

    //==============================================================================
    std::vector<ShownMenu> menus;
    std::deque<int> menuAnswers;
    std::vector<MessageBoxRunner::Request> boxes;
    bool boxAnswer = true;
    std::vector<FileMan::ChooserRequest> chooserRequests;
    std::deque<std::optional<juce::File>> chooserAnswers;
};

// A menu as lines: "id text" per item ("[x] " before a ticked one), "---"
// for a separator, "> text" for a submenu followed by its lines indented.
inline std::vector<std::string> describeMenu (const juce::PopupMenu& menu, const std::string& indent = {})
{
    std::vector<std::string> lines;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
        {
            lines.push_back (indent + "---");
        }
        else if (item.subMenu != nullptr)
        {
            lines.push_back (indent + "> " + item.text.toStdString());
            const auto sub = describeMenu (*item.subMenu, indent + "  ");
            lines.insert (lines.end(), sub.begin(), sub.end());
        }
        else
        {
            lines.push_back (indent + (item.isTicked ? "[x] " : "") + std::to_string (item.itemID) + " "
                             + item.text.toStdString() + (item.isEnabled ? "" : " (disabled)"));
        }
    }

    return lines;
}
