#include "KeyOverlay.h"

KeyOverlay::KeyOverlay (const juce::OwnedArray<PianoKey>& pianoKeys) : keys (pianoKeys)
{
    setInterceptsMouseClicks (true, false);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

KeyOverlay::~KeyOverlay() = default;

PianoKey* KeyOverlay::keyWithIndex (int index) const
{
    return juce::isPositiveAndBelow (index, juce::jmin (keyCount, keys.size())) ? keys.getUnchecked (index) : nullptr;
}

int KeyOverlay::keyAt (int x, int y) const
{
    const int count = juce::jmin (keyCount, keys.size());
    const auto* firstBlack = keyWithIndex (1);

    // The upper row belongs to the black keys and the narrow white parts
    // between them; 2 px right of a black key still count as that key.
    if (firstBlack != nullptr && (float) y < firstBlack->height)
    {
        int found = 0;

        for (int i = 0; i < count; ++i)
            if (keys.getUnchecked (i)->upperLeft <= (float) x)
                found = i;

        return found;
    }

    int found = -1;

    for (int i = 0; i < count; ++i)
    {
        const auto* key = keys.getUnchecked (i);

        if (key->kind == PianoKey::white && key->x <= (float) x)
            found = i;
    }

    return found;
}

void KeyOverlay::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    const int i = keyAt (p.x, p.y);

    if (auto* key = keyWithIndex (i))
    {
        key->press (p.y);

        // The glide starts from this key, not from where the last one ended.
        dragKey = key->down ? i : -1;
    }
}

void KeyOverlay::mouseDrag (const juce::MouseEvent& e)
{
    const auto p = e.getPosition();
    const int i = keyAt (p.x, p.y);
    auto* key = keyWithIndex (i);

    if (key == nullptr || i == dragKey)
        return;

    // Gliding onto another key lets go of the old one first, then plays the
    // new one in the same move, so no key under the mouse stays silent.
    if (auto* left = keyWithIndex (dragKey))
        left->release();

    dragKey = -1;
    key->press (p.y);

    if (key->down)
        dragKey = i;
}

void KeyOverlay::mouseUp (const juce::MouseEvent&)
{
    releaseAll();
}

void KeyOverlay::releaseAll()
{
    for (auto* key : keys)
        key->release();

    dragKey = -1;
}
