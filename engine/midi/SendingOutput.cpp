#include "SendingOutput.h"

bool SendingOutput::write (const juce::uint8* data, int size)
{
    int openedAs = -1;
    lastWriteCutShort = false;

    for (int start = 0; start < size; start += sliceBytes)
    {
        MidiOutputPort* port = nullptr;
        {
            const juce::ScopedLock sl (lock);

            if (active == nullptr || (openedAs >= 0 && openedAs != openings))
            {
                // Switched midway to another output (or to the same one again):
                // one is open, but the rest of this message goes nowhere.
                lastWriteCutShort = openedAs >= 0 && active != nullptr;
                return false;
            }

            openedAs = openings;
            port = inHand = active;
        }

        port->sendMessageNow (juce::MidiMessage (data + start, juce::jmin (sliceBytes, size - start)));

        const juce::ScopedLock sl (lock);
        inHand = nullptr;
    }

    return size > 0;
}
