/*
 * Shows diffs, files and texts in a group with two pages: one list, or two lists side by side that
 * scroll together. showDiff keeps the content, the word flag and the line form as members and
 * hands over to render, which picks the page by mode; setMode draws from the same members again.
 * Plain text, pictures and single files bypass render and go to the single page, while a pair of
 * files goes to the split page whatever the mode.
 */
#include "Components/Content/ComposedContentView.hpp"

#include <datatypes/datatypes.h>
#include <libraries/mui.h>

#include <utility>

#include "AOS/DataTypes/DataTypeInfo.hpp"
#include "Components/Content/ContentModes.hpp"
#include "Components/Content/DiffTextRenderer.hpp"
#include "Components/Content/FilePreviewText.hpp"
#include "Components/Content/UnifiedRowsAhead.hpp"
#include "Components/Content/UnifiedWordRowsAhead.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"
#include "MUI/BalanceBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/Notifier.hpp"

namespace Components {

namespace {

// One file in one view, by its datatype.
void showFileIn(ContentView& view, const std::string& path)
{
    const AOS::DataTypes::DataTypeInfo info = AOS::DataTypes::getDataTypeInfo(path);
    if (info.groupId == GID_PICTURE) {
        view.showPicture(path);
    } else if (info.groupId == GID_TEXT) {
        // A text that .gitattributes calls binary may be one huge line.
        view.showRaw(Content(filePreviewText(path), false), false);
    } else {
        // A file of another datatype group is not displayed, only its group is named.
        view.showText(Text::Messages[7] + "\n" + AOS::DataTypes::groupName(info.groupId));
    }
}

// Either list follows the other's scroll position and active row; a set
// that changes nothing notifies nothing, which ends the exchange.
void synchronise(const MUI::List& left, const MUI::List& right)
{
    const AOS::ValueObject every = MCC::everyTime();
    MUI::Notifier(right, MUIA_List_TopPixel, every).to(left).setTopPixel(true);
    MUI::Notifier(left, MUIA_List_TopPixel, every).to(right).setTopPixel(true);
    MUI::Notifier(right, MUIA_List_Active, every).to(left).setActive(true);
    MUI::Notifier(left, MUIA_List_Active, every).to(right).setActive(true);
}

}  // namespace

// left is made with Deleted and right with Added, so the old version belongs on the left, where
// showFiles puts it too.
ComposedContentView::ComposedContentView(const std::string& clearText, const std::string& emptyText, LONG mode,
                                         bool hideHeader)
    : clearText(clearText),
      mode(mode),
      hideHeader(hideHeader),
      single(Text::Messages[3], emptyText, false, Git::FileStatus::None),
      left(Text::Messages[0], emptyText, true, Git::FileStatus::Deleted),
      right(Text::Messages[0], emptyText, true, Git::FileStatus::Added)
{
    splitGroup = MUI::GroupBuilder()
                     .tagHoriz(true)
                     .tagChild(left.object())
                     .tagChild(MUI::BalanceBuilder().object())
                     .tagChild(right.object())
                     .object();
    // The order of the children sets the page numbers: SinglePage must stand for the first child
    // and SplitPage for the second.
    pages = MUI::GroupBuilder().tagPageMode(true).tagChild(single.object()).tagChild(splitGroup).object();
    synchronise(left.getSplitList(), right.getSplitList());
}

void ComposedContentView::clear()
{
    pages.setActivePage(SinglePage);
    // With no current repository the single view goes back to the text it was built with; the
    // split lists, not visible now, take clearText either way.
    const bool noRepository = RepositoryManagerCore::instance().current() == nullptr;
    single.clear(noRepository ? Text::Messages[3] : clearText);
    left.clear(clearText);
    right.clear(clearText);
}

void ComposedContentView::showText(const std::string& text)
{
    single.showText(text);
    pages.setActivePage(SinglePage);
}

void ComposedContentView::showImage(const std::string& path)
{
    single.showPicture(path);
    pages.setActivePage(SinglePage);
}

void ComposedContentView::showDiff(const Content& content, bool wordDiff)
{
    // The explicit copy is an rvalue and so picks the moving overload; passing content itself
    // would call this function again without end.
    showDiff(Content(content), wordDiff);
}

void ComposedContentView::showDiff(Content&& content, bool wordDiff, Content&& lineForm,
                                   DiffTextRenderer::RowsAhead* ahead)
{
    // The rows of every list may show the old content's lines.
    for (ContentView* view : {&single, &left, &right}) {
        view->dropRows();
    }
    this->content = std::move(content);
    this->wordDiff = wordDiff;
    this->lineForm = std::move(lineForm);
    render(ahead);
}

std::unique_ptr<DiffTextRenderer::RowsAhead> ComposedContentView::rowsAhead(bool wordDiff) const
{
    // Only the unified form has rows to prepare ahead. Other modes get null, and in split mode
    // render does not use ahead at all.
    if (mode != ContentMode::Unified) {
        return nullptr;
    }
    if (wordDiff) {
        return std::make_unique<DiffTextRenderer::UnifiedWordRowsAhead>(hideHeader);
    }
    return std::make_unique<DiffTextRenderer::UnifiedRowsAhead>(hideHeader);
}

void ComposedContentView::setMode(LONG mode)
{
    // Setting the same mode again would only rebuild the rows already made for it.
    if (mode == this->mode) {
        return;
    }
    this->mode = mode;
    render();
}

void ComposedContentView::showFile(const std::string& path)
{
    showFileIn(single, path);
    pages.setActivePage(SinglePage);
}

void ComposedContentView::showFiles(const std::string& oldFile, const std::string& newFile)
{
    pages.setActivePage(SplitPage);
    showFileIn(left, oldFile);
    showFileIn(right, newFile);
}

void ComposedContentView::render(DiffTextRenderer::RowsAhead* ahead)
{
    if (mode == ContentMode::Split) {
        pages.setActivePage(SplitPage);
        // Both lists are handed over in one call, and both views below get the same content and
        // flags. lineForm is passed as the member's address, so it outlives this call, but the
        // next showDiff replaces its value.
        DiffTextRenderer::renderSplit(content, hideHeader, wordDiff, left.getSplitList(), right.getSplitList(),
                                      &lineForm);
        left.show(content, mode, hideHeader, wordDiff, &lineForm);
        right.show(content, mode, hideHeader, wordDiff, &lineForm);
        return;
    }
    pages.setActivePage(SinglePage);
    single.show(content, mode, hideHeader, wordDiff, &lineForm, ahead);
}

}  // namespace Components
