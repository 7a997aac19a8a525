/*
 * Sends the context's application to sleep and wakes it again, so the context must hold one
 * throughout.
 */
#include "MUI/ApplicationSleepScope.hpp"

#include "MUI/ApplicationContextCore.hpp"

namespace MUI {

ApplicationSleepScope::ApplicationSleepScope()
{
    ApplicationContextCore::instance().getApplication().sleep();
}

ApplicationSleepScope::~ApplicationSleepScope()
{
    ApplicationContextCore::instance().getApplication().wakeUp();
}

}  // namespace MUI
