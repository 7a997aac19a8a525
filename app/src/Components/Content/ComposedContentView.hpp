#pragma once

#include <memory>
#include <string>

#include <exec/types.h>

#include "AOS/Content.hpp"
#include "Components/Content/ContentView.hpp"
#include "Components/Content/RowsAhead.hpp"
#include "Components/Root.hpp"
#include "MUI/Group.hpp"

namespace Components {

// The diff pane of the views that show diffs: page 0 a single content view
// (messages, pictures, file texts, display modes 0 to 3), page 1 two views
// side by side (mode 4, or the two versions of a binary file). It keeps the
// last diff, so that a new display mode renders it again without git.
class ComposedContentView : public Root<MUI::Group> {
public:
    // clearText is what clear() shows; emptyText what a diff with an empty
    // text shows; mode the first display mode; hideHeader leaves the diff's
    // header lines out of every rendering.
    ComposedContentView(const std::string& clearText, const std::string& emptyText, LONG mode, bool hideHeader);

    const MUI::Group& root() const override { return pages; }

    void clear();
    void showText(const std::string& text);
    void showImage(const std::string& path);
    // Keeps the diff and renders it in the current mode. A diff in word form
    // may come with git's line form of it (lineForm, empty where there is
    // none), for the hunks whose rows the words cannot give exactly.
    void showDiff(const Content& content, bool wordDiff);
    void showDiff(Content&& content, bool wordDiff, Content&& lineForm = Content(),
                  DiffTextRenderer::RowsAhead* ahead = nullptr);
    // Something to make the rows of a diff with while git's output arrives
    // (for showDiff), where the current mode shows rows that can be made so
    // (the unified list); null elsewhere.
    std::unique_ptr<DiffTextRenderer::RowsAhead> rowsAhead(bool wordDiff) const;
    // A different mode is kept and the kept diff rendered in it.
    void setMode(LONG mode);
    LONG getMode() const { return mode; }
    // One file in the single view by its datatype: a picture, a text (up to
    // the settings' preview limit) or the binary message.
    void showFile(const std::string& path);
    // Two files side by side, the old one on the left.
    void showFiles(const std::string& oldFile, const std::string& newFile);

    const ContentView& getSingle() const { return single; }
    const ContentView& getLeft() const { return left; }
    const ContentView& getRight() const { return right; }
    const MUI::Group& getSplitGroup() const { return splitGroup; }

private:
    enum Page : LONG { SinglePage = 0, SplitPage = 1 };

    void render(DiffTextRenderer::RowsAhead* ahead = nullptr);

    std::string clearText;
    LONG mode;
    bool hideHeader;
    Content content;
    bool wordDiff = false;
    Content lineForm;
    ContentView single;
    ContentView left;
    ContentView right;
    MUI::Group splitGroup;
    MUI::Group pages;
};

}  // namespace Components
