/*
 * Holds one process-wide set of dialog callbacks, created on first use and never deleted.
 */
#include "desktop/Dialogs.h"

namespace standin::desktop {

namespace {

DialogHost &host()
{
    static auto *h = new DialogHost;
    return *h;
}

}  // namespace

void setDialogHost(DialogHost h)
{
    host() = std::move(h);
}

const DialogHost &dialogHost()
{
    return host();
}

}  // namespace standin::desktop
