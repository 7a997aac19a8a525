#pragma once

#include <string>

#include "MUI/Notify.hpp"

namespace MUI {

// Window.mui: a window of the application, with one root object.
class Window : public Notify {
public:
    static constexpr const char* className = MUIC_Window;

    using Notify::Notify;

    bool isOpen() const { return get<bool>(MUIA_Window_Open); }
    AOS::Identifier getID() const { return AOS::Identifier(get<ULONG>(MUIA_Window_ID)); }
    Object* getRootObject() const { return get<Object*>(MUIA_Window_RootObject); }
    std::string getScreenTitle() const { return get<std::string>(MUIA_Window_ScreenTitle); }
    std::string getTitle() const { return get<std::string>(MUIA_Window_Title); }
    Object* getActiveObject() const { return get<Object*>(MUIA_Window_ActiveObject); }
    ULONG getDisableKeys() const { return get<ULONG>(MUIA_Window_DisableKeys); }

    Window& setID(const AOS::Identifier& id);
    // Only a closed window takes a new root; the old one is detached.
    Window& setRootObject(Object* root);
    // Kept by pointer: the text must outlive the window.
    Window& setScreenTitle(const std::string& title);
    Window& setScreenTitle(std::string&&) = delete;
    Window& setTitle(const std::string& title);
    Window& setTitle(std::string&&) = delete;
    // An object of the window, or MUIV_Window_ActiveObject_Next.
    Window& setActiveObject(Object* object);
    Window& setActiveObjectNext();
    Window& setDisableKeys(ULONG mask);

    Window& Open();
    Window& Close();
};

}  // namespace MUI
