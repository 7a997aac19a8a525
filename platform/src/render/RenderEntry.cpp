// The render module's entry table (RenderEntry.h). Everything else in the
// module is hidden; the platform library reaches it through this table.

#include "render/RenderEntry.h"

#include <cairo.h>

#include <libraries/mui.h>

#include "render/EditState.h"
#include "render/Fonts.h"
#include "render/Images.h"
#include "render/RichText.h"
#include "render/WindowSurface.h"

namespace sim::detail {

// Pictures.cpp.
Picture readPictureFile(const std::string &path);
// Repeated here by hand from Pictures.cpp, so a changed signature there has to be changed here as
// well.
void redrawPicture(Object *window);
Picture pictureOf(Object *window);
bool savePictureOf(Object *window, const std::string &path);
LONG menuBarHeightOf(Object *window);

namespace {

TextSize measureRichText(const std::string &raw, LONG muiFont, char align)
{
    const RichText text(raw, muiFont, align);
    return TextSize {text.width(), text.height()};
}

// On failure `width` and `height` are left as the caller had them.
bool measurePicture(const std::string &path, LONG &width, LONG &height)
{
    cairo_surface_t *picture = loadPicture(path);
    if (!picture) {
        return false;
    }
    width = cairo_image_surface_get_width(picture);
    height = cairo_image_surface_get_height(picture);
    return true;
}

// Images have no text form: a desktop label leaves them out.
gboolean isShape(PangoAttribute *attribute, gpointer)
{
    return attribute->klass->type == PANGO_ATTR_SHAPE;
}

// Lays the text out in the normal font and takes each line apart into plain text, alignment and
// serialised Pango attributes, so the result needs no layout to stay alive.
std::vector<StyledLine> linesOf(const std::string &raw, char align)
{
    const RichText text(raw, MUIV_Font_Normal, align);
    std::vector<StyledLine> lines;
    for (const RichLine &line : text.lines()) {
        StyledLine styled;
        styled.text = pango_layout_get_text(line.layout);
        styled.align = line.align;
        if (PangoAttrList *attributes = pango_layout_get_attributes(line.layout)) {
            // The layout owns its attribute list, and filtering removes the matches from the list
            // it is given, so it works on a copy. The filter returns the removed attributes as a
            // list of their own, or null if none matched; both lists are released here.
            PangoAttrList *copy = pango_attr_list_copy(attributes);
            if (PangoAttrList *shapes = pango_attr_list_filter(copy, isShape, nullptr)) {
                pango_attr_list_unref(shapes);
            }
            char *serialised = pango_attr_list_to_string(copy);
            styled.attributes = serialised ? serialised : "";
            g_free(serialised);
            pango_attr_list_unref(copy);
        }
        lines.push_back(std::move(styled));
    }
    return lines;
}

// Filled by position, so the order must follow RenderEntry's fields. Neighbours such as
// stringIndexAt and editorIndexAt have the same type, and swapping them would still compile.
const RenderEntry entry {
    [] { static_cast<void>(Fonts::fontFiles()); },
    [](LONG muiFont) { return Fonts::instance().lineHeight(muiFont); },
    [](LONG muiFont, const std::string &text) { return Fonts::instance().textWidth(muiFont, text); },
    measureRichText,
    measurePicture,
    specPath,
    stringIndexAt,
    editorIndexAt,
    scrollEditor,
    keepEditorCursorInView,
    listRowBox,
    scrollListSideways,
    scrollKnob,
    redrawPicture,
    pictureOf,
    savePictureOf,
    readPictureFile,
    menuBarHeightOf,
    windowSurface,
    linesOf,
};

}  // namespace

}  // namespace sim::detail

// C linkage keeps the name unmangled, as the loader looks it up by that exact string with dlsym.
// The table is a constant of the module, so the pointer holds as long as the module stays loaded.
extern "C" __attribute__((visibility("default"))) const sim::detail::RenderEntry *quillmere_render_entry()
{
    return &sim::detail::entry;
}
