#include "HostKeyboard.h"

#include "NativeWindow.h"

HostKeyboard::HostKeyboard (juce::Component& e) : juce::ComponentMovementWatcher (&e), editor (e)
{
    editor.addMouseListener (&clicks, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    ModalLoop::addListener (this);
}

HostKeyboard::~HostKeyboard()
{
    cancelPendingUpdate();
    ModalLoop::removeListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    editor.removeMouseListener (&clicks);
}

bool HostKeyboard::editorUsesKeys() const
{
    if (auto* manager = juce::ModalComponentManager::getInstanceWithoutCreating())
        if (manager->getNumModalComponents() > 0)
            return true;

    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    const auto* window = editor.getTopLevelComponent();
    return focused != nullptr && (focused == window || window->isParentOf (focused));
}

void HostKeyboard::handleAsyncUpdate()
{
    if (! editor.isShowing())
        return;

    if (editorUsesKeys())
        NativeWindow::takeKeys (editor);
    else
        NativeWindow::leaveKeysToHost (editor);
}

// Before the menu or box shows: its keys (arrows, Return, Escape) reach it.
void HostKeyboard::modalLoopStarted()
{
    if (editor.isShowing())
        NativeWindow::takeKeys (editor);
}

// The framework gave the editor's window the input focus with the press:
// until the click is done (a menu may open on its release), the window asks
// for key events; whether it keeps them is decided once the click is done.
void HostKeyboard::Clicks::mouseDown (const juce::MouseEvent&)
{
    NativeWindow::takeKeys (keyboard.editor);
    keyboard.triggerAsyncUpdate();
}

void HostKeyboard::Clicks::mouseUp (const juce::MouseEvent&)
{
    keyboard.triggerAsyncUpdate();
}
