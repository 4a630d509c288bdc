#pragma once

#include "EditorRig.h"

#include <atomic>
#include <chrono>
#include <thread>

// The synthesizer busy on a thread of its own while a test works the window:
// front-panel knob turns (NRPN) every 2 ms and, every `dumpEvery` of them, an
// edit-buffer dump of the given program.
class BusySynthesizer
{
public:
    BusySynthesizer (EditorRig& r, int bank, int slot, int dumpEvery)
        : rig (r),
          dump (SimulatedProphet12::makeEditBufferDump (0x2b, SimulatedProphet12::makeProgram (bank, slot))),
          period (dumpEvery),
          thread ([this] { run(); })
    {
    }

    ~BusySynthesizer()
    {
        stop = true;
        thread.join();
    }

private:
    void run()
    {
        const int nrpn = rig.model().parameterTable.getNrpn (188);

        for (int i = 0; ! stop; ++i)
        {
            if (i % period == 0)
                rig.midi.sendFromDevice (rig.synth.fromSynth, dump);
            else
                rig.synth.turnNrpn (nrpn, i % 128);

            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    EditorRig& rig;
    const SimulatedProphet12::Bytes dump;
    const int period;
    std::atomic<bool> stop { false };
    std::thread thread;
};
