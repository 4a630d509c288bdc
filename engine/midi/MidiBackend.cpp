/*
 * Wraps JUCE's MidiInput and MidiOutput in the port interfaces and chooses the backend a new
 * controller gets. Each wrapper owns its JUCE device and forwards calls to it; output writes go
 * through sendMessageNow on the caller's thread. create copies the test factory under a spin lock,
 * calls it outside the lock, and uses the system devices when no factory is set or it returns
 * null.
 */
#include "MidiBackend.h"

namespace
{
class JuceInputPort final : public MidiInputPort
{
public:
    explicit JuceInputPort (std::unique_ptr<juce::MidiInput> in) : input (std::move (in)) {}

    ~JuceInputPort() override
    {
        // No callback may arrive once the owner starts freeing things.
        input->stop();
    }

    void start() override { input->start(); }
    void stop() override  { input->stop(); }

private:
    std::unique_ptr<juce::MidiInput> input;
};

class JuceOutputPort final : public MidiOutputPort
{
public:
    explicit JuceOutputPort (std::unique_ptr<juce::MidiOutput> out) : output (std::move (out)) {}

    void sendMessageNow (const juce::MidiMessage& message) override { output->sendMessageNow (message); }

private:
    std::unique_ptr<juce::MidiOutput> output;
};

class JuceMidiBackend final : public MidiBackend
{
public:
    juce::Array<juce::MidiDeviceInfo> getAvailableInputs() override  { return juce::MidiInput::getAvailableDevices(); }
    juce::Array<juce::MidiDeviceInfo> getAvailableOutputs() override { return juce::MidiOutput::getAvailableDevices(); }

    std::unique_ptr<MidiInputPort> openInput (const juce::String& identifier, juce::MidiInputCallback* callback) override
    {
        // A device JUCE cannot open yields an empty pointer; an opened input is returned without
        // being started.
        if (auto input = juce::MidiInput::openDevice (identifier, callback))
            return std::make_unique<JuceInputPort> (std::move (input));

        return {};
    }

    std::unique_ptr<MidiOutputPort> openOutput (const juce::String& identifier) override
    {
        if (auto output = juce::MidiOutput::openDevice (identifier))
            return std::make_unique<JuceOutputPort> (std::move (output));

        return {};
    }
};

juce::SpinLock factoryLock;

// A function-local static, so the factory is built on first use, whatever the order of static
// initialisation.
MidiBackend::Factory& testFactory()
{
    static MidiBackend::Factory factory;
    return factory;
}
}

std::unique_ptr<MidiBackend> MidiBackend::createSystemBackend()
{
    return std::make_unique<JuceMidiBackend>();
}

std::unique_ptr<MidiBackend> MidiBackend::create()
{
    // The copy lets the factory run without the spin lock held, however long it takes.
    Factory factory;
    {
        const juce::SpinLock::ScopedLockType sl (factoryLock);
        factory = testFactory();
    }

    if (factory)
        if (auto backend = factory())
            return backend;

    return createSystemBackend();
}

void MidiBackend::setFactoryForTesting (Factory factory)
{
    const juce::SpinLock::ScopedLockType sl (factoryLock);
    // Every later create reads this one factory; an empty one sends create back to the system
    // devices.
    testFactory() = std::move (factory);
}
