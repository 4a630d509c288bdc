#include "MidiCntrState.h"
#include "BankFolder.h"
#include "MIDI_PORTS_Control.h"
#include "SettingsFiles.h"
#include "ThreadRole.h"

namespace
{
constexpr int hostMidiQueueReserveBytes = 64 * 1024;

template <typename ListenerType>
void addUnique (juce::Array<ListenerType*>& list, ListenerType* listener)
{
    if (listener != nullptr)
        list.addIfNotAlreadyThere (listener);
}
}

MidiCntrState::MidiCntrState()
{
    hostMidiQueue.ensureSize (hostMidiQueueReserveBytes);
    sysexBuffer.calloc ((size_t) maxSysexBytes);

    globalParameters.setSize (100, true);
    appSettings.setSize (400, true);

    // Start-up continues in this order: parameter tables, settings file and
    // MIDI channel, banks (from the bank cache), program bank, ports, and
    // last the sound being edited. Nothing is sent to the synthesizer here.
    SettingsFiles::removeStaleTemporaryFiles();   // of writes a crash cut short
    LibraryKeeper::removeStaleTemporaryFiles();

    // A notice wakes the window as a command does; those of the last run wait for it.
    notices.onPosted = [this] { const juce::ScopedLock sl (lock); notifyCommandListeners(); };

    notices.takeUpKept();

    accessSettingsFile (0);          // the defaults when missing (written once they change)
    takeMidiChannelFromSettings();   // 1..16, else 1 (in the block too)

    if (! settingsOnDisk)
        settingsBaseline = appSettings;   // what this instance starts with

    createBanks();

    // The port controller, then the saved ports are opened again by name.
    ports = std::make_unique<MIDI_PORTS_Control>();
    accessPortsFile (0);
    reopenSavedPorts();

    takeProgramChangeOptionFromSettings();

    // The sound being edited is a real one from the start: the start-up
    // preset, else host program 0 as if the host had chosen it. A host saves
    // the state right after loading the plug-in, and that save keeps the
    // sound being edited in its host program's slot. EditBufferChanged waits
    // in the queue for the first main window.
    if (! loadStartupPresetFile())
        loadCurrentProgram();
}

MidiCntrState::~MidiCntrState()
{
    receiveClock.reset();

    // Shutdown: settings and bank cache are written first, then the ports are
    // closed, and only then are the banks freed. What nobody was told (a
    // write that failed just now among it) waits for the next start.
    accessSettingsFile (1);
    writeBanksCache();
    library.finish();
    notices.keepForNextStart();

    ports.reset();
    synthBanks.clear();
    programBank.reset();
}

void MidiCntrState::createBanks()
{
    static const char* const bankNames[numSynthBanks] = {
        "User Bank 1", "User Bank 2", "User Bank 3", "User Bank 4",
        "Factory Bank 1", "Factory Bank 2", "Factory Bank 3", "Factory Bank 4"
    };

    for (int bank = 0; bank < numSynthBanks; ++bank)
        synthBanks.add (new Bank_Program (bankNames[bank]));

    // From the bank cache; without a usable one, user bank n and factory
    // bank n both start as factory bank n of the compiled-in image.
    fillBanksFromCache();

    programBank = std::make_unique<Bank_Program> ("Program Bank");
    BankFolder::loadFactoryBank (*programBank, 0);
}

//==============================================================================
void MidiCntrState::addCableListener (CableListener* listener)
{
    const juce::ScopedLock sl (lock);
    addUnique (cableListeners, listener);
}

void MidiCntrState::removeCableListener (CableListener* listener)
{
    const juce::ScopedLock sl (lock);
    cableListeners.removeFirstMatchingValue (listener);
}

void MidiCntrState::addStateListener (stateListener* listener)
{
    const juce::ScopedLock sl (lock);
    addUnique (stateListeners, listener);
}

void MidiCntrState::removeStateListener (stateListener* listener)
{
    const juce::ScopedLock sl (lock);
    stateListeners.removeFirstMatchingValue (listener);
}

void MidiCntrState::addMidiCntrStateListener (MidiCntrStateListener* listener)
{
    const juce::ScopedLock sl (lock);
    addUnique (commandListeners, listener);
}

void MidiCntrState::removeMidiCntrStateListener (MidiCntrStateListener* listener)
{
    const juce::ScopedLock sl (lock);
    commandListeners.removeFirstMatchingValue (listener);
}

void MidiCntrState::addEditBufferListener (EditBufferListener* listener)
{
    const juce::ScopedLock sl (lock);
    addUnique (editBufferListeners, listener);
}

void MidiCntrState::removeEditBufferListener (EditBufferListener* listener)
{
    const juce::ScopedLock sl (lock);
    editBufferListeners.removeFirstMatchingValue (listener);
}

