#pragma once

#include "MessageBoxRunner.h"
#include "PopupMenuRunner.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

// Answers the plug-in's popup menus and message boxes in place of a person,
// in the order given, and keeps what each one showed.
namespace ScriptedAnswers
{
struct MenuItem
{
    int id = 0;               // 0 for a separator
    juce::String text;
};

inline std::vector<MenuItem> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItem> items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.isSeparator ? 0 : item.itemID, item.text });
    }

    return items;
}

// Each answer picks the item with that text, or that id; when the answers
// run out, menus are dismissed (0).
class ScopedMenuAnswers
{
public:
    struct Answer
    {
        Answer (int itemId) : id (itemId) {}
        Answer (const char* itemText) : text (itemText) {}
        Answer (const juce::String& itemText) : text (itemText) {}

        int id = 0;
        juce::String text;
    };

    explicit ScopedMenuAnswers (std::initializer_list<Answer> answersInOrder = {}) : answers (answersInOrder)
    {
        PopupMenuRunner::setAnswererForTesting ([this] (const juce::PopupMenu& menu, const juce::PopupMenu::Options&)
        {
            menus.push_back (itemsOf (menu));

            if (answers.empty())
                return 0;

            const auto answer = answers.front();
            answers.pop_front();

            if (answer.text.isEmpty())
                return answer.id;

            for (const auto& item : menus.back())
                if (item.text == answer.text)
                    return item.id;

            ADD_FAILURE() << "no menu item \"" << answer.text << "\"";
            return 0;
        });
    }

    ~ScopedMenuAnswers() { PopupMenuRunner::setAnswererForTesting ({}); }

    void add (Answer answer) { answers.push_back (answer); }

    std::vector<std::vector<MenuItem>> menus;   // every menu shown, in order

private:
    std::deque<Answer> answers;

    JUCE_DECLARE_NON_COPYABLE (ScopedMenuAnswers)
};

// Every box is answered with `okAnswer` (a message's answer is ignored).
class ScopedMessageBoxAnswers
{
public:
    explicit ScopedMessageBoxAnswers (bool okAnswer = true)
    {
        MessageBoxRunner::setAnswererForTesting ([this, okAnswer] (const MessageBoxRunner::Request& request)
        {
            boxes.push_back (request);
            return okAnswer;
        });
    }

    ~ScopedMessageBoxAnswers() { MessageBoxRunner::setAnswererForTesting ({}); }

    std::vector<MessageBoxRunner::Request> boxes;

    JUCE_DECLARE_NON_COPYABLE (ScopedMessageBoxAnswers)
};
}
