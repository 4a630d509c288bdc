#pragma once

#include "SettingsFiles.h"
#include "TempSettingsFolder.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// The window geometry file as tests write it before a window opens and read
// it after the window closed.
namespace GeometryFileBytes
{
inline juce::File geometryFile() { return SettingsFiles::getWindowGeometryFile(); }

// A time long past, given to a file so that any write of it shows.
inline const juce::Time longAgo (2001, 0, 1, 12, 0);

inline void backdate (const juce::File& file) { ASSERT_TRUE (file.setLastModificationTime (longAgo)); }
inline bool untouchedSinceBackdated (const juce::File& file) { return file.getLastModificationTime() == longAgo; }

// The geometry file's 100 bytes: rectangles and scales high byte first, and
// bytes 28.. as another writer may have left them.
inline juce::MemoryBlock geometryBytes (juce::Rectangle<int> main, juce::Rectangle<int> page, juce::Rectangle<int> keyboard,
                                        int editorPermille, int keyboardPermille)
{
    juce::MemoryBlock block (100, true);
    int offset = 0;
    const auto put16 = [&] (int v) { block[(size_t) offset++] = (char) (v >> 8); block[(size_t) offset++] = (char) (v & 0xff); };

    for (auto r : { main, page, keyboard })
        for (auto v : { r.getX(), r.getY(), r.getWidth(), r.getHeight() })
            put16 (v);

    put16 (editorPermille);
    put16 (keyboardPermille);

    for (size_t i = 28; i < 100; ++i)
        block[i] = (char) (i * 7);

    return block;
}
}
