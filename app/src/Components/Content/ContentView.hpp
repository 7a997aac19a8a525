#pragma once

#include <string>

#include <exec/types.h>

#include "AOS/Content.hpp"
#include "Components/Info/LabelInfo.hpp"
#include "Components/MCC/ActionDispatcherRoot.hpp"
#include "Components/Root.hpp"
#include "Git/FileStatus.hpp"
#include "MUI/Dtpic.hpp"
#include "MUI/Floattext.hpp"
#include "MUI/Group.hpp"
#include "MUI/List.hpp"

namespace DiffTextRenderer {
class RowsAhead;
}

namespace Components {

// One pane of content, a page group with a page for each kind: a message,
// a text, the unified list, the split list and a picture. Showing content
// only switches the page and fills one object. The view is the dispatcher
// of its two lists and answers none of their calls.
class ContentView : public Root<MUI::Group>, public MCC::ActionDispatcherRoot {
public:
    enum Page : LONG { MessagePage = 0, TextPage = 1, UnifiedPage = 2, SplitPage = 3, PicturePage = 4 };

    // With statusHeader, a header naming headerStatus stands over the
    // picture (the halves of a split page: Deleted left, Added right).
    ContentView(const std::string& firstText, const std::string& emptyText, bool statusHeader,
                Git::FileStatus headerStatus);

    const MUI::Group& root() const override { return pages; }

    // The message page with the text; the text and the unified list are
    // emptied. The split list keeps its rows until its next rendering.
    void clear(const std::string& text);
    // The message page: the first line as label, the second as info.
    void showText(const std::string& text);
    void showPicture(const std::string& path);
    // The content in a display mode (0 to 4); an empty text shows the
    // empty-content text, except in mode 4, whose list the owner has filled.
    // Any other mode changes nothing. The unified list's rows of the line
    // form show the content's own lines: the content must stay unchanged
    // until the view shows another or its rows are dropped.
    // lineForm: git's line form of a word-form content, where there is one.
    // ahead: the unified list's rows made while git's output arrived, used
    // when they are the content's.
    void show(const Content& content, LONG mode, bool hideHeader, bool wordDiff, const Content* lineForm = nullptr,
              DiffTextRenderer::RowsAhead* ahead = nullptr);
    // Empties both lists, whose rows may show the lines of a content that is
    // about to go.
    void dropRows();
    // The content unchanged on the text page.
    void showRaw(const Content& content, bool hideHeader);

    const LabelInfo& getLabel() const { return label; }
    const MUI::Floattext& getTextView() const { return textView; }
    const MUI::List& getUnifiedList() const { return unifiedList; }
    const MUI::List& getSplitList() const { return splitList; }
    const MUI::Dtpic& getPicture() const { return picture; }
    const MUI::Group& getPictureGroup() const { return pictureGroup; }

private:
    std::string emptyText;
    LabelInfo label;
    MUI::Floattext textView;
    MUI::List unifiedList;
    MUI::List splitList;
    MUI::Dtpic picture;
    MUI::Group pictureGroup;
    MUI::Group pages;
};

}  // namespace Components
