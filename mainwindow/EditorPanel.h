#pragma once

#include "qmsbutChangeListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class AppBar;
class AppSetBarBut;
class CorButton;
class GroupClass;
class GroupImg;
class HorScrollClass;
class LCD_Comp;
class MidiCntrState;
class QmsBut;
class VarnixAudioProcessor;

// The editor page: the app bar with the program display on top and, below
// it, the framed sections of both layers side by side on one long page that
// scrolls sideways by section and scales with the editor scale. A section
// asks to be zoomed and is shown enlarged over the dimmed page until a dimmer
// is clicked. The page shows the EditBuffer: all of it (refreshAll) or one
// parameter (showParameter). Message thread only.
class EditorPanel : public juce::Component,
                    public juce::ChangeListener,
                    public qmsbutChangeListener,
                    public juce::ChangeBroadcaster
{
public:
    static constexpr int numSlots = 20;
    static constexpr int numPlacedSlots = 15;    // slots 0..14 sit on the page
    static constexpr int abModeSlot = 15;        // places itself in the top strip
    static constexpr int lastScaledSlot = 18;
    static constexpr int appBarX = 267, appBarHeight = 54;
    static constexpr int scrollBarHeight = 14, cornerWidth = 52;
    static constexpr int zoomMilliseconds = 200;

    explicit EditorPanel (VarnixAudioProcessor* processor);
    ~EditorPanel() override;

    // Shows the part of the page that starts at EditorSection 1..11; any
    // other value changes nothing.
    void scrollToSection (int editorSection);

    // Scales every section (not AB MODE) and keeps the scale in the model.
    void setScale (float scale);

    void zoomGroup (GroupClass& section);
    void unzoomGroup();

    void refreshAll();
    void showParameter (int parameterIndex, int value, bool reset);

    // The program display shows the EditBuffer's category and name again.
    void showEditBufferCategory();

    void initGroupGeometry();

    //==============================================================================
    AppBar& getAppBar() const noexcept { return *appBar; }
    AppSetBarBut& getMenuButton() const noexcept { return *menuButton; }
    LCD_Comp& getProgramDisplay() const noexcept { return *programDisplay; }
    HorScrollClass& getScrollBar() const noexcept { return *scrollBar; }
    CorButton& getCornerHandle() const noexcept { return *cornerHandle; }
    GroupClass& getSection (int slot, int layer) const noexcept { return *sections[(size_t) layer][(size_t) slot]; }
    GroupImg& getDimmer (int index) const noexcept { return *dimmers[(size_t) index]; }
    GroupImg& getPlaceholder() const noexcept { return *placeholder; }
    GroupImg& getFlash() const noexcept { return *flash; }
    bool isAnimating() const noexcept { return animator.isAnimating(); }
    float getScale() const noexcept;

    // Section geometry: per slot x, layer-A y, layer-B y, width, height.
    std::array<int, numSlots> slotX {}, slotLayerAY {}, slotLayerBY {}, slotWidth {}, slotHeight {};

    int savedPageHeight = 0;
    bool zoomed = false;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void qmsbutClicked (QmsBut* button) override;

private:
    MidiCntrState& model() const noexcept;
    void createSections();
    void createOverlays();
    void placeSection (int slot, int editorSectionStart, float scale, int width);
    GroupClass* findSection (juce::ChangeBroadcaster* source) const noexcept;

    VarnixAudioProcessor* processor;
    std::unique_ptr<AppSetBarBut> menuButton;
    std::unique_ptr<AppBar> appBar;
    juce::ComponentAnimator animator;
    juce::Image namePlate, emblem;
    std::unique_ptr<LCD_Comp> programDisplay;
    std::array<std::array<std::unique_ptr<GroupClass>, numSlots>, 2> sections;
    std::unique_ptr<HorScrollClass> scrollBar;
    std::unique_ptr<CorButton> cornerHandle;
    std::unique_ptr<GroupImg> placeholder;
    std::array<std::unique_ptr<GroupImg>, 4> dimmers;   // left, right, top, bottom
    std::unique_ptr<GroupImg> flash;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorPanel)
};
