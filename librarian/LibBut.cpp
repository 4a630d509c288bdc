#include "LibBut.h"
#include "ArialFont.h"
#include "LibrarianArtNames.h"
#include "WidgetArt.h"

namespace
{
const juce::Colour captionColour { 0xfff7f7f7 };
constexpr int faceHeight = 24;
constexpr int faceWidth = 100;
constexpr int edgeWidth = 5;
}

LibBut::LibBut (const juce::String& captionText, int buttonId, float height)
    : caption (captionText), id (buttonId), fontHeight (height),
      body (WidgetArt::get (LibrarianArt::buttonBody)), edge (WidgetArt::get (LibrarianArt::buttonEdge))
{
    setSize (60, 40);
}

LibBut::~LibBut() = default;

void LibBut::addListener (LibButListener* listener)
{
    listeners.add (listener);
}

void LibBut::notifyClicked()
{
    listeners.callLastFirst ([this] (LibButListener& l) { l.libButClicked (this, id); });
}

void LibBut::setPosition (int x, int y)
{
    setBounds (x, y, width, height);
    repaint();
}

void LibBut::setCaption (const juce::String& newCaption)
{
    if (caption != newCaption)
    {
        caption = newCaption;
        repaint();
    }
}

void LibBut::mouseEnter (const juce::MouseEvent&)
{
    listeners.callLastFirst ([this] (LibButListener& l) { l.libButEntered (this, id); });
}

void LibBut::mouseExit (const juce::MouseEvent&)
{
    listeners.callLastFirst ([this] (LibButListener& l) { l.libButExited (this, id); });
}

void LibBut::mouseDown (const juce::MouseEvent&)
{
    // The press acts one message later, once it has returned: a menu, box or
    // file dialog run inside the press would leave the framework holding the
    // button down when the window closed under it. The button may be gone by then.
    juce::MessageManager::callAsync ([self = juce::Component::SafePointer<LibBut> (this)]
    {
        if (self != nullptr)
            self->notifyClicked();
    });
}

void LibBut::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto y0 = (getHeight() - faceHeight) / 2;

    // The images are twice the drawn size, so the face stays crisp on a 2x display.
    g.drawImage (body, 0, y0, faceWidth, faceHeight, 0, 0, body.getWidth(), body.getHeight());
    g.drawImage (edge, w - edgeWidth, y0, edgeWidth, faceHeight, 0, 0, edge.getWidth(), edge.getHeight());

    if (caption.isNotEmpty())
    {
        g.setColour (captionColour);
        g.setFont (arialFont (fontHeight, juce::Font::plain));
        g.drawText (caption, 0, 0, w, getHeight(), juce::Justification::centred, true);
    }
}
