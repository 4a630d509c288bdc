/*
 * Shows message boxes and OK/Cancel questions on the message thread; while a test answerer is set,
 * it gets every request instead of a real box. Without modal loops, a message opens asynchronously
 * and a question can only be answered false.
 */
#include "MessageBoxRunner.h"

namespace
{
MessageBoxRunner::Answerer& answererForTesting()
{
    // A function-local static, made on first use, so every box consults the same answerer.
    static MessageBoxRunner::Answerer answerer;
    return answerer;
}
}

namespace MessageBoxRunner
{
void showMessage (const juce::String& title, const juce::String& message, juce::Component* associatedComponent)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (auto& answerer = answererForTesting())
    {
        // The answerer's result is dropped, since a message has only OK.
        answerer ({ title, message, false });
        return;
    }

   #if JUCE_MODAL_LOOPS_PERMITTED
    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::NoIcon, title, message, "OK", associatedComponent);
   #else
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, message, "OK", associatedComponent);
   #endif
}

bool askOkCancel (const juce::String& title, const juce::String& message, juce::Component* associatedComponent)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (auto& answerer = answererForTesting())
        return answerer ({ title, message, true });

   #if JUCE_MODAL_LOOPS_PERMITTED
    return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message,
                                               "OK", "Cancel", associatedComponent, nullptr);
   #else
    // A question cannot be put without a modal loop, so it counts as Cancel.
    jassertfalse;   // the plug-in's questions need a modal loop
    return false;
   #endif
}

void setAnswererForTesting (Answerer answerer)
{
    answererForTesting() = std::move (answerer);
}
}
