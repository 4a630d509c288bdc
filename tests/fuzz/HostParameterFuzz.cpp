// Host parameter values as a host may send them, NaN and infinities
// included, on the audio thread or the message thread, with screen edits
// in between. Values the host reads back stay within 0..1 and texts exist.

#include "FuzzInput.h"
#include "ThreadRole.h"
#include "VarnixAudioProcessor.h"

#include <cmath>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::setUp();
    FuzzEnvironment::processor();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzInput input (data, size);
    auto& p = FuzzEnvironment::processor();
    const ThreadRole::Scope thread (input.flag() ? ThreadRole::Role::audio : ThreadRole::Role::unmarked);

    while (! input.isEmpty())
    {
        const auto kind = input.byte();
        const int host = input.intIn (-2, 884);

        if (kind & 1)
        {
            // A screen edit of any ParameterIndex with any value and flags.
            p.parameterChanged (input.intIn (-2, 1031), (int) input.u32(), input.flag(), input.flag(), input.flag());
        }
        else
        {
            p.setParameter (host, input.anyFloat());
        }

        const auto value = p.getParameter (host);
        FuzzEnvironment::require (std::isfinite (value) && value >= 0.0f && value <= 1.0f);
        p.getParameterText (host);
        p.getParameterName (host);

        if (kind & 2)
            p.setCurrentProgram (input.intIn (-1, 99));
    }

    juce::Array<CommandCode> codes;
    p.model.takeCommands (codes);
    return 0;
}

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
