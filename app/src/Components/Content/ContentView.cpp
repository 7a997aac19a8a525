/*
 * Builds a page group of five pages, whose show methods switch the page and fill the object on it.
 * The text modes end in the Floattext object and the unified mode in the unified list. The split
 * list gets its rows from outside, through getSplitList(), and show() only brings its page
 * forward. In the other modes an empty content is diverted to the message page before a renderer
 * runs.
 */
#include "Components/Content/ContentView.hpp"

#include "AOS/SafeFormat.hpp"

#include <libraries/mui.h>

#include "Components/Content/ContentModes.hpp"
#include "Components/Content/DiffTextRenderer.hpp"
#include "Components/MCC/ContentListBuilder.hpp"
#include "Components/MCC/ContentSplitListBuilder.hpp"
#include "Core/Images.hpp"
#include "MUI/DtpicBuilder.hpp"
#include "MUI/FloattextBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/ScrollgroupBuilder.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/VirtgroupBuilder.hpp"

namespace Components {

namespace {

constexpr LONG TabSize = 4;
constexpr LONG UnifiedWeight = 100;
constexpr LONG SplitWeight = 500;
constexpr LONG NoScroller = 3;  // the split page's lists scroll together
constexpr LONG HorizontalScroller = 1;

}  // namespace

// firstText stands on the message page until something is shown; emptyText is kept for show().
ContentView::ContentView(const std::string& firstText, const std::string& emptyText, bool statusHeader,
                         Git::FileStatus headerStatus)
    : emptyText(emptyText), label(firstText)
{
    textView = MUI::FloattextBuilder()
                   .tagTabSize(TabSize)
                   .tagFrame(MUIV_Frame_ReadList)
                   .tagFont(MUIV_Font_Fixed)
                   .object();
    unifiedList = MCC::ContentListBuilder()
                      .tagWeight(UnifiedWeight)
                      .tagCycleChain(1)
                      .tagFormat(contentListFormat(ContentMode::Unified))
                      .tagFrame(MUIV_Frame_ReadList)
                      .tagFont(MUIV_Font_Fixed)
                      .object(this);
    splitList = MCC::ContentSplitListBuilder()
                    .tagWeight(SplitWeight)
                    .tagCycleChain(1)
                    .tagFormat(contentListFormat(ContentMode::Split))
                    .tagFrame(MUIV_Frame_ReadList)
                    .tagFont(MUIV_Font_Fixed)
                    .tagScrollerPos(NoScroller)
                    .tagHScrollerVisibility(HorizontalScroller)
                    .object(this);
    picture = MUI::DtpicBuilder().tagName(Images::Common[1]).object();
    // The picture stays centred; scroll bars appear only when it is larger
    // than the pane.
    const MUI::Group centred = MUI::GroupBuilder()
                                   .tagChild(MUI::MakeObject::HVSpace())
                                   .tagChild(MUI::MakeObject::HCenter(picture))
                                   .tagChild(MUI::MakeObject::HVSpace())
                                   .object();
    const MUI::Virtgroup virtgroup = MUI::VirtgroupBuilder().tagHoriz(true).tagChild(centred).object();
    pictureGroup =
        MUI::GroupBuilder().tagChild(MUI::ScrollgroupBuilder().tagAutoBars(true).tagContents(virtgroup).object()).object();
    // The children must stand in the order of the Page enum, since setActivePage() picks them by
    // position: unifiedList is child 2, which is UnifiedPage.
    pages = MUI::GroupBuilder()
                .tagPageMode(true)
                .tagChild(label.object())
                .tagChild(textView)
                .tagChild(unifiedList)
                .tagChild(splitList)
                .tagChild(pictureGroup)
                .object();
    if (statusHeader) {
        const std::string headerText = Git::fileStatusColorEscape(headerStatus) + Git::fileStatusName(headerStatus);
        const MUI::Text header = MUI::TextBuilder()
                                     .tagFont(MUIV_Font_Tiny)
                                     .tagFrame(MUIV_Frame_Group)
                                     .tagBackground(Git::fileStatusBackgroundPenSpec(headerStatus))
                                     .tagContents(headerText)
                                     .object();
        // The header joins the outer group, above the scroll group, so that it stays in place
        // while a large picture is scrolled.
        pictureGroup.AddHead(header);
    }
}

void ContentView::clear(const std::string& text)
{
    pages.setActivePage(MessagePage);
    label.setText(text);
    // The page has been switched by now, so the two objects emptied here are no longer in view.
    textView.Clear();
    unifiedList.Clear();
}

// The current page stays as it is, so a list in view simply turns empty.
void ContentView::dropRows()
{
    // An empty list is left alone: a clearing redraws it.
    for (MUI::List* list : {&unifiedList, &splitList}) {
        if (list->getEntries() > 0) {
            list->Clear();
        }
    }
}

void ContentView::showText(const std::string& text)
{
    pages.setActivePage(MessagePage);
    label.setText(text);
}

void ContentView::showPicture(const std::string& path)
{
    pages.setActivePage(PicturePage);
    picture.setName(path);
    pictureGroup.Update();
}

// hideHeader and lineForm reach only the two unified renderings, wordDiff goes to every renderer
// except Raw's, and ahead serves the unified list alone.
void ContentView::show(const Content& content, LONG mode, bool hideHeader, bool wordDiff, const Content* lineForm,
                       DiffTextRenderer::RowsAhead* ahead)
{
    if (mode < ContentMode::Raw || mode > ContentMode::Split) {
        return;
    }
    // This has to precede the test for an empty text, or an empty content in mode 4 would bring up
    // the message page instead of the list.
    if (mode == ContentMode::Split) {
        pages.setActivePage(SplitPage);
        return;
    }
    if (content.text.empty()) {
        showText(emptyText);
        return;
    }
    switch (mode) {
    case ContentMode::Raw:
        pages.setActivePage(TextPage);
        textView.setText(literalLines(content.text));
        break;
    case ContentMode::ContextRaw:
        pages.setActivePage(TextPage);
        textView.setText(DiffTextRenderer::renderContextRaw(content, wordDiff));
        break;
    case ContentMode::UnifiedSimple:
        pages.setActivePage(TextPage);
        textView.setText(DiffTextRenderer::renderUnifiedSimple(content, hideHeader, wordDiff, lineForm));
        break;
    // Only Unified, mode 3, gets here, since the range test and the split branch have taken the
    // other values.
    default:
        pages.setActivePage(UnifiedPage);
        DiffTextRenderer::renderUnified(content, hideHeader, wordDiff, unifiedList, lineForm, ahead);
        break;
    }
}

// Goes through show(), so an empty text still brings up emptyText; the Raw branch makes no use of
// hideHeader.
void ContentView::showRaw(const Content& content, bool hideHeader)
{
    show(content, ContentMode::Raw, hideHeader, false);
}

}  // namespace Components
