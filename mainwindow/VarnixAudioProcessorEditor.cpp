#include "VarnixAudioProcessorEditor.h"

#include "HostKeyboard.h"
#include "MainComp.h"

VarnixAudioProcessorEditor::VarnixAudioProcessorEditor (VarnixAudioProcessor& p)
    : juce::AudioProcessorEditor (p)
{
    mainComp = std::make_unique<MainComp> (&p);
    addAndMakeVisible (*mainComp);
    mainComp->addChangeListener (this);

    resizeCorner = std::make_unique<juce::ResizableCornerComponent> (this, &sizeLimits);
    addAndMakeVisible (*resizeCorner);

    sizeLimits.setSizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    setConstrainer (&sizeLimits);
    setBounds (getX(), getY(), mainComp->getWidth(), mainComp->getHeight());
    hostKeyboard = std::make_unique<HostKeyboard> (*this);
}

VarnixAudioProcessorEditor::~VarnixAudioProcessorEditor()
{
    // The main component goes first: it saves the window geometry and leaves
    // the model before anything else of the window is gone. Hidden first, its
    // panels go without a repaint, a focus change or a mouse update each.
    hostKeyboard.reset();

    if (mainComp != nullptr)
        mainComp->setVisible (false);

    mainComp.reset();
    resizeCorner.reset();
}

void VarnixAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

void VarnixAudioProcessorEditor::resized()
{
    if (mainComp != nullptr)
        mainComp->setBounds (mainComp->getX(), mainComp->getY(), getWidth(), getHeight());

    if (resizeCorner != nullptr)
        resizeCorner->setBounds (getWidth() - cornerSize, getHeight() - cornerSize, cornerSize, cornerSize);
}

void VarnixAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == mainComp.get())
        setSize (mainComp->getWidth(), mainComp->getHeight());
}
