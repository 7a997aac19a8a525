// The pictures of open windows: one cairo image surface per window,
// redrawn lazily after invalidation. A change of layout redraws the whole
// window; a changed object redraws its box, a list row redrawn alone only
// that row.

#include <standin/renderer.h>

#include <map>
#include <memory>
#include <set>

#include "mui/classes/Lists.h"
#include "render/Fonts.h"
#include "render/Layout.h"
#include "render/Paint.h"
#include "render/RichText.h"
#include "render/WindowSurface.h"
#include "render/CairoHandles.h"

namespace sim {

using namespace detail;

namespace {

// What is still to be redrawn for one window. `full` outranks the two collections: while it is
// set, update redraws everything and drops what they hold. It starts true, so a window drawn for
// the first time is drawn whole.
struct WindowPicture {
    Surface surface;
    bool full = true;
    std::set<Object *> objects;
    // Row numbers by list. A set, so a row reported twice between two updates is painted once.
    std::map<Object *, std::set<LONG>> rows;
};

class PictureStore {
public:
    static PictureStore &instance()
    {
        // Never deleted: the observers registered in the constructor capture `this` and stay valid
        // until the process ends.
        static auto *store = new PictureStore;
        return *store;
    }

    // Makes an empty entry for a window not seen before, so callers run update first to have a
    // surface in it.
    WindowPicture &of(Object *win) { return pictures[win]; }

    void update(Object *win);

private:
    PictureStore()
    {
        addInvalidationObserver([this](Object *obj, Change what, ULONG detail) { invalidated(obj, what, detail); });
        // A new layout can move any object, so the boxes marked so far no longer say which pixels
        // are stale.
        onLayout([this](Object *win) { pictures[win].full = true; });
    }

    void invalidated(Object *obj, Change what, ULONG detail);
    void drawAll(cairo_t *cr, Object *win);
    void drawObject(cairo_t *cr, Object *obj);

