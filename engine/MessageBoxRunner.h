#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Runs the plug-in's message boxes synchronously on the message thread.
// Tests answer them instead of a person and see what each one said.
namespace MessageBoxRunner
{
struct Request
{
    juce::String title;
    juce::String message;
    bool asksOkCancel = false;   // false: a message with one OK button
};

// A message with one button.
void showMessage (const juce::String& title, const juce::String& message,
                  juce::Component* associatedComponent = nullptr);

// A question with OK and Cancel; true for OK.
bool askOkCancel (const juce::String& title, const juce::String& message,
                  juce::Component* associatedComponent = nullptr);

// The answer to a box: true for OK (a message's answer is ignored).
using Answerer = std::function<bool (const Request& request)>;

// An empty function brings back the real boxes.
void setAnswererForTesting (Answerer answerer);
}
