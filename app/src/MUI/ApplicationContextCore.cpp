/*
 * Keeps one application pointer for the whole process and answers window and menu strip lookups
 * through it. The pointer must be set first, by setApplication or Init; until then the lookups
 * throw.
 */
#include "MUI/ApplicationContextCore.hpp"

#include <stdexcept>
#include <string>

namespace MUI {

ApplicationContextCore& ApplicationContextCore::instance()
{
    // Built on the first call and shared by all later ones.
    static ApplicationContextCore context;
    return context;
}

Menustrip ApplicationContextCore::getMenustrip() const
{
    return getApplication().getMenustrip<Menustrip>();
}

std::vector<Window> ApplicationContextCore::getWindows() const
{
    return getApplication().windows();
}

Window ApplicationContextCore::getWindow(const AOS::Identifier& id) const
{
    // Each call reads the window list anew; the first match wins.
    for (const Window& window : getWindows()) {
        if (window.getID() == id) {
            return window;
        }
    }
    throw std::runtime_error(
        std::string("MUI::Window MUI::ApplicationContextCore::getWindow(const AOS::Identifier&)") +
        " undefined window " + id.toString() + "!");
}

Window ApplicationContextCore::getWindow() const
{
    return getWindows().at(0);
}

void ApplicationContextCore::Init(const Notify& object)
{
    // Checked before the assignment, so a failed Init leaves the stored pointer as it was.
    Object* app = object.getApplicationObject();
    if (app == nullptr) {
        throw std::runtime_error(std::string("void MUI::ApplicationContextCore::Init(const MUI::Notify&)") +
                                 " getApplicationObject() returns null!");
    }
    application = app;
}

}  // namespace MUI