    std::map<Object *, WindowPicture> pictures;
};

Object *windowOf(Object *obj)
{
    return isA(obj, MUIC_Window) ? obj : windowObjectOf(obj);
}

// The application's menus, for the headless menu bar.
std::vector<Object *> menusOf(Object *win)
{
    std::vector<Object *> out;
    Object *app = applicationOf(win);
    Object *strip = app ? appMenustrip(app) : nullptr;
    if (strip) {
        for (Object *m : childrenOf(strip)) {
            if (isA(m, MUIC_Menu)) {
                out.push_back(m);
            }
        }
    }
    return out;
}

LONG barHeight(Object *win)
{
    // The font's line height plus 8 pixels, so a line height of 15 gives a bar of 23. It is 0
    // without menus, and the window's content then starts at the top of the surface.
    return menusOf(win).empty() ? 0 : Fonts::instance().lineHeight(MUIV_Font_Normal) + 8;
}

void paintMenuBar(cairo_t *cr, Object *win, LONG width, LONG height)
{
    fillBox(cr, 0, 0, width, height, colours::menuBar);
    setColour(cr, colours::shadow);
    cairo_set_line_width(cr, 1);
    // A one pixel wide line is centred on its path. With a height of 23 it runs at 22.5 and fills
    // pixel row 22 exactly, instead of smearing over two rows.
    cairo_move_to(cr, 0, height - 0.5);
    cairo_line_to(cr, width, height - 0.5);
    cairo_stroke(cr);
    double x = 8;
    Object *app = applicationOf(win);
    // The bar is painted only when menusOf found menus, which needs a menustrip, so there is one
    // to ask here. A disabled strip greys every title, whatever the single menus say.
    const bool stripOn = readAttr(appMenustrip(app), MUIA_Menustrip_Enabled) == 1;
    for (Object *menu : menusOf(win)) {
        const auto *title = reinterpret_cast<const char *>(readAttr(menu, MUIA_Menu_Title));
        RichText t(title ? title : "", MUIV_Font_Normal);
        const bool on = stripOn && readAttr(menu, MUIA_Menu_Enabled) == 1;
        const double grey = on ? 0.0 : 0.55;
        const double pen[3] = {grey, grey, grey};
        t.draw(cr, x, 0, t.width(), height, pen);
        x += t.width() + 16;
    }
}

void PictureStore::invalidated(Object *obj, Change what, ULONG detail)
{
    if (!obj) {
        return;
    }
    if (what == Change::WindowClosed) {
        // Frees the surface with its marks. If the window opens again, its new entry starts with
        // `full` set.
        pictures.erase(obj);
        return;
    }
    Object *win = windowOf(obj);
    if (!win) {
        // Menus and the application: every window shows the menu bar.
        if (isA(obj, MUIC_Menustrip) || isA(obj, MUIC_Menu) || isA(obj, MUIC_Menuitem)) {
            for (auto &[w, p] : pictures) {
                p.full = true;
            }
        }
        return;
    }
    auto it = pictures.find(win);
    if (it == pictures.end()) {
        return;  // drawn whole when first asked for
    }
    WindowPicture &p = it->second;
    if (obj == win || what == Change::ChildAdded || what == Change::ChildRemoved || what == Change::WindowOpened) {
        p.full = true;
        return;
    }
    // For a redrawn list, `detail` is the row's number unless it is kWholeObject, which falls
    // through and marks the whole list.
    if (what == Change::ListRedrawn && detail != kWholeObject) {
        p.rows[obj].insert(static_cast<LONG>(detail));
        return;
    }
    // The tabs of a page group are drawn by their Title.
    Object *parent = parentOf(obj);
    p.objects.insert(parent && isA(parent, MUIC_Title) ? parent : obj);
}

void PictureStore::drawAll(cairo_t *cr, Object *win)
{
    LONG w = 0;
    LONG h = 0;
    windowSize(win, w, h);
    const LONG bar = barHeight(win);
    if (bar > 0) {
        paintMenuBar(cr, win, w, bar);
    }
    cairo_save(cr);
    // Layout coordinates start below the menu bar, so everything from here on is shifted down by
    // its height.
    cairo_translate(cr, 0, bar);
    fillBox(cr, 0, 0, w, h, colours::window);
    paintObject(cr, rootOf(win), false);
    cairo_restore(cr);
}

void PictureStore::drawObject(cairo_t *cr, Object *obj)
{
    const AreaData *d = areaData(obj);
    if (!d || !visible(obj)) {
        return;
    }
    cairo_save(cr);
    cairo_rectangle(cr, d->left, d->top, d->width, d->height);
    cairo_clip(cr);
    // What shows behind it: its group's background, or the window's.
    Object *parent = parentOf(obj);
    // The old pixels are wiped first, because an object without a background of its own would
    // otherwise be drawn over its former look. The clip set above keeps the wipe inside the
    // object's box.
    setColour(cr, parent ? backdropOf(parent) : colours::window);
    cairo_paint(cr);
    const bool greyed = parentOf(obj) && insideDisabled(parentOf(obj));
    // With `greyed` set, paintObject leaves the greyed look to the disabled ancestor. That
    // ancestor is not being drawn in this pass, so the look is laid over this object's box here.
    paintObject(cr, obj, greyed);
    if (greyed) {
        paintDisabled(cr, obj);
    }
    cairo_restore(cr);
}

void PictureStore::update(Object *win)
{
    // Must come before the marks are read: a layout made here sets `full` through the observer,
    // and the sizes below are then current.
    ensureLayout(win);
    WindowPicture &p = pictures[win];
    LONG w = 0;
    LONG h = 0;
    // Without a size nothing is drawn, and the marks stay for a later update.
    if (!windowSize(win, w, h)) {
        return;
    }
    const LONG bar = barHeight(win);
    // The surface holds the bar and the content: a 400 by 300 window with a bar of 23 needs 400 by
    // 323. A new surface has no earlier drawing to build on, so it is drawn whole.
    if (!p.surface || cairo_image_surface_get_width(p.surface.get()) != w ||
        cairo_image_surface_get_height(p.surface.get()) != h + bar) {
        p.surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h + bar));
        p.full = true;
    }
    // What changed is taken first: the display code that drawing runs may
    // change more, which is drawn at the next update.
    const bool full = p.full;
    const std::set<Object *> changed = std::move(p.objects);
    const std::map<Object *, std::set<LONG>> changedRows = std::move(p.rows);
    p.full = false;
    // A moved-from container may still hold something by the language's rules, so both are emptied
    // explicitly before drawing can add new marks.
    p.objects.clear();
    p.rows.clear();
    Cairo cr(cairo_create(p.surface.get()));
    if (full) {
        drawAll(cr.get(), win);
    } else {
        cairo_translate(cr.get(), 0, bar);
        // Objects inside another redrawn object are drawn with it.
        std::set<Object *> objects;
        for (Object *o : changed) {
            bool covered = false;
            // Walks up the ancestors until one is marked too. If a group and a text inside it both
            // changed, only the group is kept, and drawing it draws the text.
            for (Object *a = parentOf(o); a && !covered; a = parentOf(a)) {
                covered = changed.count(a) != 0;
            }
            if (!covered) {
                objects.insert(o);
            }
        }
        for (Object *o : objects) {
            setColour(cr.get(), colours::window);
            drawObject(cr.get(), o);
        }
        for (const auto &[list, rows] : changedRows) {
            // A list already drawn above needs no row painting. One that is disabled is drawn
            // whole, since a row painted alone would lack the greyed look; for an invisible one
            // drawObject returns at once.
            if (objects.count(list) || !visible(list) || insideDisabled(list)) {
                if (!objects.count(list)) {
                    setColour(cr.get(), colours::window);
                    drawObject(cr.get(), list);
                }
                continue;
            }
            for (LONG row : rows) {
                // When a row can't be painted alone, drawing the whole list covers the remaining
                // rows too, so the loop ends.
                if (!paintListRow(cr.get(), list, row)) {
                    setColour(cr.get(), colours::window);
                    drawObject(cr.get(), list);
                    break;
                }
            }
        }
    }
    // Completes pending drawing before anyone reads the surface's pixels directly.
    cairo_surface_flush(p.surface.get());
}

