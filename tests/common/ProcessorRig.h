#pragma once

#include "LoopbackMidi.h"
#include "SimulatedProphet12.h"
#include "TempSettingsFolder.h"
#include "VarnixAudioProcessor.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// A list that listener calls append to from any thread while a test reads
// it. Every access takes the list's lock; iteration walks it by position and
// hands out copies, so appends meanwhile are safe (they are walked too).
template <typename Element>
class LockedRecord
{
public:
    class Iterator
    {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Element;
        using difference_type = std::ptrdiff_t;
        using pointer = const Element*;
        using reference = const Element;

        Iterator (const LockedRecord& r, size_t i) : record (&r), index (i) {}

        const Element operator*() const { return (*record)[index]; }
        Iterator& operator++() { ++index; return *this; }
        Iterator operator++ (int) { auto before = *this; ++index; return before; }

        // The end is wherever the list ends when it is reached.
        bool operator== (const Iterator& other) const
        {
            if (index == endMark || other.index == endMark)
                return atEnd() == other.atEnd();

            return index == other.index;
        }

        bool operator!= (const Iterator& other) const { return ! (*this == other); }

    private:
        bool atEnd() const { return index >= record->size(); }

        const LockedRecord* record;
        size_t index;
    };

    using value_type = Element;
    using iterator = Iterator;
    using const_iterator = Iterator;

    void add (Element element)
    {
        const std::lock_guard<std::mutex> sl (lock);
        items.push_back (std::move (element));
    }

    void clear()
    {
        const std::lock_guard<std::mutex> sl (lock);
        items.clear();
    }

    std::vector<Element> snapshot() const
    {
        const std::lock_guard<std::mutex> sl (lock);
        return items;
    }

    size_t size() const   { return locked ([] (auto& list) { return list.size(); }); }
    bool empty() const    { return size() == 0; }
    Element back() const  { return locked ([] (auto& list) { return list.back(); }); }
    Element operator[] (size_t i) const { return locked ([i] (auto& list) { return list.at (i); }); }

    Iterator begin() const { return { *this, 0 }; }
    Iterator end() const   { return { *this, endMark }; }

    bool operator== (const std::vector<Element>& other) const { return snapshot() == other; }

private:
    static constexpr size_t endMark = std::numeric_limits<size_t>::max();

    template <typename Read>
    auto locked (Read&& read) const
    {
        const std::lock_guard<std::mutex> sl (lock);
        return read (items);
    }

    mutable std::mutex lock;
    std::vector<Element> items;
};

// What the host hears of the plug-in's parameters. The plug-in tells its
// listeners on whatever thread it runs (the message thread, the MIDI input
// thread for a program change from the synthesizer, the audio thread): like
// any host, this one takes those calls from any thread at the same time.
struct RecordingHost : public juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (beforeAReportLands)
            beforeAReportLands (index, value);

        changes.add ({ index, value });
        const std::lock_guard<std::mutex> sl (viewLock);
        view[index] = value;
    }

    // The host's own edit: it holds the value from now on (it hands the value
    // to the plug-in itself).
    void edited (int index, float value)
    {
        const std::lock_guard<std::mutex> sl (viewLock);
        view[index] = value;
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++displayUpdates; }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { events.add ("begin " + juce::String (index)); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { events.add ("end " + juce::String (index)); }

    void forget() { changes.clear(); events.clear(); displayUpdates = 0; }

    // What a host does when it loads the plug-in: it reads every value.
    // The values are read before the view is locked: reading takes the
    // model's lock, under which the model's listeners may tell this host.
    void readEveryValue (juce::AudioProcessor& processor)
    {
        std::map<int, float> read;

        JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
        for (int index = 0; index < processor.getNumParameters(); ++index)
            read[index] = processor.getParameter (index);
        JUCE_END_IGNORE_WARNINGS_GCC_LIKE

        const std::lock_guard<std::mutex> sl (viewLock);

        for (const auto& [index, value] : read)
            view[index] = value;
    }

    // The last value the host heard of for a host index, if any.
    std::optional<float> heldValue (int index) const
    {
        const std::lock_guard<std::mutex> sl (viewLock);
        const auto found = view.find (index);
        return found != view.end() ? std::optional<float> (found->second) : std::nullopt;
    }

    // Runs as a report reaches the host, before the host takes its value:
    // whatever the host does meanwhile crosses the report.
    std::function<void (int index, float value)> beforeAReportLands;

    LockedRecord<std::pair<int, float>> changes;
    LockedRecord<juce::String> events;
    std::atomic<int> displayUpdates { 0 };

private:
    mutable std::mutex viewLock;
    std::map<int, float> view;
};

// A processor talking to a simulated Prophet 12 over loopback MIDI.
struct ProcessorRig
{
    ProcessorRig()
    {
        processor = std::make_unique<VarnixAudioProcessor>();
        auto& model = processor->model;
        model.selectInputPort (model.findInputPort (synth.fromSynth));
        model.selectOutputPort (model.findOutputPort (synth.toSynth));
        host.readEveryValue (*processor);
        processor->addListener (&host);
    }

    ~ProcessorRig()
    {
        processor->removeListener (&host);
        processor.reset();
    }

    void settle() { ASSERT_TRUE (midi.waitUntilQuiet()); }

    std::vector<LoopbackMidi::Bytes> sent()
    {
        settle();
        return midi.getTransmitted (synth.toSynth);
    }

    void forgetSent()
    {
        settle();
        midi.clearWire (synth.toSynth);
        synth.clearLog();
    }

    juce::Array<CommandCode> takeCommands()
    {
        juce::Array<CommandCode> codes;
        processor->model.takeCommands (codes);
        return codes;
    }

    // Delivers the processor's pending change message (the queue drain).
    void runMessageLoop (int ms = 50)
    {
        WindowTest::pump (ms);
    }

    // Runs the message loop until `condition` holds; false when it never did
    // (in a bound reached only when something is wrong).
    bool runMessageLoopUntil (const std::function<bool()>& condition)
    {
        return WindowTest::pumpUntil (condition);
    }

    MidiCntrState& model() { return processor->model; }

    TempSettingsFolder settings;
    LoopbackMidi midi;
    ScopedLoopbackMidi useLoopback { midi };
    SimulatedProphet12 synth { midi };
    RecordingHost host;
    std::unique_ptr<VarnixAudioProcessor> processor;
};

