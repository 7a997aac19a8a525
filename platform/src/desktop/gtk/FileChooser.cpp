// The file pop-ups' requesters on the desktop: when a Popasl's requester
// opens (MUIA_Popasl_Active becomes 1), the desktop's file chooser opens,
// beside the program's windows (the program goes on meanwhile). It starts
// at the string's path, shown as its host path; the path chosen comes back
// in the platform's form. A requester the program or the window closes
// closes its chooser.

#include <map>
#include <string>

#include <sys/stat.h>

#include <dos/hostpath.h>
#include <libraries/asl.h>
#include <standin/driver.h>

#include "desktop/gtk/Dialogs.h"
#include "desktop/gtk/Host.h"
#include "dos/DosInternal.h"
#include "mui/Toolkit.h"

namespace sim::desktop {

using namespace detail;

namespace {

std::map<Object *, GtkFileChooserNative *> &choosers()
{
    static auto *open = new std::map<Object *, GtkFileChooserNative *>;
    return *open;
}

bool isDirectory(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

void startAt(GtkFileChooser *chooser, const std::string &platformPath)
{
    const std::string host = HostPath(platformPath.c_str());
    if (host.empty()) {
        return;
    }
    GFile *file = g_file_new_for_path(host.c_str());
    if (isDirectory(host)) {
        gtk_file_chooser_set_current_folder(chooser, file, nullptr);
    } else if (exists(host)) {
        gtk_file_chooser_set_file(chooser, file, nullptr);
    } else if (GFile *parent = g_file_get_parent(file)) {
        if (isDirectory(g_file_peek_path(parent))) {
            gtk_file_chooser_set_current_folder(chooser, parent, nullptr);
        }
        g_object_unref(parent);
    }
    g_object_unref(file);
}

void finished(GtkFileChooserNative *native, Object *popasl)
{
    g_signal_handlers_disconnect_by_data(native, popasl);
    gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(native));
    g_object_unref(native);
}

void responded(GtkNativeDialog *dialog, int response, gpointer data)
{
    auto *popasl = static_cast<Object *>(data);
    auto *native = GTK_FILE_CHOOSER_NATIVE(dialog);
    std::string chosen;
    if (response == GTK_RESPONSE_ACCEPT) {
        if (GFile *file = gtk_file_chooser_get_file(GTK_FILE_CHOOSER(native))) {
            if (const char *path = g_file_peek_path(file)) {
                chosen = standin::dos::platformName(path);
            }
            g_object_unref(file);
        }
    }
    choosers().erase(popasl);
    finished(native, popasl);
    if (isDisposed(popasl)) {
        return;
    }
    guarded([&] {
        // The requester's answer or cancel, as the driver gives them.
        if (!chosen.empty()) {
            Driver().answerFileRequester(popasl, chosen);
        } else {
            Driver().cancelFileRequester(popasl);
        }
    });
    Object *window = nullptr;
    hostWindowFor(popasl, &window);
    if (window) {
        refocus(window);
    }
    if (Object *app = applicationOf(popasl)) {
        wakeApplication(app);
    }
}

void open(Object *popasl)
{
    if (choosers().count(popasl) || displayLost()) {
        return;
    }
    const bool drawers = readAttr(popasl, ASLFR_DrawersOnly) == 1;
    const std::string title = readText(popasl, ASLFR_TitleText);
    auto *string = reinterpret_cast<Object *>(readAttr(popasl, MUIA_Popstring_String));
    const std::string start = string ? readText(string, MUIA_String_Contents) : std::string();
    GtkWindow *parent = hostWindowFor(popasl);
    GtkFileChooserNative *native = gtk_file_chooser_native_new(
        title.empty() ? (drawers ? "Select a drawer" : "Select a file") : title.c_str(), parent,
        drawers ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN,
        drawers ? "_Select" : "_Open", "_Cancel");
    startAt(GTK_FILE_CHOOSER(native), start);
    choosers()[popasl] = native;
    g_signal_connect(native, "response", G_CALLBACK(responded), popasl);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(native));
}

void close(Object *popasl)
{
    const auto it = choosers().find(popasl);
    if (it == choosers().end()) {
        return;
    }
    GtkFileChooserNative *native = it->second;
    choosers().erase(it);
    finished(native, popasl);
}

void observe(Object *obj, Change what, ULONG attr)
{
    if (!hostRunning() || what != Change::Attribute || attr != MUIA_Popasl_Active || !isA(obj, MUIC_Popasl)) {
        return;
    }
    if (readAttr(obj, MUIA_Popasl_Active) == 1) {
        open(obj);
    } else {
        close(obj);
    }
}

}  // namespace

void installFileChooser()
{
    // The toolkit keeps its observers for the process: added once for every
    // start of the host.
    static const bool observing = [] {
        addInvalidationObserver(observe);
        return true;
    }();
    (void)observing;
}

void forgetFileChoosers()
{
    // The display is gone: the choosers' windows with it. Their requesters
    // are closed as a cancel would, so that nothing keeps the program from
    // quitting.
    std::map<Object *, GtkFileChooserNative *> open;
    open.swap(choosers());
    for (auto &[popasl, native] : open) {
        if (!isDisposed(popasl) && readAttr(popasl, MUIA_Popasl_Active) == 1) {
            setAsUser(popasl, MUIA_Popasl_Active, FALSE);
        }
    }
}

}  // namespace sim::desktop
