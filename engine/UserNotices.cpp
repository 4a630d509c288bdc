#include "UserNotices.h"

void UserNotices::post (const juce::String& text)
{
    if (text.isEmpty())
        return;

    {
        const juce::ScopedLock sl (lock);
        notices.addIfNotAlreadyThere (text);
        pending = true;
    }

    if (onPosted)
        onPosted();
}

void UserNotices::fileNotSaved (const juce::File& file, const juce::String& text)
{
    {
        const juce::ScopedLock sl (lock);
        filesNotSaved.addIfNotAlreadyThere (file);
    }

    post (text);
}

void UserNotices::fileSaved (const juce::File& file)
{
    const juce::ScopedLock sl (lock);
    filesNotSaved.removeFirstMatchingValue (file);
}

juce::StringArray UserNotices::take()
{
    const juce::ScopedLock sl (lock);
    pending = false;
    juce::StringArray taken;
    taken.swapWith (notices);
    return taken;
}

juce::Array<juce::File> UserNotices::getFilesNotSaved() const
{
    const juce::ScopedLock sl (lock);
    return filesNotSaved;
}

bool UserNotices::isFirstTime (const juce::String& subject)
{
    const juce::ScopedLock sl (lock);
    return subjectsTold.addIfNotAlreadyThere (subject);
}
