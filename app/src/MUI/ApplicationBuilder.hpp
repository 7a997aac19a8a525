/*
 * Collects the creation tags of an application object. Each setter adds its attribute and returns
 * the builder, so that calls chain; object(), inherited from BuilderRoot, then creates the
 * application from the tags gathered so far. Windows and the menu strip must exist before they are
 * tagged, as the tags carry their object pointers.
 */
#pragma once

#include <string>
#include <vector>

#include <libraries/mui.h>

#include "MUI/Application.hpp"
#include "MUI/Builder/BuilderRoot.hpp"
#include "MUI/Menustrip.hpp"
#include "MUI/Window.hpp"

namespace MUI {

// The texts are kept by pointer, not copied: they must outlive the
// application object.
class ApplicationBuilder : public BuilderRoot<ApplicationBuilder, Application> {
public:
    ApplicationBuilder() : BuilderRoot(Application::className) {}

    ApplicationBuilder& tagTitle(const std::string& text) { return addCallerText(MUIA_Application_Title, text); }
    ApplicationBuilder& tagTitle(const char* text) { return addCallerText(MUIA_Application_Title, text); }
    // A temporary string would die at the end of the statement and leave its tag dangling, so this
    // overload refuses it at compile time; the deleted overloads below do the same. A literal
    // still works, since it picks the const char* overload.
    ApplicationBuilder& tagTitle(std::string&&) = delete;
    ApplicationBuilder& tagVersion(const std::string& text) { return addCallerText(MUIA_Application_Version, text); }
    ApplicationBuilder& tagVersion(const char* text) { return addCallerText(MUIA_Application_Version, text); }
    ApplicationBuilder& tagVersion(std::string&&) = delete;
    ApplicationBuilder& tagCopyright(const std::string& text)
    {
        return addCallerText(MUIA_Application_Copyright, text);
    }
    ApplicationBuilder& tagCopyright(const char* text) { return addCallerText(MUIA_Application_Copyright, text); }
    ApplicationBuilder& tagCopyright(std::string&&) = delete;
    ApplicationBuilder& tagAuthor(const std::string& text) { return addCallerText(MUIA_Application_Author, text); }
    ApplicationBuilder& tagAuthor(const char* text) { return addCallerText(MUIA_Application_Author, text); }
    ApplicationBuilder& tagAuthor(std::string&&) = delete;
    ApplicationBuilder& tagDescription(const std::string& text)
    {
        return addCallerText(MUIA_Application_Description, text);
    }
    ApplicationBuilder& tagDescription(const char* text) { return addCallerText(MUIA_Application_Description, text); }
    ApplicationBuilder& tagDescription(std::string&&) = delete;
    ApplicationBuilder& tagBase(const std::string& text) { return addCallerText(MUIA_Application_Base, text); }
    ApplicationBuilder& tagBase(const char* text) { return addCallerText(MUIA_Application_Base, text); }
    ApplicationBuilder& tagBase(std::string&&) = delete;
    ApplicationBuilder& tagSingleTask(bool value) { return addBool(MUIA_Application_SingleTask, value); }
    // A NULL-ended array of class names, kept by pointer.
    ApplicationBuilder& tagUsedClasses(const char* const* classNames)
    {
        // Only the address of the array is stored, so the array and its names must still be there
        // when object() runs and for as long as the application uses them.
        addTag(MUIA_Application_UsedClasses, classNames);
        return *this;
    }
    // Added as a single object attribute, not through addChild, which is meant for children that
    // may repeat.
    ApplicationBuilder& tagMenustrip(const Menustrip& strip) { return addObject(MUIA_Application_Menustrip, strip.object()); }
    // May repeat; each window enters the application once.
    ApplicationBuilder& tagWindow(const Window& window) { return addChild(MUIA_Application_Window, window.object()); }
    // One window tag per window, in vector order.
    ApplicationBuilder& tagWindows(const std::vector<Window>& windows)
    {
        // Going through tagWindow applies addChild's rules to each window; an empty vector adds no
        // tags.
        for (const Window& window : windows) {
            tagWindow(window);
        }
        return *this;
    }
};

}  // namespace MUI
