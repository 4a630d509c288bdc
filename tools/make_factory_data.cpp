// Build-time generator of the compiled-in program data.
//
//   make_factory_data <output.cpp> [factory.syx]
//
// Writes a C++ source holding the default program dump (1178 bytes) and the
// factory banks image (405,876 bytes). With a SysEx file of the maker's 396
// factory ProgramDumps the image holds those sounds; without one it holds a
// stand-in of 396 programs derived from the default program.

#include "../engine/model/PackedMsb.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
using Program = std::array<uint8_t, PackedMsb::programBytes>;

constexpr int slotsPerBank = 99;
constexpr int factoryBanks = 4;
constexpr int bankBytes = slotsPerBank * PackedMsb::programBytes;
constexpr int programDumpBytes = 1178;

// Both layers carry the name; the program shows layer A's.
void setName (Program& p, const std::string& name)
{
    for (int layer = 0; layer < 2; ++layer)
        for (int i = 0; i < 16; ++i)
            p[(size_t) (layer * 512 + 402 + i)] = (uint8_t) (i < (int) name.size() ? name[(size_t) i] : ' ');
}

// "Basic Program": both layers alike except in the filters.
Program makeDefaultProgram()
{
    Program p {};

    for (int layer = 0; layer < 2; ++layer)
    {
        const int b = layer * 512;
        auto set = [&] (int index, int value) { p[(size_t) (b + index)] = (uint8_t) value; };

        const int levels[] = { 100, 0, 0, 0 }, shapes[] = { 1, 1, 0, 0 };
        const int delayTimes[] = { 120, 240, 80, 60 }, delaySyncs[] = { 7, 9, 5, 3 };

        for (int osc = 0; osc < 4; ++osc)
        {
            set (0 + osc, 24);            // pitch
            set (4 + osc, 50);            // fine
            set (8 + osc, levels[osc]);
            set (12 + osc, shapes[osc]);
            set (16 + osc, osc);          // left wave
            set (20 + osc, 7 + osc);
            set (24 + osc, 4 + osc);
            set (28 + osc, 64);           // shape modulation
            set (48 + osc, 70);           // glide
            set (56 + osc, 1);            // key on/off
            set (96 + osc, delayTimes[osc]);
            set (100 + osc, delaySyncs[osc]);
            set (128 + osc, 134);         // LFO frequency
            set (168 + osc, 127);         // envelope amounts
        }

        set (74, 7);  set (75, 7);        // pitch-bend ranges
        set (93, 127);                    // voice volume
        set (94, 127);                    // feedback amount
        set (144, 5);                     // LFO 1 destination
        set (189, 127);                   // amplifier sustain
        set (193, 40);                    // amplifier release

        const int sources[] = { 14, 15, 16, 19 }, amounts[] = { 150, 240, 160, 127 }, dests[] = { 59, 30, 32, 29 };

        for (int slot = 0; slot < 16; ++slot)
            set (222 + slot, slot < 4 ? amounts[slot] : 127);

        for (int slot = 0; slot < 4; ++slot)
        {
            set (206 + slot, sources[slot]);
            set (238 + slot, dests[slot]);
        }

        set (256, 120);                   // BPM
        set (260, 1);                     // unison key assignment
        set (294, 2);                     // arpeggiator mode
        set (298, 6);                     // clock divide
        set (301, 2);                     // lock note count

        for (int step = 0; step < 32; ++step)
        {
            set (306 + step, 60);
            set (338 + step, 120);
        }

        for (int i = 402; i < 422; ++i)
            set (i, ' ');

        set (424, 60);                    // split point
        set (425, 1);                     // A/B mode
        set (426, 0);                     // category
    }

    setName (p, "Basic Program");

    p[85] = 83;  p[86] = 57;  p[88] = 1;                               // layer A low-pass
    p[512 + 85] = 163;  p[512 + 86] = 0;  p[512 + 88] = 1;  p[512 + 89] = 64;  // layer B filters
    return p;
}

std::vector<uint8_t> makeProgramDump (const Program& p, uint8_t product, uint8_t bank, uint8_t slot)
{
    std::vector<uint8_t> dump { 0xf0, 0x01, product, 0x02, bank, slot };
    dump.resize (6 + PackedMsb::packedProgramBytes);
    PackedMsb::packProgram (p.data(), p.size(), dump.data() + 6);
    dump.push_back (0xf7);
    return dump;
}

