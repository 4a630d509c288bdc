#pragma once

#include "QmsContListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Envel;
class P_Pad;
class P_Slider;
class QmsCont;
class ShapeClass;
class VarnixAudioProcessor;
class ZoneKeyClass;
class ZoneKeyClassB;

// The title of a section type's title bar; the empty text for a type without one.
juce::String groupTitle (int type);

// One framed section of the editor page: the controls of one ParameterGroup
// of one layer, built from the page layout (ControlSpecTable), with the
// displays of its section (touch sliders and pad, shape icons, envelope
// graph, split-point strips) and a title bar. The page places, scales and
// shows it and hands it the values to show; the panel turns its displays'
// events into parameter edits and asks the page to zoom it with a change
// message. Drawn into a cached image of its own. Message thread only.
class GroupClass : public juce::Component,
                   public juce::ChangeListener,
                   public juce::ChangeBroadcaster,
                   public QmsContListener
{
public:
    // Type: the ParameterGroup 0..15, or -1 / 16..19 for a panel that builds
    // nothing. Layer 0 = A, 1 = B.
    GroupClass (VarnixAudioProcessor* processor, int type, int layer);
    ~GroupClass() override;

    // Stores the unscaled bounds and places the panel at them times its
    // scale, below the 54 px app bar.
    void setGroupBounds (int x, int y, int width, int height);

    // Scales the panel, its controls and displays, and places it again.
    void setScale (float newScale);

    // The "AB MODE" panel's zoomed (true) or small form; other types ignore it.
    void setAbModeExpanded (bool expanded);

    // Shows a value in one of the panel's controls and in the displays bound to it.
    void showParameterValue (QmsCont& control, int value);

    // The touch sliders show the values last sent (the model's latest ones,
    // wherever they came from), each only when it differs; the pad's
    // cross-hair follows them. Only the "SLIDERS" panel has them.
    void showLatestSliders();

    // The control editing the layer-A data index `dataIndex` (this panel's
    // layer added), or null.
    QmsCont* findControl (int dataIndex) const noexcept;

    // Controls in their layout order (the control numbers of the page layout).
    const juce::OwnedArray<QmsCont>& getControls() const noexcept { return controls; }

    int getType() const noexcept { return type; }
    int getLayer() const noexcept { return layer; }
    float getScale() const noexcept { return scale; }
    juce::Rectangle<int> getUnscaledBounds() const noexcept { return { x, y, width, height }; }

    // Displays, null where the type has none. Touch slider 1 or 2; shape icon 0..3.
    P_Slider* getTouchSlider (int number) const noexcept;
    P_Pad* getPad() const noexcept { return pad.get(); }
    Envel* getEnvelope() const noexcept { return envelope.get(); }
    ZoneKeyClass* getSmallSplitStrip() const noexcept { return smallSplitStrip.get(); }
    ZoneKeyClassB* getLargeSplitStrip() const noexcept { return largeSplitStrip.get(); }
    ShapeClass* getShapeIcon (int oscillator) const noexcept;

    // The page sets it when it places the panel in view; only then does it paint.
    bool shown = false;

    static constexpr float zoomThreshold = 0.6f;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void qmsContClicked (int unused) override;

private:
    void buildControls();
    void buildDisplays();
    void placeAtScale();
    void requestZoom();

    void showInDisplays (int dataIndex, int value);
    void takeEnvelopeDrag();
    void takeSplitKey (int changeCode);

    void paintTitleBar (juce::Graphics& g, const juce::String& title, int unscaledWidth) const;
    void paintAbModeLabels (juce::Graphics& g) const;

    VarnixAudioProcessor* processor;
    juce::OwnedArray<QmsCont> controls;
    int x = 0, y = 0, height = 0, width = 0;
    const int type;
    const int layer;
    float scale = 1.0f;

    std::unique_ptr<P_Slider> touchSlider1, touchSlider2;
    std::unique_ptr<Envel> envelope;
    std::unique_ptr<ZoneKeyClass> smallSplitStrip;
    std::unique_ptr<ZoneKeyClassB> largeSplitStrip;
    std::unique_ptr<P_Pad> pad;
    std::array<std::unique_ptr<ShapeClass>, 4> shapeIcons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupClass)
};
