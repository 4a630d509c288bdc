#include "VarnixAudioProcessor.h"

#include <pluginterfaces/vst/ivstunits.h>

namespace
{
// The program list of JUCE's VST3 wrapper is named after its program
// parameter ('prst').
constexpr Steinberg::Vst::ProgramListID programListId = 0x70727374;
}

void VarnixAudioProcessor::setIComponentHandler (Steinberg::FUnknown* handler)
{
    Steinberg::Vst::IUnitHandler* found = nullptr;

    if (handler == nullptr
         || handler->queryInterface (Steinberg::Vst::IUnitHandler::iid, reinterpret_cast<void**> (&found)) != Steinberg::kResultOk
         || found == nullptr)
    {
        unitHandler.reset();
        return;
    }

    // queryInterface counted a reference for us; it goes with the pointer.
    unitHandler.reset (found, [] (Steinberg::Vst::IUnitHandler* h) { h->release(); });
}

void VarnixAudioProcessor::programNamesChanged()
{
    // Hosts that follow the framework's change report, and VST3 hosts, which
    // read the program list again when told.
    updateHostDisplay (ChangeDetails().withProgramChanged (true));

    if (unitHandler != nullptr)
        unitHandler->notifyProgramListChange (programListId, -1);
}
