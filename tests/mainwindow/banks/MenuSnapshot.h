#pragma once

#include "ParDes.h"
#include "WindowTest.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Pictures of popup menus as the plug-in shows them: the menu is opened for
// real (in the popup colours), its window is captured once it is on screen,
// and it is closed again. Submenus are captured as menus of their own.
namespace MenuSnapshot
{
// The menu's window as it paints itself; an invalid image when none opened.
// A menu stays open only while a component of the plug-in has the keyboard
// focus, so `focusHolder` (showing in a window) takes it first.
inline juce::Image capture (const juce::PopupMenu& menu, juce::Component& focusHolder)
{
    focusHolder.setWantsKeyboardFocus (true);
    focusHolder.grabKeyboardFocus();
    WindowTest::pumpUntil ([&] { return focusHolder.hasKeyboardFocus (true); });

    const auto lookAndFeel = ParDes::makePopupLookAndFeel();
    auto shown = menu;
    shown.setLookAndFeel (lookAndFeel.get());

    const auto findMenuWindow = []() -> juce::Component* {
        auto& desktop = juce::Desktop::getInstance();

        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isShowing())
                return c;

        return nullptr;
    };

    shown.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 200, 120, 1, 1 }));
    juce::Image image;

    if (WindowTest::pumpUntil ([&] { return findMenuWindow() != nullptr; }))
    {
        WindowTest::pump (60);

        if (auto* window = findMenuWindow())
            image = window->createComponentSnapshot (window->getLocalBounds());
    }

    juce::PopupMenu::dismissAllActiveMenus();
    WindowTest::pumpUntil ([&] { return findMenuWindow() == nullptr; });
    return image;
}

// Saves the menu as <name>.png and each submenu as <name>_<n>.png (n from 1).
inline void save (const juce::PopupMenu& menu, const juce::String& name, juce::Component& focusHolder)
{
    WindowTest::saveImage (capture (menu, focusHolder), name);

    int n = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (auto* sub = it.getItem().subMenu.get())
            save (*sub, name + "_" + juce::String (++n), focusHolder);
}
}
