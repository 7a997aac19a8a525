// Loads the render module on first use and forwards to it. The module's
// own definitions of these names are hidden inside it, so the forwarders
// here are what the rest of the platform library, the desktop host and the
// tests bind to.

#include "render/RenderEntry.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <libraries/mui.h>

#include "desktop/Desktop.h"
#include "exec/WorkWhileWaiting.h"
#include "mui/Toolkit.h"
#include "render/EditState.h"
#include "render/Images.h"
#include "render/Layout.h"
#include "render/WindowSurface.h"

namespace sim::detail {

namespace {

constexpr const char *ModuleName = "libplatform_render.so";
constexpr const char *ThreadName = "render load";

// The module lies beside this library.
std::string modulePath()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void *>(&modulePath), &info) == 0 || !info.dli_fname) {
        return ModuleName;
    }
    const std::string path = info.dli_fname;
    const std::size_t slash = path.find_last_of('/');
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + ModuleName;
}

const RenderEntry &load()
{
    void *library = dlopen(modulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = library ? reinterpret_cast<const RenderEntry *(*)()>(dlsym(library, "quillmere_render_entry"))
                         : nullptr;
    if (!entry) {
        // Nothing can be laid out or drawn without it: a broken install.
        std::fprintf(stderr, "render module: %s\n", library ? "no entry" : dlerror());
        std::abort();
    }
    // Stays loaded: fonts, pictures and the pango context live until exit.
    return *entry();
}

const RenderEntry &module()
{
    static const RenderEntry &entry = load();
    return entry;
}

// The thread that loads the module ahead of its first use (a caller
// meanwhile waits on the module's initialisation for the load to end).
// It maps the libraries and reads the font files; started at the program's
// start, once the desktop's start has set the locale that the fonts read,
// it makes the fonts too (a caller of theirs meanwhile waits on their
// making). The process's end waits for it, so that no library is torn down
// under a load still under way; an end that comes first leaves the steps
// not yet begun.
class ModulePreload {
public:
    explicit ModulePreload(bool makeFonts)
    {
        try {
            thread = std::thread([this, makeFonts] {
                // Named for whoever lists the process's threads.
                pthread_setname_np(pthread_self(), ThreadName);
                const RenderEntry &entry = module();
                if (!ending) {
                    entry.readFontFiles();
                }
                if (makeFonts && !ending) {
                    entry.fontLineHeight(MUIV_Font_Normal);
                }
                loaded = true;
            });
        } catch (const std::system_error &) {
            // No thread to be had: the first use loads it, nothing is
            // left to wait for.
            loaded = true;
        }
    }
    ~ModulePreload()
    {
        if (!thread.joinable()) {
            return;
        }
        if (::getpid() == process) {
            ending = true;
            thread.join();
        } else {
            abandon();
        }
    }
    ModulePreload(const ModulePreload &) = delete;
    ModulePreload &operator=(const ModulePreload &) = delete;

    // True once the thread has done all it does, or when there is none.
    bool done() const { return loaded; }

    // Waits until the thread has done all it does.
    void finish()
    {
        if (thread.joinable() && ::getpid() == process) {
            thread.join();
        }
    }

private:
    // A forked child has no such thread: joining or detaching the copy of
    // its handle fails, and a handle destroyed unjoined ends the process.
    // It is moved where nothing ever destroys it.
    void abandon()
    {
        union Kept {
            Kept() {}
            ~Kept() {}
            std::thread thread;
        };
        static Kept kept;
        std::construct_at(&kept.thread, std::move(thread));
    }

    const pid_t process = ::getpid();
    std::atomic<bool> loaded{false};
    std::atomic<bool> ending{false};
    std::thread thread;
};

// Whether a preload has been started (asked without starting one).
std::atomic<bool> &preloadStarted()
{
    static std::atomic<bool> started{false};
    return started;
}

// The preload; the first call starts it, and says whether it makes the
// fonts as well.
ModulePreload &modulePreload(bool makeFonts = false)
{
    static ModulePreload preload(makeFonts);
    preloadStarted() = true;
    return preload;
}

// The program's application object, if it has been made.
Object *firstApplication()
{
    for (Object *obj : liveObjects()) {
        if (isA(obj, MUIC_Application)) {
            return obj;
        }
    }
    return nullptr;
}

// The window that opens first: the application's first window.
Object *firstWindow()
{
    if (Object *app = firstApplication()) {
        for (Object *child : childrenOf(app)) {
            if (isA(child, MUIC_Window)) {
                return child;
            }
        }
    }
    return nullptr;
}

// Makes the first window's desktop window's dearest part (its menu bar) at
// a wait after its texts were measured.
void prepareFirstWindowOnTheDesktop()
{
    if (Object *win = firstWindow(); win && !windowOpen(win)) {
        standin::desktop::prepareWindow(win);
    }
}

// Measures the texts and pictures of the window that opens first at a wait
// after the fonts: its first layout, the last thing before it shows, then
// finds them measured.
void measureFirstWindowAhead()
{
    if (Object *win = firstWindow()) {
        measureAhead(win);
        if (standin::desktop::running()) {
            standin::exec::leaveForNextWait(prepareFirstWindowOnTheDesktop);
        }
    }
}

// Makes the fonts at a wait of the task once the module has loaded: each
// wait before that leaves them for the next one. Without a wait left, the
// first layout makes them.
void makeFontsOnceLoaded()
{
    if (modulePreload().done()) {
        module().fontLineHeight(MUIV_Font_Normal);
        standin::exec::leaveForNextWait(measureFirstWindowAhead);
    } else {
        standin::exec::leaveForNextWait(makeFontsOnceLoaded);
    }
}

}  // namespace

