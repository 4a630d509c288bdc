#include "WindowTest.h"
#include "XErrorTolerance.h"
#include "XWindowOrigin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

namespace WindowTest
{
namespace
{
// Event times of our own: each click starts well after the last one, so two
// clicks never make a double-click unless asked for.
juce::int64 eventTime = 0;

juce::int64 nextTime (int advanceMs)
{
    const auto now = juce::Time::currentTimeMillis();
    eventTime = juce::jmax (eventTime + advanceMs, now);
    return eventTime;
}

juce::ComponentPeer* peerOf (juce::Component& component)
{
    auto* peer = component.getPeer();
    EXPECT_NE (peer, nullptr) << "the component is not on screen";
    return peer;
}

void send (juce::Component& component, juce::Point<float> position, juce::ModifierKeys buttons, int advanceMs)
{
    if (auto* peer = peerOf (component))
    {
        const auto onScreen = component.localPointToGlobal (position);
        const auto inPeer = peer->globalToLocal (onScreen);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons()
                                                   .withFlags (buttons.getRawFlags());
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer,
                                juce::ModifierKeys::currentModifiers,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                nextTime (advanceMs));
    }
}
}

OnScreen::OnScreen (juce::Component& c, juce::Point<int> topLeft) : component (c)
{
    XErrorTolerance::install();

    // The display's real pointer waits in a far corner, so a window opening
    // under it gets no real enter or move events that would cut into a test's
    // synthetic drag.
    juce::Desktop::setMousePosition ({ 1919, 1079 });
    component.setTopLeftPosition (topLeft);
    component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    component.setVisible (true);
    pump (10);
}

OnScreen::~OnScreen()
{
    if (component.isOnDesktop())
        component.removeFromDesktop();
}

juce::ComponentPeer& OnScreen::peer() const
{
    return *component.getPeer();
}

void mouseMove (juce::Component& component, juce::Point<float> position)
{
    send (component, position, {}, 20);
}

void mouseDown (juce::Component& component, juce::Point<float> position, juce::ModifierKeys buttons)
{
    send (component, position, {}, 1000);   // moved there first, as a real mouse is
    send (component, position, buttons, 5);
}

void mouseDrag (juce::Component& component, juce::Point<float> position, juce::ModifierKeys buttons)
{
    send (component, position, buttons, 20);
}

void mouseUp (juce::Component& component, juce::Point<float> position, juce::ModifierKeys buttonsReleased)
{
    const auto held = juce::ModifierKeys::currentModifiers.getRawFlags() & juce::ModifierKeys::allMouseButtonModifiers;
    send (component, position, juce::ModifierKeys (held & ~buttonsReleased.getRawFlags()), 20);
}

void mouseWheel (juce::Component& component, juce::Point<float> position, float deltaY)
{
    if (auto* peer = peerOf (component))
    {
        juce::MouseWheelDetails wheel;
        wheel.deltaX = 0.0f;
        wheel.deltaY = deltaY;
        wheel.isReversed = false;
        wheel.isSmooth = false;
        wheel.isInertial = false;
        send (component, position, {}, 20);
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse,
                                peer->globalToLocal (component.localPointToGlobal (position)),
                                nextTime (20), wheel);
    }
}

void click (juce::Component& component, juce::Point<float> position, juce::ModifierKeys buttons)
{
    mouseDown (component, position, buttons);
    mouseUp (component, position, buttons);
}

void rightClick (juce::Component& component, juce::Point<float> position)
{
    click (component, position, right);
}

void clickAndHandle (juce::Component& component, juce::Point<float> position)
{
    click (component, position);
    pumpPostedMessages();
}

void doubleClick (juce::Component& component, juce::Point<float> position)
{
    mouseDown (component, position);
    mouseUp (component, position);
    send (component, position, left, 60);
    mouseUp (component, position);
}

void drag (juce::Component& component, juce::Point<float> from, juce::Point<float> to, int steps,
           juce::ModifierKeys buttons)
{
    mouseDown (component, from, buttons);

    // As with a real mouse, the message loop runs between the moves, so
    // what a move posts (change messages, async updates) is handled before
    // the next one.
    for (int step = 1; step <= juce::jmax (1, steps); ++step)
    {
        mouseDrag (component, from + (to - from) * ((float) step / (float) juce::jmax (1, steps)), buttons);
        pump (1);
    }

    mouseUp (component, to, buttons);
}

bool keyPress (juce::Component& componentInWindow, const juce::KeyPress& key)
{
    if (auto* peer = peerOf (componentInWindow))
        return peer->handleKeyPress (key);

    return false;
}

namespace
{
// Runs the message loop in steps of `stepMs` until `condition` holds; false
// when it did not within `timeoutMs`.
bool dispatchUntil (const std::function<bool()>& condition, int timeoutMs, int stepMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (stepMs);
    }

    return true;
}
}

bool pumpPostedMessages()
{
    // Shared with the message, which may come after a failed wait returned.
    auto handled = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([handled] { *handled = true; });
    return dispatchUntil ([handled] { return handled->load(); }, patientMs, 1);
}

namespace
{
// The server shows the window where the framework has it, at `topLeft` when given.
bool shownWhereItIs (juce::Component* window, std::optional<juce::Point<int>> topLeft)
{
    auto* peer = window != nullptr ? window->getPeer() : nullptr;

    if (peer == nullptr)
        return false;

    const auto position = window->getScreenPosition();

    if (topLeft.has_value() && position != *topLeft)
        return false;

    const auto physical = juce::Desktop::getInstance().getDisplays().logicalToPhysical (position);
    return XWindowOrigin::isAt (peer->getNativeHandle(), physical);
}
}

bool waitUntilWindowAt (juce::Component& window, juce::Point<int> topLeft)
{
    const juce::Component::SafePointer<juce::Component> target (&window);
    return pumpUntil ([&] { return shownWhereItIs (target.getComponent(), topLeft); });
}

bool waitUntilWindowSettled (juce::Component& window)
{
    // Whatever position the framework holds while the loop runs: a late
    // answer may still move it, and the wait goes on until both agree.
    const juce::Component::SafePointer<juce::Component> target (&window);
    return pumpUntil ([&] { return shownWhereItIs (target.getComponent(), std::nullopt); });
}

void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);

    // However little of that time this process ran, what was posted meanwhile has been handled.
    pumpPostedMessages();
}

bool pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    return dispatchUntil (condition, timeoutMilliseconds, 5);
}

juce::Image snapshot (juce::Component& component, float scale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

juce::File artifactsFolder()
{
    const juce::File folder (P12_TEST_ARTIFACTS_DIR);
    folder.createDirectory();
    return folder;
}

juce::File saveImage (const juce::Image& image, const juce::String& name)
{
    // Written beside its place and moved over it whole: copies of a test
    // program running at once never write into one another's snapshot.
    const auto file = artifactsFolder().getChildFile (name + ".png");
    juce::TemporaryFile written (file);
    {
        juce::FileOutputStream stream (written.getFile());
        juce::PNGImageFormat png;
        EXPECT_TRUE (stream.openedOk() && png.writeImageToStream (image, stream)) << file.getFullPathName();
    }
    EXPECT_TRUE (written.overwriteTargetFileWithTemporary()) << file.getFullPathName();
    return file;
}

juce::File saveSnapshot (juce::Component& component, const juce::String& name, float scale)
{
    return saveImage (snapshot (component, scale), name);
}
}
