#pragma once

namespace MUI {

// The context's application sleeps (busy pointer, input refused) while the
// scope lives. Scopes nest: the toolkit counts them.
class ApplicationSleepScope {
public:
    ApplicationSleepScope();
    ~ApplicationSleepScope();
    ApplicationSleepScope(const ApplicationSleepScope&) = delete;
    ApplicationSleepScope& operator=(const ApplicationSleepScope&) = delete;
};

}  // namespace MUI
