/*
 * Collects the tags of a window and creates it once a root object has been named. The tag methods
 * return the concrete builder T, so they chain in any order; tagRootObject also sets a flag. Both
 * object() overloads test that flag first and then pass on to create.
 */
#pragma once

#include <stdexcept>
#include <string>

#include <libraries/mui.h>

#include "AOS/Identifier.hpp"
#include "MUI/Builder/BuilderRoot.hpp"
#include "MUI/Window.hpp"

namespace MUI {

// The window builders: T the concrete builder, U the wrapper object()
// returns. A window needs a root object; object() fails without one, before
// anything is created. A builder other than WindowBuilder names itself in
// that failure through a static `objectSignature` text.
template <typename T, typename U>
class WindowBuilderTemplate : public BuilderRoot<T, U> {
public:
    T& tagID(ULONG id) { return this->addULONG(MUIA_Window_ID, id); }
    T& tagID(const AOS::Identifier& id) { return this->addULONG(MUIA_Window_ID, id.id); }
    // Caller texts: kept by pointer, they must outlive the window.
    T& tagTitle(const std::string& title) { return this->addCallerText(MUIA_Window_Title, title); }
    T& tagTitle(const char* title) { return this->addCallerText(MUIA_Window_Title, title); }
    // A temporary title would be gone while the window still points at it, so it is refused at
    // compile time.
    T& tagTitle(std::string&&) = delete;
    T& tagScreenTitle(const std::string& title) { return this->addCallerText(MUIA_Window_ScreenTitle, title); }
    T& tagScreenTitle(const char* title) { return this->addCallerText(MUIA_Window_ScreenTitle, title); }
    T& tagScreenTitle(std::string&&) = delete;
    T& tagWidth(LONG width) { return this->addLONG(MUIA_Window_Width, width); }
    T& tagHeight(LONG height) { return this->addLONG(MUIA_Window_Height, height); }
    T& tagAltWidth(LONG width) { return this->addLONG(MUIA_Window_AltWidth, width); }
    T& tagAltHeight(LONG height) { return this->addLONG(MUIA_Window_AltHeight, height); }
    T& tagActiveObject(Object* object) { return this->addObject(MUIA_Window_ActiveObject, object); }
    T& tagActiveObject(const Root& object) { return this->addObject(MUIA_Window_ActiveObject, object.object()); }
    T& tagDisableKeys(ULONG mask) { return this->addULONG(MUIA_Window_DisableKeys, mask); }
    T& tagUserData(ULONG value) { return this->addULONG(MUIA_UserData, value); }
    T& tagRootObject(Object* root)
    {
        // Records that the call was made, not which pointer came with it; requireRoot looks at
        // this flag alone.
        rootObjectGiven = true;
        return this->addObject(MUIA_Window_RootObject, root);
    }
    // Goes through the overload above rather than addObject, so that the flag is set here too.
    T& tagRootObject(const Root& root) { return tagRootObject(root.object()); }

    // Creates a plain instance of the class: no extra instance data and no dispatcher.
    U object() const
    {
        requireRoot();
        return this->create(0, nullptr);
    }
    // For a window with its own dispatcher and instance data of the given size; the root is
    // required just the same.
    U object(ULONG instanceSize, const void* dispatcher) const
    {
        requireRoot();
        return this->create(instanceSize, dispatcher);
    }

    bool isRootObjectGiven() const { return rootObjectGiven; }

protected:
    using BuilderRoot<T, U>::BuilderRoot;

private:
    void requireRoot() const
    {
        if (rootObjectGiven) {
            return;
        }
        std::string signature;
        // Tested at compile time, when this body is instantiated and T is complete. A builder
        // without an accessible objectSignature, such as WindowBuilder, takes the fixed text
        // below.
        if constexpr (requires { T::objectSignature; }) {
            signature = T::objectSignature;
        } else {
            signature = "U MUI::WindowBuilderTemplate<T, U>::object() const [with T = MUI::WindowBuilder; U = MUI::Window]";
        }
        throw std::runtime_error(signature + ", missing RootObject for Window!");
    }

    bool rootObjectGiven = false;
};

class WindowBuilder : public WindowBuilderTemplate<WindowBuilder, Window> {
public:
    WindowBuilder() : WindowBuilderTemplate(Window::className) {}
};

}  // namespace MUI
