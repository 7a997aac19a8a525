/*
 * Builds a page of MUI objects once, in the constructor, and afterwards only changes its texts and
 * what it shows, as events arrive on the bus. The start-up event connects the buttons to the
 * application, refresh and stash events recount the stashes of the current repository, and a
 * remote address decides whether the row for the hosting service appears. The events share no
 * data: each route writes its own texts and then shows or hides its own part of the page.
 */
#include "Components/Diff/NoLocalChanges.hpp"

#include <libraries/mui.h>

#include "AOS/SafeFormat.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Core/EventBus.hpp"
#include "Core/Images.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/ReturnId.hpp"
#include "Core/Text.hpp"
#include "Git/ServiceManagerCore.hpp"
#include "Git/TypedRemote.hpp"
#include "MUI/ApplicationContextCore.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ImageBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/ScrollgroupBuilder.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/VirtgroupBuilder.hpp"

namespace Components {

namespace {

// Stands in the stash count, the host description and the host button until an event supplies
// their real text.
const std::string NoLocalChangesDashes = "--";

// The object between two zero-width spaces, so that it stands centred.
Object* centred(Object* object)
{
    // The first object() builds the group wrapper and the second takes the raw Object* out of it,
    // which is what tagChild and this function's callers work with. Spacing 0 keeps the two empty
    // objects from adding a gap of their own.
    return MUI::GroupBuilder()
        .tagHoriz(true)
        .tagSpacing(0)
        .tagChild(MUI::MakeObject::HSpace(0))
        .tagChild(object)
        .tagChild(MUI::MakeObject::HSpace(0))
        .object()
        .object();
}

// A suggestion: its description, a space and its button.
Object* suggestion(Object* label, Object* button)
{
    // The flexible space takes up the slack of the row, so the label stays at the left edge and
    // the button at the right, whatever the width of their texts.
    return MUI::GroupBuilder().tagHoriz(true).tagChild(label).tagChild(MUI::MakeObject::HVSpace()).tagChild(button).object().object();
}

}  // namespace

// Members are initialised in the order the header declares them, and stashBox and hostRow take
// other members as children. The count text and its button must therefore stay declared before
// stashBox, and the host texts before hostRow; otherwise a group would be built from objects that
// do not exist yet. The page itself is put together in the body, once all its parts are there.
NoLocalChanges::NoLocalChanges()
    : stashCountText(MUI::MakeObject::FreeLLabel(NoLocalChangesDashes)),
      viewStashButton(MUI::MakeObject::SimpleButton(Text::Labels[244])),
      stashBox(MUI::GroupBuilder()
                   .tagFrame(MUIV_Frame_Group)
                   .tagBackground(MUII_GroupBack)
                   .tagChild(MUI::TextBuilder().tagContents(Text::Messages[57]).object())
                   .tagChild(MUI::GroupBuilder()
                                 .tagHoriz(true)
                                 .tagChild(stashCountText)
                                 .tagChild(MUI::MakeObject::HVSpace())
                                 .tagChild(viewStashButton)
                                 .object())
                   .object()),
      openInEditorButton(MUI::MakeObject::SimpleButton(Text::Labels[241])),
      showInAmbientButton(MUI::MakeObject::SimpleButton(Text::Labels[242])),
      hostSeparator(MUI::MakeObject::HBar(0)),
      hostDescriptionText(MUI::MakeObject::FreeLLabel(NoLocalChangesDashes)),
      hostButton(MUI::MakeObject::SimpleButton(NoLocalChangesDashes)),
      hostRow(MUI::GroupBuilder()
                  .tagHoriz(true)
                  .tagShowMe(false)
                  .tagChild(hostDescriptionText)
                  .tagChild(MUI::MakeObject::HVSpace())
                  .tagChild(hostButton)
                  .object())
{
    // Matches hostRow, which is built with tagShowMe(false): both stay hidden until a remote
    // address with a known host arrives.
    hostSeparator.setShowMe(false);
    // Two lines of text at the left and an image at the right. The image is fixed at 48 by 48, and
    // the two free flags let MUI scale the picture to that size.
    const MUI::Group title = MUI::GroupBuilder()
                                 .tagHoriz(true)
                                 .tagChild(MUI::GroupBuilder()
                                               .tagChild(MUI::TextBuilder()
                                                             .tagContents(Text::Messages[4])
                                                             .tagFont(MUIV_Font_Big)
                                                             .object())
                                               .tagChild(MUI::TextBuilder()
                                                             .tagContents(Text::Messages[5])
                                                             .tagFont(MUIV_Font_Normal)
                                                             .object())
                                               .object())
                                 .tagChild(MUI::MakeObject::HVSpace())
                                 .tagChild(MUI::ImageBuilder()
                                               .tagImagePath(Images::Common[0])
                                               .tagFixWidth(48)
                                               .tagFixHeight(48)
                                               .tagFreeHoriz(true)
                                               .tagFreeVert(true)
                                               .object())
                                 .object();
    // The host separator and its row come last, so hiding the two together leaves neither a loose
    // line nor a gap between the other suggestions.
    const MUI::Group suggestions =
        MUI::GroupBuilder()
            .tagFrame(MUIV_Frame_Group)
            .tagChild(MUI::MakeObject::HVSpace())
            .tagChild(suggestion(MUI::MakeObject::FreeLLabel(Text::Messages[54]), openInEditorButton.object()))
            .tagChild(MUI::MakeObject::HBar(0))
            .tagChild(suggestion(MUI::MakeObject::FreeLLabel(Text::Messages[55]), showInAmbientButton.object()))
            .tagChild(hostSeparator)
            .tagChild(hostRow)
            .tagChild(MUI::MakeObject::HVSpace())
            .object();
    // The flexible spaces at the top and bottom keep the content in the middle of a page taller
    // than it needs. The stash box is a child of its own above the suggestions, so they close up
    // when it is hidden.
    const MUI::Group column = MUI::GroupBuilder()
                                  .tagChild(MUI::MakeObject::HVSpace())
                                  .tagChild(centred(title.object()))
                                  .tagChild(centred(MUI::GroupBuilder()
                                                        .tagChild(centred(stashBox.object()))
                                                        .tagChild(suggestions)
                                                        .object()
                                                        .object()))
                                  .tagChild(MUI::MakeObject::HVSpace())
                                  .object();
    // The column sits in a virtual group, so a window smaller than the content scrolls it instead
    // of being forced to the content's full size.
    page = MUI::ScrollgroupBuilder()
               .tagContents(MUI::VirtgroupBuilder().tagHoriz(true).tagChild(column).object())
               .tagScrollFlag(true)
               .object();

    EventBus& bus = EventBus::instance();
    // The class is both an EventHandler and a StringEventHandler, so the cast states which of the
    // two interfaces is registered. The ids here carry no text and arrive in onEvent; the remote
    // address arrives in onStringEvent.
    for (const int id : {EventId::AppStarted, EventId::Refresh, EventId::StashesChanged, EventId::StashPopped}) {
        bus.subscribe(id, static_cast<EventHandler*>(this));
    }
    bus.subscribe(EventId::RemoteUrlChanged, static_cast<StringEventHandler*>(this));
}

void NoLocalChanges::onEvent(int eventId)
{
    switch (eventId) {
    case EventId::AppStarted:
        installButtons();
        break;
    case EventId::Refresh:
    case EventId::StashesChanged:
    case EventId::StashPopped:
        // A refresh can mean another repository and the other two a changed stash list, so all
        // three simply count again instead of adjusting a stored number.
        updateStashBox();
        break;
    default:
        break;
    }
}

void NoLocalChanges::onStringEvent(int eventId, const StringEventArgument& argument)
{
    if (eventId != EventId::RemoteUrlChanged) {
        return;
    }
    // An empty address leaves nothing to open, so a row shown for an earlier remote has to go.
    if (argument.text.empty()) {
        showHostRow(false);
        return;
    }
    const Git::TypedRemote::Url url(argument.text);
    // Only an address that gives a page of a known host gets the row.
    if (url.getHostWebUrl().empty()) {
        showHostRow(false);
        return;
    }
    const std::string name = url.getHostName();
    // Both texts are replaced before the row is shown, so it does not appear with the dashes or
    // with the name of the previous host.
    hostDescriptionText.setContents(safeFormat(Text::Messages[56], name));
    hostButton.setContents(safeFormat(Text::Labels[243], name));
    showHostRow(true);
}

void NoLocalChanges::updateStashBox()
{
    const Repository* current = RepositoryManagerCore::instance().current();
    // Without a current repository there is nothing to count, and the box must not keep the number
    // of the last one.
    if (current == nullptr) {
        stashBox.setShowMe(false);
        return;
    }
    // The git call gets a copy of its own, not the object behind the manager's pointer.
    const Repository repository = *current;
    const unsigned long count = Git::ServiceManager().stashesCount(repository);
    if (count == 0) {
        stashBox.setShowMe(false);
        return;
    }
    // The number goes in as text, so the message needs a string placeholder: a count of 3 is
    // passed as "3".
    stashCountText.setContents(safeFormat(Text::Messages[58], std::to_string(count)));
    stashBox.setShowMe(true);
}

void NoLocalChanges::showHostRow(bool shown)
{
    // The line and the row change together; a line left visible alone would divide the suggestions
    // from nothing.
    hostSeparator.setShowMe(shown);
    hostRow.setShowMe(shown);
}

// The application is built after the page, so the buttons reach it only
// once it exists.
void NoLocalChanges::installButtons()
{
    // A second start-up event would otherwise add every notification again, and one press would
    // then send its return id twice.
    if (buttonsInstalled) {
        return;
    }
    buttonsInstalled = true;
    const MUI::Application application = MUI::ApplicationContextCore::instance().getApplication();
    // The table holds the buttons' addresses, so the notifications are set on the members that the
    // page shows.
    const std::pair<const MUI::Text*, ULONG> buttons[] = {{&viewStashButton, ReturnId::ViewStash},
                                                          {&openInEditorButton, ReturnId::OpenInEditor},
                                                          {&showInAmbientButton, ReturnId::ShowInAmbient},
                                                          {&hostButton, ReturnId::ViewOnHost}};
    for (const auto& [button, id] : buttons) {
        // MUIA_Pressed turns false when the button is let go, so the id is sent at the end of a
        // click and not when the button goes down.
        MUI::Notifier(*button, MUIA_Pressed, MCC::becomesFalse()).to(application).ReturnID(id);
    }
}

}  // namespace Components
