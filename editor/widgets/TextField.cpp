#include "TextField.h"

namespace
{
int modalComponentCount()
{
    auto* manager = juce::ModalComponentManager::getInstanceWithoutCreating();
    return manager != nullptr ? manager->getNumModalComponents() : 0;
}
}

TextField::~TextField()
{
    if (auto* menu = contextMenu.getComponent())
        menu->exitModalState (0);
}

void TextField::mouseDown (const juce::MouseEvent& e)
{
    // The menu a right-click opens is the modal component it adds on top.
    const int before = modalComponentCount();
    juce::TextEditor::mouseDown (e);

    if (modalComponentCount() > before)
        contextMenu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
}
