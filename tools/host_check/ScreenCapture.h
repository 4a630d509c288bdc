#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#elif JUCE_LINUX
 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
#endif

// The pixels of a hosted plug-in's editor as the screen shows them.
#if JUCE_WINDOWS
// The plug-in draws its editor into a child window of its own, which a
// component snapshot of the host-side editor does not hold (JUCE paints that
// component black): take the editor's pixels from the screen instead.
inline juce::Image captureFromScreen (juce::Component& editor)
{
    auto* peer = editor.getPeer();

    if (peer == nullptr)
        return {};

    auto window = (HWND) peer->getNativeHandle();
    RECT client {};
    GetClientRect (window, &client);
    POINT origin { 0, 0 };
    ClientToScreen (window, &origin);
    const int width = client.right - client.left, height = client.bottom - client.top;

    if (width <= 0 || height <= 0)
        return {};

    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof (BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    auto screen = GetDC (nullptr);
    auto memory = CreateCompatibleDC (screen);
    void* bits = nullptr;
    auto bitmap = CreateDIBSection (memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    juce::Image image;

    if (bitmap != nullptr && bits != nullptr)
    {
        auto previous = SelectObject (memory, bitmap);
        BitBlt (memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY | CAPTUREBLT);
        GdiFlush();

        image = juce::Image (juce::Image::RGB, width, height, false);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        const auto* source = static_cast<const juce::uint8*> (bits);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, source += 4)
                pixels.setPixelColour (x, y, juce::Colour (source[2], source[1], source[0]));

        SelectObject (memory, previous);
        DeleteObject (bitmap);
    }

    DeleteDC (memory);
    ReleaseDC (nullptr, screen);
    return image;
}
#endif

#if JUCE_LINUX
// The plug-in's view is an X window of its own embedded in the host-side
// editor, which a component snapshot does not hold: read the editor's area
// from the screen instead.
inline juce::Image captureFromScreen (juce::Component& editor)
{
    Display* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return {};

    const auto area = editor.getScreenBounds();
    juce::Image image;

    if (XImage* pixels = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                    (unsigned int) area.getWidth(), (unsigned int) area.getHeight(),
                                    AllPlanes, ZPixmap))
    {
        image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        const juce::Image::BitmapData out (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel (pixels, x, y);
                out.setPixelColour (x, y, juce::Colour ((juce::uint8) ((pixel & pixels->red_mask) >> 16),
                                                        (juce::uint8) ((pixel & pixels->green_mask) >> 8),
                                                        (juce::uint8) (pixel & pixels->blue_mask)));
            }
        }

        XDestroyImage (pixels);
    }

    XCloseDisplay (display);
    return image;
}
#endif

