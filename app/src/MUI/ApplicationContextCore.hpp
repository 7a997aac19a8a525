#pragma once

#include <vector>

#include <intuition/classusr.h>

#include "AOS/Identifier.hpp"
#include "MUI/Application.hpp"
#include "MUI/Menustrip.hpp"
#include "MUI/Notify.hpp"
#include "MUI/Window.hpp"

namespace MUI {

// The process-wide reference to the application object, for code that holds
// none. Empty until set; it keeps the pointer after the object is disposed.
class ApplicationContextCore {
public:
    static ApplicationContextCore& instance();

    ApplicationContextCore(const ApplicationContextCore&) = delete;
    ApplicationContextCore& operator=(const ApplicationContextCore&) = delete;

    void setApplication(const Application& application) { this->application = application.object(); }
    void setApplication(Object* application) { this->application = application; }
    // Throws std::invalid_argument while no application is stored.
    Application getApplication() const { return Application(application); }
    Menustrip getMenustrip() const;
    std::vector<Window> getWindows() const;
    // The window with that identifier; std::runtime_error when none has it.
    Window getWindow(const AOS::Identifier& id) const;
    // The first window; std::out_of_range when there is none.
    Window getWindow() const;
    // Stores the application the object belongs to.
    void Init(const Notify& object);

private:
    ApplicationContextCore() = default;
    ~ApplicationContextCore() = default;

    Object* application = nullptr;
};

}  // namespace MUI