//==============================================================================
void MidiCntrState::postCommand (CommandCode code)
{
    const juce::ScopedLock sl (lock);
    commandQueue.post (code);

    if (ThreadRole::isAudioThread())
        commandListenersOwedAWake = true;
    else
        notifyCommandListeners();

    // Every replacement of the EditBuffer as a whole posts this code, the
    // main window's own ones included.
    if (commandFamily (code) == CommandFamily::EditBufferChanged)
        for (int i = editBufferListeners.size(); --i >= 0;)
            editBufferListeners.getUnchecked (i)->editBufferReplaced();
}

void MidiCntrState::wakeCommandListenersForAudioThreadCodes()
{
    if (! commandListenersOwedAWake.exchange (false))
        return;

    const juce::ScopedLock sl (lock);
    notifyCommandListeners();
}

void MidiCntrState::notifyCommandListeners()
{
    for (int i = commandListeners.size(); --i >= 0;)
        commandListeners.getUnchecked (i)->commandPosted (*this);
}

void MidiCntrState::postStateCommand (CommandCode code)
{
    const juce::ScopedLock sl (lock);
    commandQueue.post (code);

    for (int i = stateListeners.size(); --i >= 0;)
        stateListeners.getUnchecked (i)->stateCommandPosted();
}

void MidiCntrState::postControllerCommand (int channel, int value)
{
    postCommand (makeCommand (CommandFamily::ControllerChange, (uint32_t) (juce::jlimit (1, 16, channel) - 1),
                              128u + (uint32_t) (value & 0x7f)));
}

void MidiCntrState::takeCommands (juce::Array<CommandCode>& destination)
{
    const juce::ScopedLock sl (lock);
    commandQueue.takeAll (destination);
}

void MidiCntrState::notifyCableListeners (int parameterIndex, int value, bool endGestureNow)
{
    juce::Array<CableListener*> listeners;
    {
        const juce::ScopedLock sl (lock);
        listeners = cableListeners;
    }

    // Called without the lock: the listener talks to the host and sends MIDI.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->parameterChanged (parameterIndex, value, endGestureNow, true, true);
}

void MidiCntrState::notifyHostController (int hostIndex, int value, bool endGestureNow)
{
    juce::Array<CableListener*> listeners;
    {
        const juce::ScopedLock sl (lock);
        listeners = cableListeners;
    }

    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->hostControllerChanged (hostIndex, value, endGestureNow);
}

void MidiCntrState::postHostParameter (int index, int value)
{
    {
        const juce::ScopedLock sl (lock);
        hostParameterQueue.append (HostParameterQueue::makeEntry (index, value));
    }

    sendChangeMessage();
}

void MidiCntrState::takeHostParameterQueue (juce::Array<juce::uint32>& destination)
{
    const juce::ScopedLock sl (lock);
    hostParameterQueue.takeAll (destination);
}

//==============================================================================
void MidiCntrState::setParameterValue (int index, int value)
{
    if (index >= 0 && index < ProgramLayout::size)
    {
        const juce::ScopedLock sl (lock);
        const auto byte = (juce::uint8) (value & 0xff);
        ByteBlock::write (editBuffer(), (size_t) index, &byte, 1);
        return;
    }

    switch (index)
    {
        case programNumberIndex: splitProgramIndex (value, -1, -1); break;
        // The touch sliders' values are the ones last sent; the values the
        // sliders show are the screen's, brought in line on SlidersChanged.
        case slider1Index:       latestSlider1 = value; break;
        case slider2Index:       latestSlider2 = value; break;
        case sliderPressIndex:   latestSliderPress = value; break;
        case sliderLatch1Index:  sliderLatch1 = value; break;
        case sliderLatch2Index:  sliderLatch2 = value; break;
        default: break;
    }
}

int MidiCntrState::getParameterValue (int index) const
{
    if (index >= 0 && index < ProgramLayout::size)
    {
        const juce::ScopedLock sl (lock);
        return ByteBlock::read (editBuffer(), (size_t) index);
    }

    switch (index)
    {
        case programNumberIndex: return getCurrentFlatProgram();
        case slider1Index:       return latestSlider1;
        case slider2Index:       return latestSlider2;
        case sliderPressIndex:   return latestSliderPress;
        case sliderLatch1Index:  return sliderLatch1;
        case sliderLatch2Index:  return sliderLatch2;
        default:                 return 0;
    }
}

void MidiCntrState::splitProgramIndex (int number, int defaultBank, int defaultProgram)
{
    if (number > maxFlatProgram)
        return;

    const juce::ScopedLock sl (lock);

    if (number < 0)
    {
        currentBank = defaultBank;
        currentProgram = defaultProgram;
        return;
    }

    currentBank = number / Bank_Program::numSlots;
    currentProgram = number % Bank_Program::numSlots;
}

int MidiCntrState::getCurrentFlatProgram() const
{
    const juce::ScopedLock sl (lock);
    return currentBank * Bank_Program::numSlots + currentProgram;
}

