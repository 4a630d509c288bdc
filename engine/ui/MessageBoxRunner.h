#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Runs the plug-in's message boxes synchronously on the message thread,
// placed over their caller: the component the box is shown for. When the
// window closed under the box and took the caller with it, a question's
// answer is Cancel (see ModalLoop). Return presses the default button and
// Escape cancels. Tests answer the boxes instead of a person and see what
// each one said.
namespace MessageBoxRunner
{
struct Request
{
    juce::String title;
    juce::String message;
    bool asksOkCancel = false;   // false: a message with one OK button
};

// A message with one button.
void showMessage (const juce::String& title, const juce::String& message, juce::Component* caller);

// A question with OK and Cancel; true for OK.
bool askOkCancel (const juce::String& title, const juce::String& message, juce::Component* caller);

// The answer to a box: true for OK (a message's answer is ignored).
using Answerer = std::function<bool (const Request& request)>;

// An empty function brings back the real boxes.
void setAnswererForTesting (Answerer answerer);
}
