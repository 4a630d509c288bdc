#include "EditorPanel.h"

#include "GroupClass.h"
#include "GroupImg.h"
#include "SectionTable.h"
#include "VarnixAudioProcessor.h"
#include "WindowPlacement.h"

// A zoomed section is scaled up (AB MODE takes its large form instead) and
// moved to the middle of the page over four dimmers; a click on a dimmer,
// a drag of the corner handle or any new scale ends the zoom.
namespace
{
float zoomScaleForDisplayWidth (int width) noexcept
{
    return width < 1600 ? 1.0f : (width <= 2000 ? 1.3f : 1.5f);
}

constexpr float smallestStoredScale = 0.1f, largestStoredScale = 1.5f;
}

void EditorPanel::zoomGroup (GroupClass& section)
{
    if (animator.isAnimating())
        return;

    zoomed = true;
    placeholder->showAt (section.getBounds());

    if (section.getType() == SectionTable::abMode)
    {
        section.setAbModeExpanded (true);
    }
    else
    {
        // The display that shows the page decides how far a section grows.
        WindowPlacement::takeDisplayArea (*this, model().displayArea);

        section.setScale (zoomScaleForDisplayWidth (model().displayArea.getWidth()));
    }

    const int c = section.getWidth(), d = section.getHeight();
    const int w = getWidth(), h = getHeight();
    const int e = juce::jmax (0, (w - c) / 2), f = juce::jmax (0, (h - d) / 2);

    const juce::Rectangle<int> dimmerAreas[] { { 0, 0, e, h },
                                               { c + e, 0, w - c - e, h },
                                               { e, 0, c, f },
                                               { e, d + f, c, h - (d + f) } };

    for (size_t i = 0; i < dimmers.size(); ++i)
    {
        dimmers[i]->showAt (dimmerAreas[i]);
        WindowPlacement::keepAbove (*dimmers[i]);
    }

    flash->showAt ({ e, f, c, d });
    flash->showFor (zoomMilliseconds);

    WindowPlacement::keepAbove (section);
    animator.animateComponent (&section, { e, f, c, d }, 1.0f, zoomMilliseconds, false, 1.0, 1.0);
}

void EditorPanel::unzoomGroup()
{
    if (animator.isAnimating())
        return;

    zoomed = false;
    placeholder->hide();

    for (auto& dimmer : dimmers)
        dimmer->hide();

    float scale = model().editorScale;

    if (scale < smallestStoredScale || scale > largestStoredScale)
        scale = largestStoredScale;

    setScale (scale);
}
