#include "VarnixAudioProcessor.h"

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
JUCE_BEGIN_IGNORE_WARNINGS_MSVC (4996)

// The on-screen modulation wheel's way to host parameter 625 "MOD WHEEL".
// It must not go through the HostParameterQueue: that queue carries
// ParameterIndex values, and 625 there is a layer-B byte of the EditBuffer.
void VarnixAudioProcessor::hostControllerChanged (int hostIndex, int value, bool endGestureNow)
{
    using namespace HostParameters;

    if (hostIndex < firstController || hostIndex >= count)
        return;

    const int range = hostIndex == pitchBend ? 16383 : 127;
    const int stored = juce::jlimit (0, range, value);

    // Stored before the report: a host that hands the value back finds it
    // unchanged and nothing is sent.
    controllerValues[(size_t) hostIndex] = stored;

    beginGesture (hostIndex);
    handOver.tell (hostIndex, (float) stored / (float) range);

    if (endGestureNow)
        return endGesture (hostIndex);

    // A wheel has no end of its own: the gesture timer closes it 200 ms
    // after the last move.
    pendingGestures.addIfNotAlreadyThere (hostIndex);
    startTimer (gestureTimerMs);
}

JUCE_END_IGNORE_WARNINGS_MSVC
JUCE_END_IGNORE_WARNINGS_GCC_LIKE
