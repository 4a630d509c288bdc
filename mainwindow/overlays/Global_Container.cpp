/*
 * Builds the global settings page. The constructor makes every control and sets up those that have
 * a table row. The panel, labels and close mark are drawn once per resize into an image that paint
 * copies. A click on the close mark, or Return or Escape, goes through closeMarkPressed to the
 * listeners, and showModelValues passes a block update on to each set-up control.
 */
#include "Global_Container.h"

#include "ArialFont.h"
#include "GlobalParameters.h"
#include "MidiPageArt.h"
#include "WidgetArt.h"

namespace
{
const juce::Colour panelFill { 0xdd000000 }, panelEdge { 0xdd457089 };
constexpr float cornerSize = 10.0f, edgeWidth = 3.0f;
constexpr int labelWidth = 200, labelHeight = 18;
}

Global_Container::Global_Container (MidiCntrState& m) : model (m)
{
    // The background image fills every pixel, corners included, so nothing behind it needs
    // painting.
    setOpaque (true);

    for (int i = 0; i < numControls; ++i)
    {
        auto* control = controls.add (std::make_unique<GlbCont> (model));
        // Added hidden; only the 26 with a table row are set up and shown, and the rest stay
        // unconfigured and invisible.
        addChildComponent (*control);

        if (i < GlobalParameters::numSettings)
        {
            control->setup (i);
            control->setVisible (true);
        }
    }

    closeMark = WidgetArt::get (MidiPageArt::closeMark.name);
    // A starting size only; the owner sets the final bounds.
    setSize (600, 400);
}

Global_Container::~Global_Container() = default;

//==============================================================================
void Global_Container::addListener (Global_Listener* listener)
{
    listeners.add (listener);
}

void Global_Container::removeListener (Global_Listener* listener)
{
    listeners.remove (listener);
}

int Global_Container::getNumListeners() const
{
    return listeners.size();
}

void Global_Container::notifyListeners (int code, int value)
{
    // code and value are captured by copy for each listener call.
    listeners.callLastFirst ([=] (Global_Listener& l) { l.globalContainerEvent (code, value); });
}

void Global_Container::showModelValues()
{
    // Covers only the set-up controls; the spare ones past 26 are skipped.
    for (int i = 0; i < GlobalParameters::numSettings; ++i)
        controls.getUnchecked (i)->showModelValue();
}

//==============================================================================
bool Global_Container::isInCloseMark (juce::Point<int> p) const noexcept
{
    // Matches the close mark drawn 25 from the right edge, 10 down and 15 square.
    return p.x > getWidth() - 27 && p.x < getWidth() - 10 && p.y >= 9 && p.y <= 24;
}

void Global_Container::mouseDown (const juce::MouseEvent& e)
{
    // Clicks on the controls go to the controls, not here, and a click elsewhere on the panel does
    // nothing.
    if (isInCloseMark (e.getPosition()))
        closeMarkPressed();
}

bool Global_Container::closeMarkPressed()
{
    notifyListeners (Global_Listener::closeMarkClicked, 0);
    // The true result tells DialogKeys the key was used.
    return true;
}

void Global_Container::resized()
{
    renderBackground();
}

void Global_Container::paint (juce::Graphics& g)
{
    g.drawImageAt (background, 0, 0);
}

void Global_Container::renderBackground()
{
    // A page of zero size keeps an empty image, which paint draws as nothing.
    if (getWidth() <= 0 || getHeight() <= 0)
    {
        background = {};
        return;
    }

    background = juce::Image (juce::Image::RGB, getWidth(), getHeight(), true);
    juce::Graphics g (background);
    const auto area = getLocalBounds().toFloat();

    g.setColour (panelFill);
    g.fillRoundedRectangle (area, cornerSize);
    g.setColour (panelEdge);
    g.drawRoundedRectangle (area, cornerSize, edgeWidth);

    g.setColour (juce::Colours::white);
    g.setFont (arialFont (12.0f, juce::Font::bold));
    g.drawText ("Global Settings:", 14, 4, 200, 30, juce::Justification::centredLeft, false);

    g.setFont (arialFont (12.0f));

    // Names are drawn only for shown rows with a label offset, that far left of the control and
    // one pixel lower.
    for (int i = 0; i < GlobalParameters::numSettings; ++i)
        if (const auto* setting = GlobalParameters::find (i); setting->labelOffset > 0 && ! setting->isHidden())
            g.drawText (setting->name, setting->x - setting->labelOffset, setting->y + 1, labelWidth, labelHeight,
                        juce::Justification::centredLeft, false);

    g.drawImage (closeMark, getWidth() - 25, 10, 15, 15, 0, 0, closeMark.getWidth(), closeMark.getHeight());
}
