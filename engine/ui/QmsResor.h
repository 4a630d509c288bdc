#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The widget artwork that many parts of the editor share: the knob film strip
// with its three background plates, the up and down images of the white and
// black keys, and one wide strip. The images are PNG data compiled into the
// plug-in, decoded through juce::ImageCache so each is decoded once and
// shared by every holder.
//
// A member of the model, so constructing it must stay cheap and must not need
// a display: it decodes nothing. The key images and the wide strip are decoded
// on first use, the knob images by loadKnobImages() (the main window calls it
// when it builds its main component). Everything else runs on the message
// thread only.
class QmsResor : public juce::Component
{
public:
    // The nine images, in the order they are held.
    enum ImageRole
    {
        wideStrip,
        knobFilmStrip,
        knobPlate0,
        knobPlate1,
        knobPlate2,
        whiteKeyUp,
        whiteKeyDown,
        blackKeyUp,
        blackKeyDown,
        numImageRoles
    };

    static constexpr int numKnobFrames = 61;
    static constexpr int knobFrameSize = 56;
    static constexpr int numKnobKinds = 3;

    // Pixel size of each role's image.
    static constexpr int imageWidth (ImageRole role) noexcept
    {
        constexpr int widths[numImageRoles] { 1440, 3655, 80, 80, 80, 25, 25, 16, 16 };
        return widths[role];
    }

    static constexpr int imageHeight (ImageRole role) noexcept
    {
        constexpr int heights[numImageRoles] { 78, 55, 80, 80, 80, 152, 152, 100, 100 };
        return heights[role];
    }

    // Frames are 60 px apart, but five of the steps are one pixel short so
    // that 61 frames fit into 3655 px: frame n starts 60 n - k, k counting
    // the frames 7, 19, 31, 43 and 55 not above n.
    static constexpr int knobFrameX (int frame) noexcept
    {
        constexpr int shortSteps[] { 7, 19, 31, 43, 55 };
        int x = 60 * frame;

        for (auto step : shortSteps)
            if (step <= frame)
                --x;

        return x;
    }

    // The source rectangle of a frame; its last row lies below the 55-pixel
    // strip and is never drawn.
    static juce::Rectangle<int> knobFrameSource (int frame) noexcept
    {
        return { knobFrameX (frame), 0, knobFrameSize, knobFrameSize };
    }

    // The part of plate kind 0..2 that a knob draws.
    static juce::Rectangle<int> knobPlateSource (int kind) noexcept
    {
        return kind == 2 ? juce::Rectangle<int> { 6, 14, 70, 60 }
                         : juce::Rectangle<int> { 16, 14, 50, kind == 1 ? 48 : 50 };
    }

    QmsResor();
    ~QmsResor() override;

    // Loads the film strip and the three plates, each replacing the reference
    // held (a decoded image comes back from the cache without decoding).
    void loadKnobImages();
    bool knobImagesLoaded() const noexcept { return images[knobFilmStrip].isValid(); }

    // One knob of a control `width` unscaled pixels wide: plate of `kind`
    // (0..2; any other value draws none), drop shadow, then `frame` (0..60)
    // of the film strip. Allocates nothing of its own.
    void drawKnob (juce::Graphics& g, int width, int frame, int kind, float scale) const;

    // The keys, at 0, 0, scaled from their whole image.
    void drawWhiteKey (juce::Graphics& g, float scale, bool down);
    void drawBlackKey (juce::Graphics& g, float scale, bool down);

    // The image of a role; the key images and the wide strip are decoded on
    // first use, the knob images stay null until loadKnobImages().
    const juce::Image& getImage (ImageRole role);

    // The image as held now, without loading anything.
    const juce::Image& heldImage (ImageRole role) const noexcept { return images[(size_t) role]; }

    // The compiled-in PNG data of a role.
    static const void* pngData (ImageRole role) noexcept;
    static size_t pngSize (ImageRole role) noexcept;

private:
    void load (ImageRole role);
    void drawKey (juce::Graphics& g, ImageRole role, float scale);

    std::array<juce::Image, numImageRoles> images;

    // Ready-cut parts of the knob images, so drawing takes no sub-image.
    std::array<juce::Image, numKnobFrames> knobFrames;
    std::array<juce::Image, numKnobKinds> knobPlates;
    juce::Path unitCircle;   // the shadow, scaled per knob

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QmsResor)
};
