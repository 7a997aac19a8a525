/*
 * Builds GTK labels from text with escapes. The lines that styledLines yields are gathered in a
 * StyledRun, which joins them into one string and one Pango attribute list, then hands both to a
 * label. One path makes a label for each stretch of equal alignment, the other fills a label it is
 * given.
 */
#include "desktop/gtk/EscapedLabels.h"

#include <cstddef>
#include <vector>

#include "render/Measure.h"

namespace sim::desktop {

namespace {

// Lines joined by line feeds, with their styles, as one label shows them.
class StyledRun {
public:
    StyledRun() : attributes(pango_attr_list_new()) {}
    ~StyledRun() { pango_attr_list_unref(attributes); }
    // The destructor drops the one reference to the list, so a copy would drop it twice.
    StyledRun(const StyledRun &) = delete;
    StyledRun &operator=(const StyledRun &) = delete;

    void add(const detail::StyledLine &line)
    {
        if (lines++ > 0) {
            text += '\n';
        }
        // Taken after the line feed is added, in bytes as Pango counts: after "ab", the next line
        // starts at 3 and its range 0 to 1 becomes 3 to 4.
        const auto offset = static_cast<guint>(text.size());
        text += line.text;
        PangoAttrList *styles = pango_attr_list_from_string(line.attributes.c_str());
        // Styles that can't be parsed leave the line's text in place, unstyled.
        if (!styles) {
            return;
        }
        GSList *all = pango_attr_list_get_attributes(styles);
        for (GSList *at = all; at; at = at->next) {
            auto *attribute = static_cast<PangoAttribute *>(at->data);
            attribute->start_index += offset;
            // An open end has to become this line's end, or the style would run on into the lines
            // added later.
            attribute->end_index = attribute->end_index == PANGO_ATTR_INDEX_TO_TEXT_END
                                       ? offset + static_cast<guint>(line.text.size())
                                       : attribute->end_index + offset;
            pango_attr_list_insert(attributes, attribute);  // takes it
        }
        // Frees the list's nodes alone; the attributes, copies made for this call, now belong to
        // the run's list.
        g_slist_free(all);
        pango_attr_list_unref(styles);
    }

    void showIn(GtkLabel *label) const
    {
        gtk_label_set_text(label, text.c_str());
        gtk_label_set_attributes(label, attributes);
    }

private:
    std::string text;
    PangoAttrList *attributes;
    int lines = 0;
};

}  // namespace

GtkWidget *escapedText(const std::string &raw, char align)
{
    GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    const std::vector<detail::StyledLine> lines = detail::styledLines(raw, align);
    for (std::size_t first = 0; first < lines.size();) {
        std::size_t end = first;
        StyledRun run;
        // The first line always matches itself, so each pass takes at least one line and the outer
        // loop ends. Alignments l, l, c give two labels.
        while (end < lines.size() && lines[end].align == lines[first].align) {
            run.add(lines[end++]);
        }
        GtkWidget *label = gtk_label_new(nullptr);
        run.showIn(GTK_LABEL(label));
        const char a = lines[first].align;
        gtk_label_set_justify(GTK_LABEL(label), a == 'c' ? GTK_JUSTIFY_CENTER : a == 'r' ? GTK_JUSTIFY_RIGHT
                                                                                          : GTK_JUSTIFY_LEFT);
        // Justify lines up the lines within the label's text; xalign places that text in the
        // label's width, which a single line needs too.
        gtk_label_set_xalign(GTK_LABEL(label), a == 'c' ? 0.5F : a == 'r' ? 1.0F : 0.0F);
        gtk_label_set_selectable(GTK_LABEL(label), FALSE);
        gtk_box_append(GTK_BOX(box), label);
        first = end;
    }
    return box;
}

void setEscapedText(GtkLabel *label, const std::string &raw)
{
    StyledRun run;
    for (const detail::StyledLine &line : detail::styledLines(raw, 'l')) {
        run.add(line);
    }
    run.showIn(label);
}

}  // namespace sim::desktop
