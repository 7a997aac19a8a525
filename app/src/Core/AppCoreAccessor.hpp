#pragma once

class OpenURLBaseScope;

namespace Components {
class AppWindow;
}

// Reaches members of the application core from components. Each operation
// builds the application core on first use (a guarded function-local static
// destroyed at exit), so a failure of that construction comes out as the
// core constructor's exception. The operations are defined with the
// application core.
class AppCoreAccessor {
public:
    AppCoreAccessor() = default;
    ~AppCoreAccessor() = default;

    // The openurl.library scope the application core holds for its lifetime;
    // ask OpenURLBaseScope::isOpen before opening an address.
    OpenURLBaseScope& openUrlLibrary();
    // The main window.
    Components::AppWindow& appWindow();
};

// The process-wide accessor, built on first use and destroyed at exit.
inline AppCoreAccessor& appCoreAccessor()
{
    static AppCoreAccessor accessor;
    return accessor;
}