void prepareFirstLayoutWhileWaiting()
{
    standin::exec::leaveForNextWait([] {
        // A load started at the program's start may have ended already:
        // the fonts are then made in this wait.
        modulePreload();
        makeFontsOnceLoaded();
    });
}

void startRenderModulePreload()
{
    modulePreload(true);
}

void finishRenderModulePreload()
{
    if (preloadStarted()) {
        // The font files too: a fork must not copy a thread's half-read
        // configuration, which the child would wait for forever.
        modulePreload().finish();
    }
}

int fontLineHeight(LONG muiFont)
{
    return module().fontLineHeight(muiFont);
}

int fontTextWidth(LONG muiFont, const std::string &text)
{
    return module().fontTextWidth(muiFont, text);
}

TextSize richTextSize(const std::string &raw, LONG muiFont, char align)
{
    return module().richTextSize(raw, muiFont, align);
}

std::vector<StyledLine> styledLines(const std::string &raw, char align)
{
    return module().styledLines(raw, align);
}

bool pictureSize(const std::string &path, LONG &width, LONG &height)
{
    return module().pictureSize(path, width, height);
}

std::string specPath(const std::string &spec)
{
    return module().specPath(spec);
}

std::size_t stringIndexAt(Object *string, long x, long y)
{
    return module().stringIndexAt(string, x, y);
}

std::size_t editorIndexAt(Object *editor, long x, long y)
{
    return module().editorIndexAt(editor, x, y);
}

bool scrollEditor(Object *editor, long lines)
{
    return module().scrollEditor(editor, lines);
}

void keepEditorCursorInView(Object *editor)
{
    module().keepEditorCursorInView(editor);
}

bool listRowBox(Object *list, LONG row, LONG &x, LONG &y, LONG &w, LONG &h)
{
    return module().listRowBox(list, row, x, y, w, h);
}

bool scrollListSideways(Object *list, LONG dx)
{
    return module().scrollListSideways(list, dx);
}

ScrollKnob scrollKnob(double length, LONG first, LONG shown, LONG total)
{
    return module().scrollKnob(length, first, shown, total);
}

cairo_surface_t *windowSurface(Object *win)
{
    return module().windowSurface(win);
}

}  // namespace sim::detail

namespace sim {

Picture readPicture(const std::string &path)
{
    return detail::module().readPicture(path);
}

void Renderer::redraw(Object *window) const
{
    detail::module().redraw(window);
}

Picture Renderer::picture(Object *window) const
{
    return detail::module().picture(window);
}

bool Renderer::savePicture(Object *window, const std::string &path) const
{
    return detail::module().savePicture(window, path);
}

LONG Renderer::menuBarHeight(Object *window) const
{
    return detail::module().menuBarHeight(window);
}

}  // namespace sim