bool readFactoryPrograms (const std::string& path, std::vector<Program>& programs)
{
    std::ifstream in (path, std::ios::binary);

    if (! in)
    {
        std::fprintf (stderr, "make_factory_data: cannot read %s\n", path.c_str());
        return false;
    }

    const std::vector<uint8_t> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    std::vector<bool> filled ((size_t) (factoryBanks * slotsPerBank), false);
    programs.assign ((size_t) (factoryBanks * slotsPerBank), Program {});
    int count = 0;

    for (size_t i = 0; i + programDumpBytes <= bytes.size();)
    {
        const bool isProgramDump = bytes[i] == 0xf0 && bytes[i + 1] == 0x01
                                && (bytes[i + 2] == 0x2a || bytes[i + 2] == 0x2b)
                                && bytes[i + 3] == 0x02 && bytes[i + programDumpBytes - 1] == 0xf7;

        if (! isProgramDump)
        {
            ++i;
            continue;
        }

        const int bank = bytes[i + 4], slot = bytes[i + 5];

        if (bank >= factoryBanks || slot >= slotsPerBank)
        {
            std::fprintf (stderr, "make_factory_data: dump for bank %d program %d is outside the factory banks\n", bank, slot);
            return false;
        }

        const auto index = (size_t) (bank * slotsPerBank + slot);
        PackedMsb::unpackProgram (bytes.data() + i + 6, PackedMsb::packedProgramBytes, programs[index].data());
        filled[index] = true;
        ++count;
        i += programDumpBytes;
    }

    for (size_t k = 0; k < filled.size(); ++k)
    {
        if (! filled[k])
        {
            std::fprintf (stderr, "make_factory_data: %s lacks bank %d program %d (%d dumps found)\n",
                          path.c_str(), (int) k / slotsPerBank, (int) k % slotsPerBank, count);
            return false;
        }
    }

    return true;
}

std::vector<Program> makeStandInPrograms (const Program& base)
{
    std::vector<Program> programs;

    for (int bank = 0; bank < factoryBanks; ++bank)
    {
        for (int slot = 0; slot < slotsPerBank; ++slot)
        {
            Program p = base;
            char name[24];
            std::snprintf (name, sizeof (name), "Stand-in F%d P%02d", bank + 1, slot + 1);
            setName (p, name);
            p[426] = p[512 + 426] = (uint8_t) ((bank * slotsPerBank + slot) % 26);  // category
            p[425] = (uint8_t) (slot % 3);                                          // A/B mode
            programs.push_back (p);
        }
    }

    return programs;
}

std::vector<uint8_t> makeFactoryImage (const std::vector<Program>& programs)
{
    std::vector<uint8_t> image;
    auto append = [&image] (const char* text) { image.insert (image.end(), text, text + std::strlen (text)); };

    append ("Proph12 Data>");

    for (const auto& p : programs)
        image.insert (image.end(), p.begin(), p.end());

    append ("<Proph12 Data");
    append ("Proph12pList>");
    image.insert (image.end(), 320, 0);
    append ("<Proph12pList");
    return image;
}

void writeArray (std::FILE* out, const char* name, const std::vector<uint8_t>& bytes)
{
    std::fprintf (out, "extern const unsigned char %s[%zu];\nconst unsigned char %s[%zu] = {", name, bytes.size(), name, bytes.size());

    for (size_t i = 0; i < bytes.size(); ++i)
        std::fprintf (out, "%s%u,", (i % 32 == 0) ? "\n" : "", (unsigned) bytes[i]);

    std::fprintf (out, "\n};\n\n");
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf (stderr, "usage: make_factory_data <output.cpp> [factory.syx]\n");
        return 2;
    }

    const Program defaultProgram = makeDefaultProgram();
    std::vector<Program> programs;
    const bool standIn = argc < 3 || std::strlen (argv[2]) == 0;

    if (standIn)
        programs = makeStandInPrograms (defaultProgram);
    else if (! readFactoryPrograms (argv[2], programs))
        return 1;

    const auto image = makeFactoryImage (programs);

    if (image.size() != 405876)
    {
        std::fprintf (stderr, "make_factory_data: image has %zu bytes\n", image.size());
        return 1;
    }

    const std::string outPath = argv[1];
    const std::string tmpPath = outPath + ".tmp";
    std::FILE* out = std::fopen (tmpPath.c_str(), "w");

    if (out == nullptr)
        return 1;

    std::fprintf (out, "// Generated by make_factory_data at build time; do not edit.\n\n");
    std::fprintf (out, "namespace FactoryData\n{\n");
    writeArray (out, "defaultProgramDump", makeProgramDump (defaultProgram, 0x29, 0, 0));
    writeArray (out, "factoryImage", image);
    std::fprintf (out, "extern const bool factoryImageIsStandIn;\nconst bool factoryImageIsStandIn = %s;\n}\n",
                  standIn ? "true" : "false");

    if (std::fclose (out) != 0 || std::rename (tmpPath.c_str(), outPath.c_str()) != 0)
        return 1;

    return 0;
}
