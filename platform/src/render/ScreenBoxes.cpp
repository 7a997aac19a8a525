/*
 * Writes the places of the open windows, their visible objects and the list rows in view as
 * tab-separated text, and can keep a file of it up to date. screenBoxes walks windows, then object
 * trees, then rows, shifting each box by the window's place on the screen. The shared ScreenHost
 * decides the mode: without a place function the run counts as headless and the file is written
 * once. With one, writeScreenBoxes remembers the application, file and text, and
 * refreshScreenBoxes compares against them.
 */
#include "render/ScreenBoxes.h"

#include <cstdio>
#include <fstream>

#include <unistd.h>

#include <libraries/mui.h>
#include <standin/inspector.h>
#include <standin/renderer.h>

#include "mui/Toolkit.h"
#include "render/Paint.h"

namespace sim::detail {

namespace {

// Made on first use and never deleted, so it stays usable while other static objects are torn down
// at exit.
ScreenHost &host()
{
    static auto *h = new ScreenHost;
    return *h;
}

// The file a desktop run keeps up to date.
struct LiveFile {
    Object *app = nullptr;
    std::string file;
    // The text last written with success; refreshScreenBoxes writes only when the new text differs
    // from it.
    std::string written;
};

LiveFile &live()
{
    static auto *l = new LiveFile;
    return *l;
}

bool replaceFile(const std::string &file, const std::string &text)
{
    const std::string partial = file + ".partial";
    {
        // The inner block closes the stream before the rename. If the flush fails, the function
        // returns before the rename and the old file stays as it was.
        std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
        stream << text;
        if (!stream.flush()) {
            return false;
        }
    }
    return std::rename(partial.c_str(), file.c_str()) == 0;
}

// A field's text on one line, without the tabs that separate fields.
std::string oneLine(std::string text)
{
    for (char &c : text) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
}

std::string hex(IPTR value)
{
    // Room enough for the 16 digits of a 64-bit value and the closing NUL.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%lx", static_cast<unsigned long>(value));
    return buffer;
}

// Adds the fields common to the record kinds and no line end: the caller appends its own last
// fields and the line feed. x and y are relative to the window's box origin, which place turns
// into screen points.
void putBox(std::string &out, const char *kind, const ScreenPlace &place, LONG x, LONG y, LONG w, LONG h)
{
    out += kind;
    out += '\t' + std::to_string(place.xid) + '\t' + std::to_string(place.x + x) + '\t' +
           std::to_string(place.y + y) + '\t' + std::to_string(w) + '\t' + std::to_string(h);
}

void putRows(std::string &out, const ScreenPlace &place, Object *list)
{
    // Only the rows on screen are asked of the program's display hook: the
    // rows shown are one run, so the walk ends where that run does, and a
    // list of many thousand rows costs what its view holds.
    const Inspector in;
    const auto count = static_cast<LONG>(in.get(list, MUIA_List_Entries));
    bool seen = false;
    for (LONG i = 0; i < count; ++i) {
        LONG x = 0, y = 0, w = 0, h = 0;
        if (!listRowBox(list, i, x, y, w, h)) {
            if (seen) {
                break;
            }
            continue;
        }
        seen = true;
        std::vector<std::string> columns;
        try {
            columns = in.row(list, i);  // the program's display hook
        } catch (...) {
            // If the hook throws, the rest of this list is left out; rows already added stay, and
            // the walk over the other objects goes on.
            return;
        }
        std::string joined;
        for (const std::string &column : columns) {
            joined += (joined.empty() ? "" : " | ") + Inspector::plainText(column);
        }
        putBox(out, "row", place, x, y, w, h);
        out += '\t' + std::to_string(i) + '\t' + oneLine(joined) + '\n';
    }
}

void putObjects(std::string &out, const ScreenPlace &place, Object *obj)
{
    const Inspector in;
    // An object that is not visible hides its whole subtree from the output.
    if (!in.visible(obj)) {
        return;
    }
    const Box b = in.box(obj);
    // An object without an area gets no line of its own, but its children are still visited.
    if (b.width > 0 && b.height > 0) {
        putBox(out, "object", place, b.left, b.top, b.width, b.height);
        out += '\t' + in.className(obj) + '\t' + hex(in.get(obj, MUIA_UserData)) + '\t' +
               oneLine(Inspector::plainText(in.text(obj))) + '\n';
        if (in.isA(obj, MUIC_List)) {
            putRows(out, place, obj);
        }
    }
    for (Object *child : in.children(obj)) {
        putObjects(out, place, child);
    }
}

}  // namespace

void setScreenHost(ScreenHost h)
{
    host() = std::move(h);
}

std::string screenBoxes(Object *app)
{
    const Inspector in;
    std::string out = "process\t" + std::to_string(::getpid()) + '\n';
    for (Object *win : in.windows(app)) {
        if (!windowOpen(win)) {
            continue;
        }
        ScreenPlace place;
        if (host().place) {
            // With a desktop host, a window it does not show is left out together with its
            // objects.
            if (!host().place(win, place)) {
                continue;
            }
        } else {
            place.y = Renderer().menuBarHeight(win);  // the headless picture
        }
        const Box b = in.box(win);
        const auto *title = reinterpret_cast<const char *>(in.get(win, MUIA_Window_Title));
        putBox(out, "window", place, 0, 0, b.width, b.height);
        out += '\t' + oneLine(title ? title : "") + '\n';
        if (auto *root = reinterpret_cast<Object *>(in.get(win, MUIA_Window_RootObject))) {
            putObjects(out, place, root);
        }
    }
    if (host().widgets) {
        host().widgets(out);
    }
    return out;
}

bool writeScreenBoxes(Object *app, const std::string &file)
{
    const std::string text = screenBoxes(app);
    if (!replaceFile(file, text)) {
        return false;
    }
    // Only a desktop run is remembered, and only after the file was written; headless,
    // refreshScreenBoxes then finds no application and returns.
    if (host().place) {
        live() = {app, file, text};
    }
    return true;
}

void refreshScreenBoxes()
{
    LiveFile &l = live();
    if (!l.app || !host().place) {
        return;
    }
    // Has to be asked before screenBoxes walks the application's windows. A disposed one is
    // forgotten, which ends the updates.
    if (isDisposed(l.app)) {
        l = {};
        return;
    }
    std::string text = screenBoxes(l.app);
    // The text is remembered only after a successful write, so a failed one is tried again at the
    // next call.
    if (text != l.written && replaceFile(l.file, text)) {
        l.written = std::move(text);
    }
}

}  // namespace sim::detail
