#pragma once

// Window tests run side by side on one X server, so a window of another test
// process can vanish while JUCE asks about it (the input focus, the window
// tree). A JUCE application ignores such X errors; a bare test program has
// Xlib's default handler, which ends the process. This installs the ignoring
// handler once (Linux only; elsewhere it does nothing).
namespace XErrorTolerance
{
void install();
}