void MidiCntrState::selectProgram (int number, bool sendToSynth, bool notifyHost)
{
    // Only real programs can be selected; anything else changes nothing.
    if (number < 0 || number > maxFlatProgram)
        return;

    int flat = 0;
    {
        const juce::ScopedLock sl (lock);
        splitProgramIndex (number, -1, -1);
        synthBanks[currentBank]->copyProgramTo (currentProgram, editBuffer().getData());
        flat = currentBank * Bank_Program::numSlots + currentProgram;
    }

    postCommand (makeCommand (CommandFamily::EditBufferChanged));

    if (notifyHost)
        notifyCableListeners (programNumberIndex, flat, true);

    if (sendToSynth)
        sendBankSelectAndProgramChange();
}

bool MidiCntrState::storeProgram (bool toBank, int bank, int slot, const juce::MemoryBlock& program)
{
    if (toBank && (! isValidBank (bank) || ! Bank_Program::isValidSlot (slot)))
        return false;

    const auto block = ByteBlock::slice (program, 0, (size_t) ProgramLayout::size);
    {
        const juce::ScopedLock sl (lock);

        if (toBank)
            synthBanks[bank]->setProgramBytes (slot, block);
        else
            editBuffer().copyFrom (block.getData(), 0, block.getSize());
    }

    if (toBank)
        postCommand (makeCommand (CommandFamily::BankChanged));

    postCommand (makeCommand (CommandFamily::EditBufferChanged));
    return true;
}

void MidiCntrState::loadCurrentProgram()
{
    {
        const juce::ScopedLock sl (lock);

        if (currentHostProgram < 0)
            currentHostProgram = 0;

        programBank->copyProgramTo (currentHostProgram, editBuffer().getData());
    }

    postCommand (makeCommand (CommandFamily::EditBufferChanged));
}

int MidiCntrState::ensureCurrentHostProgram()
{
    const juce::ScopedLock sl (lock);

    if (currentHostProgram < 0)
        currentHostProgram = 0;

    return currentHostProgram;
}

int MidiCntrState::getCurrentHostProgram() const
{
    const juce::ScopedLock sl (lock);
    return currentHostProgram;
}

juce::String MidiCntrState::programDisplayName (int number) const
{
    const int bank = number / Bank_Program::numSlots;
    const int program = number % Bank_Program::numSlots;

    if (number < 0 || ! isValidBank (bank))
        return {};

    const juce::String prefix = bank >= 4 ? "F " + juce::String (bank - 3)
                                          : "U " + juce::String (bank + 1);
    juce::String name;
    {
        const juce::ScopedLock sl (lock);
        name = synthBanks[bank]->getProgramNameUntrimmed (program);
    }

    return prefix + ": P " + juce::String (program + 1) + " " + name;
}

juce::MemoryBlock MidiCntrState::getEditBuffer() const
{
    const juce::ScopedLock sl (lock);
    return ByteBlock::slice (editBuffer(), 0, (size_t) ProgramLayout::size);
}

void MidiCntrState::copyEditBuffer (juce::uint8* dest) const
{
    const juce::ScopedLock sl (lock);

    for (size_t i = 0; i < (size_t) ProgramLayout::size; ++i)
        dest[i] = ByteBlock::read (editBuffer(), i);
}

juce::MemoryBlock MidiCntrState::getSynthBankProgram (int bank, int slot) const
{
    if (! isValidBank (bank) || ! Bank_Program::isValidSlot (slot))
        return juce::MemoryBlock ((size_t) ProgramLayout::size, true);

    const juce::ScopedLock sl (lock);
    return synthBanks[bank]->getProgramBlock (slot);
}

juce::MemoryBlock MidiCntrState::getProgramBankSlot (int slot) const
{
    if (! Bank_Program::isValidSlot (slot))
        return juce::MemoryBlock ((size_t) ProgramLayout::size, true);

    const juce::ScopedLock sl (lock);
    return programBank->getProgramBlock (slot);
}

//==============================================================================
void MidiCntrState::addHostMidiEvent (const juce::MidiMessage& message, juce::uint32 timeMs)
{
    const juce::ScopedLock sl (lock);
    hostMidiQueue.addEvent (message, (int) timeMs);
}

void MidiCntrState::clearHostMidiQueue()
{
    const juce::ScopedLock sl (lock);
    hostMidiQueue.clear();
}

void MidiCntrState::fillHostMidiBuffer (juce::MidiBuffer& hostBuffer, int startSample, int numSamples)
{
    // Whatever the host sent into the plug-in is discarded.
    hostBuffer.clear();

    // The audio thread never waits for the lock: when another thread holds
    // it, the queued events go out with the next block.
    const juce::ScopedTryLock sl (lock);

    if (! sl.isLocked() || hostMidiQueue.isEmpty() || numSamples <= 0)
        return;

    const auto t0 = (double) hostMidiQueue.getFirstEventTime();
    const auto t1 = (double) hostMidiQueue.getLastEventTime();
    const auto samplesPerMs = (double) numSamples / (t1 - t0 + 1.0);

    for (const auto metadata : hostMidiQueue)
    {
        const auto position = juce::roundToInt (samplesPerMs * ((double) metadata.samplePosition - t0));
        hostBuffer.addEvent (metadata.data, metadata.numBytes, startSample + juce::jlimit (0, numSamples - 1, position));
    }

    hostMidiQueue.clear();
}
