/*
 * Shows the plug-in's message boxes, each inside a ModalLoop on its caller, or hands them to the
 * test answerer when one is set.
 */
#include "MessageBoxRunner.h"
#include "ModalLoop.h"

namespace
{
MessageBoxRunner::Answerer& answererForTesting()
{
    // The answerer is a function-local static shared by every box, and it stays empty until a test
    // sets one.
    static MessageBoxRunner::Answerer answerer;
    return answerer;
}
}

namespace MessageBoxRunner
{
// The framework's boxes answer Return with their first button and Escape
// with Cancel (a lone OK takes both).
void showMessage (const juce::String& title, const juce::String& message, juce::Component* caller)
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert (caller != nullptr);

    if (caller == nullptr)
        return;

    // The loop is opened before any answer is sought, so ModalLoop::endAllFor can close this box.
    const ModalLoop loop (*caller);

    if (auto& answerer = answererForTesting())
    {
        // Whatever the answerer returns for a message is discarded.
        answerer ({ title, message, false });
        return;
    }

   #if JUCE_MODAL_LOOPS_PERMITTED
    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::NoIcon, title, message, "OK", caller);
   #else
    // Here the function returns at once while the box stays open.
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::NoIcon, title, message, "OK", caller);
   #endif
}

bool askOkCancel (const juce::String& title, const juce::String& message, juce::Component* caller)
{
    JUCE_ASSERT_MESSAGE_THREAD
    jassert (caller != nullptr);

    if (caller == nullptr)
        return false;

    const ModalLoop loop (*caller);
    bool ok = false;

    if (auto& answerer = answererForTesting())
    {
        ok = answerer ({ title, message, true });
    }
    else
    {
       #if JUCE_MODAL_LOOPS_PERMITTED
        ok = juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message,
                                                 "OK", "Cancel", caller, nullptr);
       #else
        jassertfalse;   // the plug-in's questions need a modal loop
       #endif
    }

    // OK counts only if the caller still exists after the box has closed.
    return ok && ! loop.isCallerGone();
}

void setAnswererForTesting (Answerer answerer)
{
    answererForTesting() = std::move (answerer);
}
}