// Copies the pixels out, so the result outlives the surface. A null surface or one in an error
// state gives an empty Picture.
Picture toPicture(cairo_surface_t *s)
{
    Picture pic;
    if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        return pic;
    }
    cairo_surface_flush(s);
    pic.width = cairo_image_surface_get_width(s);
    pic.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char *data = cairo_image_surface_get_data(s);
    pic.pixels.resize(static_cast<size_t>(pic.width) * pic.height);
    for (int y = 0; y < pic.height; ++y) {
        // Rows in the surface are `stride` bytes apart, which may exceed the pixels' own width,
        // while the copy is packed: at width 100, row 2 lands at index 200.
        const auto *row = reinterpret_cast<const uint32_t *>(data + static_cast<size_t>(y) * stride);
        std::copy(row, row + pic.width, pic.pixels.begin() + static_cast<size_t>(y) * pic.width);
    }
    return pic;
}

}  // namespace

}  // namespace sim

namespace sim::detail {

Picture readPictureFile(const std::string &path)
{
    Surface s(cairo_image_surface_create_from_png(path.c_str()));
    if (cairo_surface_get_type(s.get()) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(s.get()) != CAIRO_FORMAT_ARGB32) {
        // Converts RGB24 and other formats to the picture's ARGB words.
        Surface conv(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(s.get()),
                                                cairo_image_surface_get_height(s.get())));
        Cairo cr(cairo_create(conv.get()));
        cairo_set_source_surface(cr.get(), s.get(), 0, 0);
        cairo_paint(cr.get());
        // Cairo reports an unreadable file through the surface's status, not a null pointer, so
        // the source's status decides between the converted copy and an empty Picture.
        return cairo_surface_status(s.get()) == CAIRO_STATUS_SUCCESS ? toPicture(conv.get()) : Picture {};
    }
    return toPicture(s.get());
}

void redrawPicture(Object *window)
{
    if (isA(window, MUIC_Window) && windowOpen(window)) {
        PictureStore::instance().update(window);
    }
}

Picture pictureOf(Object *window)
{
    if (!isA(window, MUIC_Window) || !windowOpen(window)) {
        return Picture {};
    }
    PictureStore &store = PictureStore::instance();
    store.update(window);
    return toPicture(store.of(window).surface.get());
}

bool savePictureOf(Object *window, const std::string &path)
{
    if (!isA(window, MUIC_Window) || !windowOpen(window)) {
        return false;
    }
    PictureStore &store = PictureStore::instance();
    store.update(window);
    cairo_surface_t *s = store.of(window).surface.get();
    return s && cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

LONG menuBarHeightOf(Object *window)
{
    // Unlike the picture functions, this also answers for a window that is not open.
    return isA(window, MUIC_Window) ? barHeight(window) : 0;
}

// The surface stays the store's: callers must not destroy it. A later update may replace it when
// the size changes, and closing the window frees it, so ask again instead of keeping the pointer.
cairo_surface_t *windowSurface(Object *win)
{
    if (!isA(win, MUIC_Window) || !windowOpen(win)) {
        return nullptr;
    }
    PictureStore &store = PictureStore::instance();
    store.update(win);
    return store.of(win).surface.get();
}

}  // namespace sim::detail
