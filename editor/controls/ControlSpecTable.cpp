/*
 * Holds the whole editor page's parameter-control layout as one compile-time table and offers two
 * lookups over it. Each row pairs a section type and a control number within that section with the
 * control's ControlSpec (data index, label, position, size, value range, style, display kind) and
 * a final knob-plate number. A constexpr check, run through static_assert, proves at build time
 * that the rows are grouped by ascending section type and numbered 0, 1, 2 ... inside each group.
 * That ordering is what lets rowsOf describe one section's controls as a pointer plus a count,
 * with control c at first[c], while allRows hands out the entire table. The table is read-only and
 * there is no other shared state, so the lookups need no call order.
 */
#include "ControlSpecTable.h"

#include "ParameterTable.h"

namespace ControlSpecTable
{
namespace
{
namespace K = DisplayKind;
using S = QmsContStyle;

// Every destination list box offers the whole destination list, 0..104 up to
// "Mod 16 Amount", as the synthesizer accepts it.
//
// section, control, { data, label, x, y, width, height, minimum, maximum, style, display kind }, knob plate
constexpr ControlSpecRow rows[] {
    // 0 SLIDERS (layer A only: the latches are ParameterIndex 1028, 1029)
    {  0,  0, { 1028, "Latch",           14,  38,  40, 32,  0,   1, S::centredSwitch,   K::plainNumber      }, 0 },
    {  0,  1, { 1029, "Latch",           70,  38,  40, 32,  0,   1, S::centredSwitch,   K::plainNumber      }, 0 },

    // 1 OSCILLATORS (the right waves live in bytes 24..27, where the synthesizer keeps them)
    {  1,  0, {    0, "Pitch",            0,  36,  65, 72,  0, 120, S::knob,            K::oscillatorPitch  }, 3 },
    {  1,  1, {    1, "Pitch",            0, 108,  65, 72,  0, 120, S::knob,            K::oscillatorPitch  }, 3 },
    {  1,  2, {    2, "Pitch",            0, 180,  65, 72,  0, 120, S::knob,            K::oscillatorPitch  }, 3 },
    {  1,  3, {    3, "Pitch",            0, 252,  65, 72,  0, 120, S::knob,            K::oscillatorPitch  }, 3 },
    {  1,  4, {    4, "Fine",            68,  36,  65, 72,  0, 100, S::knob,            K::minus50          }, 3 },
    {  1,  5, {    5, "Fine",            68, 108,  65, 72,  0, 100, S::knob,            K::minus50          }, 3 },
    {  1,  6, {    6, "Fine",            68, 180,  65, 72,  0, 100, S::knob,            K::minus50          }, 3 },
    {  1,  7, {    7, "Fine",            68, 252,  65, 72,  0, 100, S::knob,            K::minus50          }, 3 },
    {  1,  8, {    8, "Level",          138,  36,  61, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  1,  9, {    9, "Level",          138, 108,  61, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  1, 10, {   10, "Level",          138, 180,  61, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  1, 11, {   11, "Level",          138, 252,  61, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  1, 12, {   12, "Shape",          200,  72,  70, 36,  0,  19, S::listBox,         K::oscillatorShape  }, 0 },
    {  1, 13, {   13, "Shape",          200, 144,  70, 36,  0,  19, S::listBox,         K::oscillatorShape  }, 0 },
    {  1, 14, {   14, "Shape",          200, 216,  70, 36,  0,  19, S::listBox,         K::oscillatorShape  }, 0 },
    {  1, 15, {   15, "Shape",          200, 288,  70, 36,  0,  19, S::listBox,         K::oscillatorShape  }, 0 },
    {  1, 16, {   28, "Shape Mod",      274,  36,  65, 72,  0, 127, S::knob,            K::minus64          }, 0 },
    {  1, 17, {   29, "Shape Mod",      274, 108,  65, 72,  0, 127, S::knob,            K::minus64          }, 0 },
    {  1, 18, {   30, "Shape Mod",      274, 180,  65, 72,  0, 127, S::knob,            K::minus64          }, 0 },
    {  1, 19, {   31, "Shape Mod",      274, 252,  65, 72,  0, 127, S::knob,            K::minus64          }, 0 },
    {  1, 20, {   16, "Wave L",         344,  72,  64, 36,  0,  11, S::listBox,         K::oscillatorWave   }, 0 },
    {  1, 21, {   17, "Wave L",         344, 144,  64, 36,  0,  11, S::listBox,         K::oscillatorWave   }, 0 },
    {  1, 22, {   18, "Wave L",         344, 216,  64, 36,  0,  11, S::listBox,         K::oscillatorWave   }, 0 },
    {  1, 23, {   19, "Wave L",         344, 288,  64, 36,  0,  11, S::listBox,         K::oscillatorWave   }, 0 },
    {  1, 24, {   24, "Wave R",         412,  72,  64, 36,  0,  11, S::listBox,         K::oscillatorWave   }, 0 },
    {  1, 25, {   25, "Wave R",         412, 144,  64, 36,  0,  11, S::listBox,         K::oscillatorWave   }, 0 },
    {  1, 26, {   26, "Wave R",         412, 216,  64, 36,  0,  11, S::listBox,         K::oscillatorWave   }, 0 },
    {  1, 27, {   27, "Wave R",         412, 288,  64, 36,  0,  11, S::listBox,         K::oscillatorWave   }, 0 },
    {  1, 28, {   32, "FM Amt",         480,  36,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 0 },
    {  1, 29, {   33, "FM Amt",         480, 108,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 0 },
    {  1, 30, {   34, "FM Amt",         480, 180,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 0 },
    {  1, 31, {   35, "FM Amt",         480, 252,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 0 },
    {  1, 32, {   36, "AM Amt",         548,  36,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 0 },
    {  1, 33, {   37, "AM Amt",         548, 108,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 0 },
    {  1, 34, {   38, "AM Amt",         548, 180,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 0 },
    {  1, 35, {   39, "AM Amt",         548, 252,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 0 },
    {  1, 36, {   44, "Slop",           616,  36,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  1, 37, {   45, "Slop",           616, 108,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  1, 38, {   46, "Slop",           616, 180,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  1, 39, {   47, "Slop",           616, 252,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  1, 40, {   48, "Glide",          684,  36,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  1, 41, {   49, "Glide",          684, 108,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  1, 42, {   50, "Glide",          684, 180,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  1, 43, {   51, "Glide",          684, 252,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  1, 44, {   52, "Sync",           752,  40,  95, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  1, 45, {   53, "Sync",           752, 112,  95, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  1, 46, {   54, "Sync",           752, 184,  95, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  1, 47, {   55, "Sync",           752, 256,  95, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  1, 48, {   56, "Key On/Off",     752,  64,  95, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  1, 49, {   57, "Key On/Off",     752, 136,  95, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  1, 50, {   58, "Key On/Off",     752, 208,  95, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  1, 51, {   59, "Key On/Off",     752, 280,  95, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  1, 52, {   60, "Note Reset",     752,  88,  95, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  1, 53, {   61, "Note Reset",     752, 160,  95, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  1, 54, {   62, "Note Reset",     752, 232,  95, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  1, 55, {   63, "Note Reset",     752, 304,  95, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  1, 56, {   40, "Osc 1 Sub",      868,  36,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  1, 57, {   72, "Glide Mode",     852, 144,  90, 36,  0,   3, S::listBox,         K::glideMode        }, 0 },
    {  1, 58, {   73, "Glide On/Off",   848, 112, 100, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  1, 59, {   74, "P. B. Range Up", 852, 216,  90, 36,  0,  12, S::listBox,         K::pitchBendRange   }, 0 },
    {  1, 60, {   75, "P. B. Range Dn", 852, 264,  90, 36,  0,  24, S::listBox,         K::pitchBendRange   }, 0 },

    // 2 CHARACTER
    {  2,  0, {   76, "Air",            125, 108,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  2,  1, {   77, "Girth",           57, 108,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  2,  2, {   78, "Hack",           159, 180,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  2,  3, {   79, "Decimate",        23, 180,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  2,  4, {   80, "Drive",           91, 180,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },

    // 3 LOW PASS FILTER (controls 7..10 are what its envelope graph edits)
    {  3,  0, {   85, "Frequency",      140,  34,  65, 72,  0, 164, S::knob,            K::plainNumber      }, 0 },
    {  3,  1, {   86, "Resonance",      208,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  3,  2, {   87, "Key Amount",     276,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  3,  3, {   88, "4 Pole",          72,  50,  65, 32,  0,   1, S::centredSwitch,   K::onOff            }, 0 },
    {  3,  4, {  168, "Env. Amount",     72, 106,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    {  3,  5, {  172, "Velocity Amt",   344,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 1 },
    {  3,  6, {  176, "Delay",            0, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  3,  7, {  180, "Attack",         140, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  3,  8, {  184, "Decay",          208, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  3,  9, {  188, "Sustain",        276, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  3, 10, {  192, "Release",        344, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  3, 11, {  198, "Repeat",         570, 146, 100, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },

    // 4 HIGH PASS FILTER
    {  4,  0, {   89, "Frequency",       14,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  4,  1, {   90, "Resonance",       82,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  4,  2, {   91, "Key Amount",      48, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },

    // 5 VOLTAGE CONTROLLED AMPLIFIER (controls 3..6 are what its envelope graph edits)
    {  5,  0, {  169, "Env. Amount",    176,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 1 },
    {  5,  1, {  173, "Velocity Amt",   244,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 1 },
    {  5,  2, {  177, "Delay",           42, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  5,  3, {  181, "Attack",         140, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  5,  4, {  185, "Decay",          208, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  5,  5, {  189, "Sustain",        276, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  5,  6, {  193, "Release",        344, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  5,  7, {  199, "Repeat",         570, 146, 100, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  5,  8, {   92, "Pan Spread",     312,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  5,  9, {   93, "Voice Volume",    42,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },

    // 6 FEEDBACK
    {  6,  0, {   94, "Amount",          28,  34,  65, 72,  0, 254, S::knob,            K::minus127         }, 0 },
    {  6,  1, {   95, "Tune",            28, 106,  65, 72,  0,  48, S::knob,            K::plainNumber      }, 0 },

    // 7 DELAY
    {  7,  0, {   96, "Time",             8,  34,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 3 },
    {  7,  1, {  100, "Time Sync",       68, 180,  80, 36,  0,  11, S::listBox,         K::delayTimeSync    }, 0 },
    {  7,  2, {  104, "Amount",          76,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7,  3, {  108, "Feedback",        42, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7,  4, {  112, "Sync",            20, 180,  30, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  7,  5, {  116, "LP Freq",          8, 220,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7,  6, {  120, "HP Freq",         76, 220,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7,  7, {  124, "Filter Mode",     42, 294,  65, 36,  0,   1, S::listBox,         K::delayFilter      }, 0 },
    {  7,  8, {  164, "Pan",            112, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7,  9, {   97, "Time",           213,  34,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 3 },
    {  7, 10, {  101, "Time Sync",      273, 180,  80, 36,  0,  11, S::listBox,         K::delayTimeSync    }, 0 },
    {  7, 11, {  105, "Amount",         281,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 12, {  109, "Feedback",       247, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 13, {  113, "Sync",           225, 180,  30, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  7, 14, {  117, "LP Freq",        213, 220,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 15, {  121, "HP Freq",        281, 220,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 16, {  125, "Filter Mode",    247, 294,  65, 36,  0,   1, S::listBox,         K::delayFilter      }, 0 },
    {  7, 17, {  165, "Pan",            317, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 18, {   98, "Time",           418,  34,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 3 },
    {  7, 19, {  102, "Time Sync",      478, 180,  80, 36,  0,  11, S::listBox,         K::delayTimeSync    }, 0 },
    {  7, 20, {  106, "Amount",         486,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 21, {  110, "Feedback",       452, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 22, {  114, "Sync",           430, 180,  30, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  7, 23, {  118, "LP Freq",        418, 220,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 24, {  122, "HP Freq",        486, 220,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 25, {  126, "Filter Mode",    452, 294,  65, 36,  0,   1, S::listBox,         K::delayFilter      }, 0 },
    {  7, 26, {  166, "Pan",            522, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 27, {   99, "Time",           623,  34,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 3 },
    {  7, 28, {  103, "Time Sync",      683, 180,  80, 36,  0,  11, S::listBox,         K::delayTimeSync    }, 0 },
    {  7, 29, {  107, "Amount",         691,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 30, {  111, "Feedback",       657, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 31, {  115, "Sync",           635, 180,  30, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  7, 32, {  119, "LP Freq",        623, 220,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 33, {  123, "HP Freq",        691, 220,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  7, 34, {  127, "Filter Mode",    657, 294,  65, 36,  0,   1, S::listBox,         K::delayFilter      }, 0 },
    {  7, 35, {  167, "Pan",            727, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },

    // 8 LOW FREQUENCY OSCILLATORS
    {  8,  0, {  128, "Frequency",       14,  78,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 0 },
    {  8,  1, {  129, "Frequency",      190,  78,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 0 },
    {  8,  2, {  130, "Frequency",      366,  78,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 0 },
    {  8,  3, {  131, "Frequency",      542,  78,  65, 72,  0, 255, S::knob,            K::plainNumber      }, 0 },
    {  8,  4, {  132, "Frequency Sync",  22, 224, 118, 34,  0,  15, S::listBox,         K::lfoFrequencySync }, 0 },
    {  8,  5, {  133, "Frequency Sync", 198, 224, 118, 34,  0,  15, S::listBox,         K::lfoFrequencySync }, 0 },
    {  8,  6, {  134, "Frequency Sync", 374, 224, 118, 34,  0,  15, S::listBox,         K::lfoFrequencySync }, 0 },
    {  8,  7, {  135, "Frequency Sync", 550, 224, 118, 34,  0,  15, S::listBox,         K::lfoFrequencySync }, 0 },
    {  8,  8, {  136, "Shape",           22, 260, 118, 34,  0,   7, S::listBox,         K::lfoShape         }, 0 },
    {  8,  9, {  137, "Shape",          198, 260, 118, 34,  0,   7, S::listBox,         K::lfoShape         }, 0 },
    {  8, 10, {  138, "Shape",          374, 260, 118, 34,  0,   7, S::listBox,         K::lfoShape         }, 0 },
    {  8, 11, {  139, "Shape",          550, 260, 118, 34,  0,   7, S::listBox,         K::lfoShape         }, 0 },
    {  8, 12, {  140, "Amount",          82,  78,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  8, 13, {  141, "Amount",         258,  78,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  8, 14, {  142, "Amount",         434,  78,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  8, 15, {  143, "Amount",         610,  78,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  8, 16, {  144, "Destination",     22, 296, 118, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    {  8, 17, {  145, "Destination",    198, 296, 118, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    {  8, 18, {  146, "Destination",    374, 296, 118, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    {  8, 19, {  147, "Destination",    550, 296, 118, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    {  8, 20, {  148, "Sync",            38,  34, 120, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  8, 21, {  149, "Sync",           214,  34, 120, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  8, 22, {  150, "Sync",           390,  34, 120, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  8, 23, {  151, "Sync",           566,  34, 120, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  8, 24, {  152, "Note Reset",      38,  56, 120, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  8, 25, {  153, "Note Reset",     214,  56, 120, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  8, 26, {  154, "Note Reset",     390,  56, 120, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  8, 27, {  155, "Note Reset",     566,  56, 120, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    {  8, 28, {  156, "Slew",            14, 150,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  8, 29, {  157, "Slew",           190, 150,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  8, 30, {  158, "Slew",           366, 150,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  8, 31, {  159, "Slew",           542, 150,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  8, 32, {  160, "Phase",           82, 150,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  8, 33, {  161, "Phase",          258, 150,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  8, 34, {  162, "Phase",          434, 150,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  8, 35, {  163, "Phase",          610, 150,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },

    // 9 ENVELOPE 3
    {  9,  0, {  170, "Env. Amount",    276,  34,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    {  9,  1, {  174, "Velocity Amt",   344,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 1 },
    {  9,  2, {  178, "Delay",           52, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  9,  3, {  182, "Attack",         140, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  9,  4, {  186, "Decay",          208, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  9,  5, {  190, "Sustain",        276, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  9,  6, {  194, "Release",        344, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    {  9,  7, {  196, "Destination",    140,  48, 120, 36,  0, 104, S::listBox,         K::modDestination   }, 0 },
    {  9,  8, {  200, "Repeat",         570, 146, 100, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },

    // 10 ENVELOPE 4
    { 10,  0, {  171, "Env. Amount",    276,  34,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 10,  1, {  175, "Velocity Amt",   344,  34,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 1 },
    { 10,  2, {  179, "Delay",           52, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    { 10,  3, {  183, "Attack",         140, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    { 10,  4, {  187, "Decay",          208, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    { 10,  5, {  191, "Sustain",        276, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    { 10,  6, {  195, "Release",        344, 106,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    { 10,  7, {  197, "Destination",    140,  48, 120, 36,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 10,  8, {  201, "Repeat",         570, 146, 100, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },

    // 11 MODULATION
    { 11,  0, {  206, "Source",           4,  40, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11,  1, {  207, "Source",         123,  40, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11,  2, {  208, "Source",         242,  40, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11,  3, {  209, "Source",         361,  40, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11,  4, {  210, "Source",         480,  40, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11,  5, {  211, "Source",         599,  40, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11,  6, {  212, "Source",         718,  40, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11,  7, {  213, "Source",         837,  40, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11,  8, {  214, "Source",           4, 188, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11,  9, {  215, "Source",         123, 188, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11, 10, {  216, "Source",         242, 188, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11, 11, {  217, "Source",         361, 188, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11, 12, {  218, "Source",         480, 188, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11, 13, {  219, "Source",         599, 188, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11, 14, {  220, "Source",         718, 188, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11, 15, {  221, "Source",         837, 188, 108, 34,  0,  27, S::listBox,         K::modSource        }, 0 },
    { 11, 16, {  222, "Amount",          28, 116,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 17, {  223, "Amount",         147, 116,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 18, {  224, "Amount",         266, 116,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 19, {  225, "Amount",         385, 116,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 20, {  226, "Amount",         504, 116,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 21, {  227, "Amount",         623, 116,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 22, {  228, "Amount",         742, 116,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 23, {  229, "Amount",         861, 116,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 24, {  230, "Amount",          28, 264,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 25, {  231, "Amount",         147, 264,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 26, {  232, "Amount",         266, 264,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 27, {  233, "Amount",         385, 264,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 28, {  234, "Amount",         504, 264,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 29, {  235, "Amount",         623, 264,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 30, {  236, "Amount",         742, 264,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 31, {  237, "Amount",         861, 264,  65, 72,  0, 254, S::knob,            K::minus127         }, 1 },
    { 11, 32, {  238, "Destination",      4,  80, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 33, {  239, "Destination",    123,  80, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 34, {  240, "Destination",    242,  80, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 35, {  241, "Destination",    361,  80, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 36, {  242, "Destination",    480,  80, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 37, {  243, "Destination",    599,  80, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 38, {  244, "Destination",    718,  80, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 39, {  245, "Destination",    837,  80, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 40, {  246, "Destination",      4, 228, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 41, {  247, "Destination",    123, 228, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 42, {  248, "Destination",    242, 228, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 43, {  249, "Destination",    361, 228, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 44, {  250, "Destination",    480, 228, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 45, {  251, "Destination",    599, 228, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 46, {  252, "Destination",    718, 228, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },
    { 11, 47, {  253, "Destination",    837, 228, 108, 34,  0, 104, S::listBox,         K::modDestination   }, 0 },

    // 12 DISTORTION
    { 12,  0, {  254, "Amount",          48,  72,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },

    // 13 UNISON (Key Assign shows note priorities, kind 180)
    { 13,  0, {  257, "On/Off",          18,  46,  80, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    { 13,  1, {  258, "Detune",          28,  78,  65, 72,  0, 127, S::knob,            K::plainNumber      }, 0 },
    { 13,  2, {  259, "Mode",            18, 164,  80, 36,  0,   1, S::listBox,         K::unisonMode       }, 0 },
    { 13,  3, {  260, "Key Assign",      18, 204,  80, 36,  0,   5, S::listBox,         K::notePriority     }, 0 },

    // 14 ARPEGGIATOR
    { 14,  0, {  256, "BPM",             26,  36,  70, 72, 30, 250, S::knob,            K::bpm              }, 3 },
    { 14,  1, {  294, "Mode",            16, 196,  90, 36,  0,   4, S::listBox,         K::arpMode          }, 0 },
    { 14,  2, {  295, "Range",           16, 236,  90, 36,  0,   2, S::listBox,         K::arpRange         }, 0 },
    { 14,  3, {  296, "On/Off",          16, 108,  90, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    { 14,  4, {  297, "Auto Latch",      16, 132,  90, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },
    { 14,  5, {  298, "Clock Devide",    16, 156,  90, 36,  0,  10, S::listBox,         K::arpClockDivide   }, 0 },
    { 14,  6, {  299, "Repeats",         16, 276,  90, 36,  0,   3, S::listBox,         K::arpRepeats       }, 0 },
    { 14,  7, {  300, "Lock Notes",      16, 312, 100, 20,  0,   1, S::onOffSwitch,     K::onOff            }, 0 },

    // 15 AB MODE (the split point stops at C10, the highest split the synthesizer has)
    { 15,  0, {  424, "",               270,  16,  36, 20,  0, 120, S::listBox,         K::noteName         }, 0 },
    { 15,  1, {  425, "A B Mode",         0,  40,  90, 34,  0,   2, S::abModeSelector,  K::abMode           }, 0 },
};

// The row count is taken from the array itself at compile time, so adding or removing a row needs
// no other edit here. It is cast to int because every loop and comparison below uses int indices,
// and because allRows returns it as a count.
constexpr int numRows = (int) (sizeof (rows) / sizeof (rows[0]));

// Types ascend and each type numbers its controls 0, 1, 2 ... without a gap,
// so a type's rows are one run and a row's place in it is its control number.
constexpr bool rowsAreInOrder()
{
    // Each row is compared only with the row just before it. That is enough: if every neighbouring
    // pair either continues a type with the next control number, or opens a higher type at control
    // 0, then the whole table is grouped and gap-free by induction.
    for (int i = 0; i < numRows; ++i)
    {
        // A reference to the constexpr row keeps the checks below readable and copies nothing. It
        // is usable inside a constexpr function because the table is itself constexpr.
        const auto& row = rows[i];

        // A row whose section type lies outside 0..numSectionTypes-1 fails the check. The
        // static_assert then stops the build, instead of letting rowsOf be asked for a type that
        // the rest of the editor cannot hold.
        if (row.sectionType < 0 || row.sectionType >= numSectionTypes)
            return false;

        // The row continues a type when it has the same section type as its predecessor. Example:
        // row {1, 1} after {1, 0} continues type 1, so its control number must be exactly 1. The
        // first row never continues anything.
        const bool continuesType = i > 0 && row.sectionType == rows[i - 1].sectionType;
        // The row opens a type when it is the first row, or when its type is strictly greater than
        // the previous row's type. Types may be skipped (a jump from 1 to 3 would still open type
        // 3), but a type may not come back after a higher one. For example, a row of type 1 placed
        // after a row of type 2 neither continues nor opens a type, so the check fails.
        const bool opensType = i == 0 || row.sectionType > rows[i - 1].sectionType;

        // A continuing row must number its control one past its predecessor's, so duplicates and
        // gaps both fail: {7, 5} after {7, 3} fails, and so does {7, 3} after {7, 3}. Any other
        // row must open a type and start at control 0. Traced at a boundary: {0, 1} followed by
        // {1, 0} has type 1 > 0, so it opens type 1 with control 0 and passes. {1, 1} placed there
        // instead would fail.
        if (continuesType ? row.control != rows[i - 1].control + 1 : ! (opensType && row.control == 0))
            return false;
    }

    // Reaching here means every row passed both the range test and the neighbour test. So for
    // every section type present, its rows form one contiguous run whose position in the run
    // equals its control number.
    return true;
}

// Evaluated by the compiler, so reordering rows, leaving a gap in control numbers, or mistyping a
// section number breaks the build at this line. Without it, rowsOf would still compile but could
// return a run that starts at the wrong row or misses some of a section's controls.
static_assert (rowsAreInOrder(), "control rows must be grouped by section type and numbered from 0");
}

// Finds one section type's controls as a contiguous slice of the table: a pointer to its first row
// and how many rows follow. The static_assert above guarantees the matches are adjacent and
// ordered by control number, so a caller can read control c as first[c] for c below count. A type
// with no rows, including one out of range such as -1, yields a null pointer and a count of zero.
Rows rowsOf (int sectionType) noexcept
{
    // The run starts empty. The loop treats a null first as meaning that no matching row has been
    // seen yet, and counts matches up from zero.
    Rows run;

    // Every row of the table is visited, including those after the requested section's run. The
    // result therefore depends only on which rows match, not on where the scan stops.
    for (int i = 0; i < numRows; ++i)
    {
        // Rows of other section types are skipped, and they do not affect either first or count.
        if (rows[i].sectionType != sectionType)
            continue;

        // Only the first matching row sets the pointer; later matches leave it alone. Because the
        // table ascends, this is the row whose control number is 0.
        if (run.first == nullptr)
            run.first = rows + i;

        // Each match adds one. Since a type's rows are one unbroken run numbered from 0, the final
        // count is also one more than the highest control number of that type.
        ++run.count;
    }

    // Worked examples: rowsOf (0) returns the two latch rows, starting at the one with data index
    // 1028, with count 2. rowsOf (1) points at oscillator control 0 (data index 0, "Pitch") with
    // count 61, because its controls run 0..60. rowsOf (13) gives the four unison rows, and rowsOf
    // (15) the two AB-mode rows.
    return run;
}

// Gives the whole table as one run, in table order. It is therefore grouped by ascending section
// type, with each group ordered by control number, which suits callers that walk every control
// once regardless of section.
Rows allRows() noexcept
{
    // The braces fill Rows in declaration order, pointer first and count second, matching the
    // fields rowsOf sets. The pointer is the table's first row and the count is numRows, so
    // first[i] is valid for every i below count.
    return { rows, numRows };
}
}
