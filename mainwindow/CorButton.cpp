#include "CorButton.h"

#include "ArialFont.h"
#include "MainArtNames.h"
#include "WidgetArt.h"

CorButton::CorButton() : face (WidgetArt::get (MainArt::cornerHandle))
{
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setSize (handleWidth, handleHeight);
}

CorButton::~CorButton() = default;

void CorButton::setPageSize (int width, int height)
{
    pageWidth = width;
    pageHeight = height;
}

void CorButton::setScalePercent (int percent)
{
    if (percent != scalePercent)
    {
        scalePercent = percent;
        repaint();
    }
}

//==============================================================================
void CorButton::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (e.x < textAreaWidth ? juce::MouseCursor::NormalCursor
                                        : juce::MouseCursor::UpDownResizeCursor);
}

void CorButton::mouseDown (const juce::MouseEvent& e)
{
    if (e.x < textAreaWidth)
    {
        dragState = pressedOnText;
        return;
    }

    dragState = dragPossible;
    pressX = e.x;
    pressY = e.y;
    dragDistanceX = dragDistanceY = 0;
    report (dragStarted);
}

// The handle moves with the page's bottom edge, so its own coordinates
// already hold the growth so far: each event asks for the height the
// pointer points at now.
void CorButton::mouseDrag (const juce::MouseEvent& e)
{
    if (dragState != dragPossible)
        return;

    dragDistanceX = e.x - pressX;
    dragDistanceY = e.y - pressY;
    report (dragging);
}

void CorButton::mouseUp (const juce::MouseEvent&)
{
    if (dragState != dragPossible)
        return;

    report (released);
}

void CorButton::report (int code)
{
    lastNewWidth = newWidth;
    lastNewHeight = newPageHeight;
    newWidth = pageWidth - dragDistanceX;
    newPageHeight = pageHeight + dragDistanceY;
    changeCode = code;

    // At once, not coalesced: a press, a move and a release that arrive in
    // one go of the event loop each reach the main component with their own
    // code (a coalesced message would deliver only the last).
    sendSynchronousChangeMessage();
}

//==============================================================================
void CorButton::paint (juce::Graphics& g)
{
    g.drawImage (face, 0, 0, MainArt::cornerHandleSize.width, handleHeight, 0, 0, face.getWidth(), face.getHeight());
    g.setColour (juce::Colours::black);
    g.setFont (arialFont (12.0f));
    g.drawText (juce::String (scalePercent) + "%", 0, 0, textAreaWidth - 1, handleHeight, juce::Justification::centred, true);
}
