/*
 * Builds a tabbed settings dialog out of MUI objects and moves values between its controls and the
 * shared SettingsManagerCore object. The constructor makes the pages first, then the tabs, buttons
 * and window around them, connects the notifications and fills the controls last. Edits stay in
 * the controls until Save or Use runs applyControls and then publishes AppSettingsChanged, so
 * subscribers find the new values already in place. Pen changes take a path of their own: MUI
 * calls a static hook, which ends in colorChanged and redraws the two samples of that row.
 */
#include "Components/Windows/AppSettingsWindow.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <libraries/mui.h>

#include "AOS/SafeFormat.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/WindowIds.hpp"
#include "Components/Windows/DialogWindow.hpp"
#include "Components/Windows/PathFields.hpp"
#include "Core/EventBus.hpp"
#include "Core/EventId.hpp"
#include "Core/FailureReport.hpp"
#include "Core/SettingsManagerCore.hpp"
#include "Core/Text.hpp"
#include "MUI/FloattextBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/PopaslBuilder.hpp"
#include "MUI/PoppenBuilder.hpp"
#include "MUI/RadioBuilder.hpp"
#include "MUI/RectangleBuilder.hpp"
#include "MUI/SliderBuilder.hpp"
#include "MUI/TextBuilder.hpp"

namespace {

constexpr LONG AppSettingsStringFrame = MUIV_Frame_String;
constexpr LONG AppSettingsReadListFrame = MUIV_Frame_ReadList;
constexpr LONG GroupFrame = MUIV_Frame_Group;
constexpr LONG GroupBack = MUII_GroupBack;
constexpr LONG AppSettingsReadListBack = MUII_ReadListBack;
constexpr LONG AppSettingsTinyFont = MUIV_Font_Tiny;
constexpr ULONG FilePopupImage = MUII_PopFile;

// The radios' entries: the class keeps the arrays, so they live as long as
// the program. The label table is built on first use, so any static
// initialiser may read it.
const std::array<const char*, 3> AccuracyEntries{Text::Labels[105].c_str(), Text::Labels[106].c_str(), nullptr};
// The entry order carries meaning: fillControls and applyControls take index 0 as StashMode::Patch
// and index 1 as StashMode::DiffVsCurrent. The closing nullptr tells MUI where the array ends.
const std::array<const char*, 3> StashEntries{Text::Labels[107].c_str(), Text::Labels[108].c_str(), nullptr};
// An entry's position is also the index into LogDateFormat::All, both when the radio is filled and
// when it is read back, so the two lists must keep the same order and the same number of entries.
const std::array<const char*, 6> DateEntries{Text::Labels[109].c_str(), Text::Labels[110].c_str(),
                                             Text::Labels[111].c_str(), Text::Labels[112].c_str(),
                                             Text::Labels[113].c_str(), nullptr};

// The pen editors' titles, kept by pointer by the class.
const std::string AddedColorTitle = Text::Labels[98] + " - " + Text::Labels[94];
const std::string AddedBackgroundTitle = Text::Labels[98] + " - " + Text::Labels[95];
const std::string DeletedColorTitle = Text::Labels[99] + " - " + Text::Labels[94];
const std::string DeletedBackgroundTitle = Text::Labels[99] + " - " + Text::Labels[95];
// The requester of a "_Save" that could not write the settings file.
const std::string SaveFailedText = "The settings could not be saved to {}:\n{}";

// The placeholder takes the text colour escape. It stands before the sign, so the whole sample
// line is drawn in the chosen colour.
const std::string AddedLineFormat = "{}+ added line";
// Two placeholders, filled in this order: the text colour for the whole sample, then the
// background escape just before the marked word. An octal escape ends after three digits, so the B
// after \033 stays a character of its own; written as \x1B it would merge with that B into one
// longer hex number.
const std::string AddedWordFormat = "{}+ some\033B{}added_word";
const std::string DeletedLineFormat = "{}- deleted line";
const std::string DeletedWordFormat = "{}- some\033B{}deleted_word";

// Gives the MUI text engine's escape for the text colour. A capital P selects the text and a small
// p, as in the next function, the background, so the case of that one letter is all that tells the
// two apart.
std::string textColorEscape(ULONG color)
{
    return "\033P[" + colorToHex(color) + "]";
}

std::string backgroundColorEscape(ULONG color)
{
    return "\033p[" + colorToHex(color) + "]";
}

// Both previews of one row from its two colours.
void renderPreviews(ULONG color, ULONG background, const std::string& lineFormat, const std::string& wordFormat,
                    const MUI::Text& linePreview, const MUI::Text& wordPreview)
{
    // The text colour goes into both samples, the background only into the word sample, because
    // the background marks changed words and not whole lines.
    const std::string text = textColorEscape(color);
    // The references are const, so a temporary wrapper made from each one does the writing. It has
    // to stand for the same MUI object, or the sample on screen would not change.
    MUI::Text(linePreview).setContents(safeFormat(lineFormat, text));
    MUI::Text(wordPreview).setContents(safeFormat(wordFormat, text, backgroundColorEscape(background)));
}

// Reads both pens again whichever of them changed, since the word sample needs both colours. The
// four slots follow the argument order of CallHook in connectDiffControls, and the message carries
// no length to check, so both places must be changed together.
void colorChanged(void** message, const std::string& lineFormat, const std::string& wordFormat)
{
    const MUI::Pendisplay color(static_cast<Object*>(message[0]));
    const MUI::Pendisplay background(static_cast<Object*>(message[1]));
    renderPreviews(color.getRGBcolor().toULONG(), background.getRGBcolor().toULONG(), lineFormat, wordFormat,
                   MUI::Text(static_cast<Object*>(message[2])), MUI::Text(static_cast<Object*>(message[3])));
}

// Adapter between the untyped hook call and the typed public function. HookEntry, the system's
// stub, fetches hook, object and message and passes them here as ordinary C arguments.
IPTR addedEntry(Hook* hook, APTR object, APTR message)
{
    AddedColorChanged(hook, static_cast<Object*>(object), static_cast<void**>(message));
    return 0;
}

IPTR deletedEntry(Hook* hook, APTR object, APTR message)
{
    DeletedColorChanged(hook, static_cast<Object*>(object), static_cast<void**>(message));
    return 0;
}

// MUI keeps the hook's address in the notification and calls through it at every later change, so
// the hook must outlive the connecting code. A function-local static does, and one hook is enough
// for both pens because the objects come with the message.
Hook& addedHook()
{
    // The fields are the list node, the entry stub, the C function that the stub calls, and the
    // user data, which stays null because nothing here reads it.
    static Hook hook{{nullptr, nullptr}, HookEntry, addedEntry, nullptr};
    return hook;
}

// Kept apart from the added row's hook because the message does not say which row it belongs to:
// the choice of hook selects the formats.
Hook& deletedHook()
{
    static Hook hook{{nullptr, nullptr}, HookEntry, deletedEntry, nullptr};
    return hook;
}

// The radio entry whose word is the text; fallback when none is.
ULONG entryOf(const std::string& word, const std::vector<const char*>& words, ULONG fallback)
{
    // One side of the comparison is a std::string, so the characters are compared and not the
    // pointers.
    const auto found = std::find_if(words.begin(), words.end(),
                                    [&](const char* candidate) { return word == candidate; });
    // The distance from the start is the radio's index: a match on the third word gives 2.
    return found == words.end() ? fallback : static_cast<ULONG>(found - words.begin());
}

MUI::Group framedGroup(const std::string& title, Object* child)
{
    return MUI::GroupBuilder()
        .tagFrame(GroupFrame)
        .tagFrameTitle(title)
        .tagBackground(GroupBack)
        .tagChild(child)
        .object();
}

// The first object() creates the text object and returns its wrapper, the second takes the raw
// pointer out of the wrapper. The same pair of calls ends the other helpers that hand back an
// Object*.
Object* tinyText(const std::string& text)
{
    return MUI::TextBuilder().tagFont(AppSettingsTinyFont).tagContents(text).object().object();
}

// The title must live as long as the pen editor, so callers pass one of the strings at namespace
// scope and never a temporary.
MUI::Poppen penEditor(const std::string& title)
{
    return MUI::PoppenBuilder().tagCycleChain(1).tagWindowTitle(title).object();
}

MUI::Text previewText()
{
    return MUI::TextBuilder().tagFrame(AppSettingsStringFrame).tagBackground(AppSettingsReadListBack).object();
}

// The pop-up takes the string field in as its own child. A page therefore adds only the pop-up;
// adding the field too would give one object two parents.
MUI::Popasl makeCommandPopup(const MUI::String& field, const std::string& requesterTitle)
{
    return MUI::PopaslBuilder()
        .tagString(field)
        .tagButton(MUI::MakeObject::PopButton(FilePopupImage))
        .tagTitleText(requesterTitle)
        .object();
}

// A framed group of the label "Command", the pop-up and the help line.
Object* commandGroup(const std::string& title, const MUI::Popasl& popup, const std::string& help)
{
    return MUI::GroupBuilder()
        .tagFrame(GroupFrame)
        .tagFrameTitle(title)
        .tagBackground(GroupBack)
        .tagChild(MUI::GroupBuilder()
                      .tagHoriz(true)
                      .tagChild(MUI::MakeObject::Label(Text::Labels[214]))
                      .tagChild(popup)
                      .object())
        .tagChild(tinyText(help))
        .object()
        .object();
}

}  // namespace

void AddedColorChanged(Hook* /*hook*/, Object* /*object*/, void** message)
{
    // MUI calls this function from C code that cannot pass a C++ exception on, so whatever is
    // thrown has to be caught here. After a failure the samples may keep their former text, and
    // the next pen change tries again.
    try {
        colorChanged(message, AddedLineFormat, AddedWordFormat);
    } catch (...) {
        reportFailure("void AddedColorChanged(Hook*, Object*, void**)");
    }
}

void DeletedColorChanged(Hook* /*hook*/, Object* /*object*/, void** message)
{
    try {
        colorChanged(message, DeletedLineFormat, DeletedWordFormat);
    } catch (...) {
        reportFailure("void DeletedColorChanged(Hook*, Object*, void**)");
    }
}

namespace Components {

AppSettingsWindow::AppSettingsWindow()
    : save(Text::Labels[256], *this), use(Text::Labels[257], *this)
{
    // Each call leaves its controls and its finished page in members. The order among these calls
    // is free, but all of them must come before the tabs, which are made from the pages.
    buildDiffPage();
    buildPreviewPage();
    buildStashPage();
    buildHistoryPage();
    buildExternalToolsPage();
    buildBottomPanelPage();
    buildStatusBarPage();

    // The pages in the order their tabs show.
    tabs = std::make_unique<TabsContainer>(std::vector<TabsContainer::Tab>{
        {Text::Labels[195], &diffPage},
        {Text::Labels[196], &previewPage},
        {Text::Labels[197], &stashPage},
        {Text::Labels[198], &historyPage},
        {Text::Labels[199], &externalToolsPage},
        {Text::Labels[200], &bottomPanelPage},
        {Text::Labels[201], &statusBarPage},
    });

    // Made before the window because it is used twice below: as a child of the button row and as
    // the control through which the dialog closes.
    cancel = makeCancelButton(Text::Labels[254]);
    buttonRow = MUI::GroupBuilder()
                    .tagHoriz(true)
                    .tagChild(save.object())
                    .tagChild(use.object())
                    .tagChild(cancel)
                    .object();

    // The window closes through Cancel, as its close gadget does.
    window = makeDialogWindow(Text::Labels[194], WindowIds::AppSettings, 400, 600,
                              MUI::GroupBuilder().tagChild(tabs->object()).tagChild(buttonRow).object(),
                              cancel);

    // Must come before fillControls. The slider starts disabled and is enabled only by the
    // notification from its check mark; with the controls filled first, a stored context of 5
    // would tick the box while nobody listened and leave the slider disabled.
    connectDiffControls();

    // These tables hold addresses of members, so they are good only while this window object stays
    // where it was built. Their order is what the index of the accessors pen, preview,
    // commandString and commandPopup refers to.
    pens = {&addedColor, &addedBackground, &deletedColor, &deletedBackground};
    previews = {&addedLinePreview, &addedWordPreview, &deletedLinePreview, &deletedWordPreview};
    commandStrings = {&cliString, &editorString, &viewerString};
    commandPopups = {&cliPopup, &editorPopup, &viewerPopup};

    // 17.
    fillControls();
}

void AppSettingsWindow::buildDiffPage()
{
    buildAccuracyGroup();
    buildContextGroup();
    buildColorsGroup();
    // The groups are taken as children at once, so the three calls above have to come first.
    diffPage = MUI::GroupBuilder().tagChild(accuracyGroup).tagChild(contextGroup).tagChild(colorsGroup).object();
}

void AppSettingsWindow::buildAccuracyGroup()
{
    // Whether a diff marks whole lines or the changed words, with a note on
    // what each mode shows.
    accuracy = MUI::RadioBuilder().tagEntries(AccuracyEntries.data()).tagCycleChain(1).object();
    // The empty space beside the radio takes up the spare width, which keeps the entries at the
    // left edge of the frame.
    accuracyGroup = MUI::GroupBuilder()
                        .tagFrame(GroupFrame)
                        .tagFrameTitle(Text::Labels[202])
                        .tagBackground(GroupBack)
                        .tagChild(MUI::GroupBuilder()
                                      .tagHoriz(true)
                                      .tagChild(accuracy)
                                      .tagChild(MUI::MakeObject::HVSpace())
                                      .object())
                        .tagChild(MUI::FloattextBuilder()
                                      .tagFrame(AppSettingsReadListFrame)
                                      .tagFont(AppSettingsTinyFont)
                                      .tagText(Text::Labels[203])
                                      .object())
                        .object();
}

void AppSettingsWindow::buildContextGroup()
{
    // The slider is disabled until its check mark is set: unset, the
    // program asks git for its default context.
    contextBox = MUI::Area(MUI::MakeObject::Checkmark());
    // The range starts at 1 because 0 is kept for "no number chosen", which applyControls stores
    // while the box is unset. The starting value 3 equals git's own default, so ticking the box
    // for the first time begins there. The slider has to be disabled here by hand, as the
    // notifications report changes and not the state at the start.
    context = MUI::SliderBuilder()
                  .tagCycleChain(1)
                  .tagMin(1)
                  .tagMax(100)
                  .tagValue(3)
                  .tagFormat(Text::Labels[205])
                  .tagDisabled(true)
                  .object();
    contextGroup = MUI::GroupBuilder()
                       .tagHoriz(true)
                       .tagFrame(GroupFrame)
                       .tagFrameTitle(Text::Labels[204])
                       .tagBackground(GroupBack)
                       .tagChild(contextBox)
                       .tagChild(context)
                       .object();
}

void AppSettingsWindow::buildColorsGroup()
{
    // A pen and a background for added and for deleted lines, each pair
    // shown on a sample line and a sample word beside it.
    addedColor = penEditor(AddedColorTitle);
    addedBackground = penEditor(AddedBackgroundTitle);
    addedLinePreview = previewText();
    addedWordPreview = previewText();
    deletedColor = penEditor(DeletedColorTitle);
    deletedBackground = penEditor(DeletedBackgroundTitle);
    deletedLinePreview = previewText();
    deletedWordPreview = previewText();
    // The grid is filled row by row: 5 columns by 3 rows take exactly 15 children. The weightless
    // rectangle fills the corner above the row labels, then come four headings, and each further
    // row is a label, two pens and two samples. A missing or extra child would shift each cell
    // after it, so a new column needs one child in every row.
    colorsGroup = MUI::GroupBuilder()
                      .tagFrame(GroupFrame)
                      .tagFrameTitle(Text::Labels[206])
                      .tagBackground(GroupBack)
                      .tagColumns(5)
                      .tagRows(3)
                      .tagChild(MUI::RectangleBuilder().tagWeight(0).object())
                      .tagChild(MUI::MakeObject::CLabel(Text::Labels[94]))
                      .tagChild(MUI::MakeObject::CLabel(Text::Labels[95]))
                      .tagChild(MUI::MakeObject::CLabel(Text::Labels[96]))
                      .tagChild(MUI::MakeObject::CLabel(Text::Labels[97]))
                      .tagChild(MUI::MakeObject::Label(Text::Labels[98]))
                      .tagChild(addedColor)
                      .tagChild(addedBackground)
                      .tagChild(addedLinePreview)
                      .tagChild(addedWordPreview)
                      .tagChild(MUI::MakeObject::Label(Text::Labels[99]))
                      .tagChild(deletedColor)
                      .tagChild(deletedBackground)
                      .tagChild(deletedLinePreview)
                      .tagChild(deletedWordPreview)
                      .object();
}

void AppSettingsWindow::buildPreviewPage()
{
    // How much of a file that git does not track is shown as its preview.
    previewLimit = MUI::SliderBuilder()
                       .tagCycleChain(1)
                       .tagMin(16)
                       .tagMax(512)
                       .tagValue(32)
                       .tagFormat("%ld kB")
                       .object();
    // The spaces above and below share the spare height equally, so the slider and its note stay
    // in the middle of the page. The other pages with few controls use the same arrangement.
    previewPage = MUI::GroupBuilder()
                      .tagChild(MUI::MakeObject::HVSpace())
                      .tagChild(MUI::GroupBuilder()
                                    .tagHoriz(true)
                                    .tagChild(MUI::MakeObject::Label(Text::Labels[207]))
                                    .tagChild(previewLimit)
                                    .object())
                      .tagChild(tinyText(Text::Labels[208]))
                      .tagChild(MUI::MakeObject::HVSpace())
                      .object();
}

void AppSettingsWindow::buildStashPage()
{
    // What a stash's entry shows: its patch or its difference to the
    // working tree.
    stash = MUI::RadioBuilder().tagEntries(StashEntries.data()).tagCycleChain(1).object();
    // The spaces to the left and right centre the label and the radio across the page; the page
    // built next centres the group from top to bottom.
    stashGroup = MUI::GroupBuilder()
                     .tagHoriz(true)
                     .tagChild(MUI::MakeObject::HVSpace())
                     .tagChild(MUI::MakeObject::Label(Text::Labels[209]))
                     .tagChild(stash)
                     .tagChild(MUI::MakeObject::HVSpace())
                     .object();
    stashPage = MUI::GroupBuilder()
                    .tagFrame(GroupFrame)
                    .tagChild(MUI::MakeObject::HVSpace())
                    .tagChild(stashGroup)
                    .tagChild(MUI::MakeObject::HVSpace())
                    .object();
}

void AppSettingsWindow::buildHistoryPage()
{
    // How many commits one page of the history fetches, and how dates show.
    batch = MUI::SliderBuilder().tagCycleChain(1).tagMin(20).tagMax(100).tagValue(20).object();
    batchGroup = MUI::GroupBuilder()
                     .tagFrame(GroupFrame)
                     .tagFrameTitle(Text::Labels[210])
                     .tagBackground(GroupBack)
                     .tagChild(MUI::GroupBuilder()
                                   .tagHoriz(true)
                                   .tagChild(MUI::MakeObject::Label(Text::Labels[211]))
                                   .tagChild(batch)
                                   .object())
                     .tagChild(tinyText(Text::Labels[213]))
                     .object();
    date = MUI::RadioBuilder().tagEntries(DateEntries.data()).tagCycleChain(1).object();
    // framedGroup takes a raw child, hence the second object() on the inner group.
    dateGroup = framedGroup(
        Text::Labels[212],
        MUI::GroupBuilder().tagHoriz(true).tagChild(date).tagChild(MUI::MakeObject::HVSpace()).object().object());
    historyPage = MUI::GroupBuilder()
                      .tagChild(MUI::MakeObject::HVSpace())
                      .tagChild(batchGroup)
                      .tagChild(dateGroup)
                      .tagChild(MUI::MakeObject::HVSpace())
                      .object();
}

void AppSettingsWindow::buildExternalToolsPage()
{
    // The shell, editor and viewer commands, each a field with a file
    // pop-up, stored as typed.
    cliString = Components::makePathString(Text::Placeholders[10]);
    // The field has to exist before its pop-up, which is built around it. The same order holds for
    // the two pairs below.
    cliPopup = makeCommandPopup(cliString, Text::Messages[51]);
    editorString = Components::makePathString(Text::Placeholders[11]);
    editorPopup = makeCommandPopup(editorString, Text::Messages[52]);
    viewerString = Components::makePathString(Text::Placeholders[12]);
    viewerPopup = makeCommandPopup(viewerString, Text::Messages[53]);
    externalToolsPage = MUI::GroupBuilder()
                            .tagChild(MUI::MakeObject::HVSpace())
                            .tagChild(commandGroup(Text::Labels[215], cliPopup, Text::Labels[216]))
                            .tagChild(commandGroup(Text::Labels[217], editorPopup, Text::Labels[218]))
                            .tagChild(commandGroup(Text::Labels[219], viewerPopup, Text::Labels[220]))
                            .tagChild(MUI::MakeObject::HVSpace())
                            .object();
}

void AppSettingsWindow::buildBottomPanelPage()
{
    // Nothing to set here yet: the page keeps its place among the tabs.
    bottomPanelPage = MUI::GroupBuilder()
                          .tagChild(MUI::MakeObject::HVSpace())
                          .tagChild(MUI::MakeObject::CLabel("TODO"))
                          .tagChild(MUI::MakeObject::HVSpace())
                          .object();
}

void AppSettingsWindow::buildStatusBarPage()
{
    // One check mark for each field the status bar can show.
    MUI::GroupBuilder statusBarRows;
    // With two columns, each check mark and the label added after it make up one row.
    statusBarRows.tagColumns(2);
    // Box i takes label 221 + i, so boxes 0 to 4 use labels 221 to 225. This order is repeated by
    // the flags in fillControls and by the indexes in applyControls; a new field needs its place
    // in all of them and a larger statusBarBoxes.
    for (std::size_t i = 0; i < statusBarBoxes.size(); ++i) {
        statusBarBoxes[i] = MUI::Area(MUI::MakeObject::Checkmark());
        statusBarRows.tagChild(statusBarBoxes[i]).tagChild(MUI::MakeObject::LLabel(Text::Labels[221 + i]));
    }
    statusBarPage = MUI::GroupBuilder()
                        .tagChild(MUI::MakeObject::HVSpace())
                        .tagChild(MUI::MakeObject::HCenter(statusBarRows.object().object()))
                        .tagChild(MUI::MakeObject::HVSpace())
                        .object();
}

void AppSettingsWindow::connectDiffControls()
{
    // The context slider follows its check mark, and each sample is drawn
    // anew whenever one of its two pens changes.
    MUI::Notifier(contextBox, MUIA_Selected, MCC::becomesTrue()).to(MUI::Area(context)).setDisabled(false, true);
    // A second notification is needed because the value to set is fixed when the notification is
    // made: one enables the slider, this one disables it.
    MUI::Notifier(contextBox, MUIA_Selected, MCC::becomesFalse()).to(MUI::Area(context)).setDisabled(true, true);
    // Both pens send the same four objects, so a change of either one redraws the whole row. The
    // raw pointers are stored in the notification, which is why the objects must exist before this
    // runs.
    for (const MUI::Poppen* editor : {&addedColor, &addedBackground}) {
        MUI::Notifier(*editor, MUIA_Pendisplay_Spec, MCC::everyTime())
            .to(*editor)
            .CallHook(&addedHook(), addedColor.object(), addedBackground.object(), addedLinePreview.object(),
                      addedWordPreview.object());
    }
    for (const MUI::Poppen* editor : {&deletedColor, &deletedBackground}) {
        MUI::Notifier(*editor, MUIA_Pendisplay_Spec, MCC::everyTime())
            .to(*editor)
            .CallHook(&deletedHook(), deletedColor.object(), deletedBackground.object(), deletedLinePreview.object(),
                      deletedWordPreview.object());
    }
}

void AppSettingsWindow::open()
{
    Open();
}

void AppSettingsWindow::fillControls()
{
    // The counterpart of applyControls: a setting shown here has to be written back there with the
    // same meaning for each radio index, or pressing Save without any edit would change it.
    const SettingsManagerCore& settings = SettingsManagerCore::instance();

    accuracy.setActive(settings.accuracyMode == DiffAccuracyMode::Line ? 0 : 1);
    // 0 means "git's own default": the box and the slider stay as they are.
    if (settings.linesOfContext != 0) {
        // Ticking the box also enables the slider, through the notification made in
        // connectDiffControls. A stored 5 thus gives a ticked box and an enabled slider at 5.
        contextBox.setSelected(true);
        context.setValue(static_cast<LONG>(settings.linesOfContext));
    }
    addedColor.setRGBcolor(MUI::RGBColor(settings.colors.added));
    addedBackground.setRGBcolor(MUI::RGBColor(settings.backgroundColors.added));
    deletedColor.setRGBcolor(MUI::RGBColor(settings.colors.deleted));
    deletedBackground.setRGBcolor(MUI::RGBColor(settings.backgroundColors.deleted));
    // Drawn directly from the settings, so the first display does not depend on the pen editors
    // having sent a notification.
    renderPreviews(settings.colors.added, settings.backgroundColors.added, AddedLineFormat, AddedWordFormat,
                   addedLinePreview, addedWordPreview);
    renderPreviews(settings.colors.deleted, settings.backgroundColors.deleted, DeletedLineFormat, DeletedWordFormat,
                   deletedLinePreview, deletedWordPreview);
    // The number passes unchanged in both directions, so the setting counts in the unit that the
    // slider shows, kB.
    previewLimit.setValue(static_cast<LONG>(settings.filePreviewLimit));
    stash.setActive(settings.stashMode == StashMode::Patch ? 0 : 1);
    batch.setValue(static_cast<LONG>(settings.logBatchSize));
    // A stored format that is not in the list selects entry 0. The next Save or Use then stores
    // the first format in its place.
    date.setActive(entryOf(settings.logDateFormat, LogDateFormat::All, 0));
    cliString.setContents(settings.cli);
    editorString.setContents(settings.editor);
    viewerString.setContents(settings.viewer);
    // The loop below runs over statusBarBoxes and indexes this array with the same number, so both
    // must have the same length and order.
    const bool flags[] = {settings.statusBar.repositoryName, settings.statusBar.repositoryPath,
                          settings.statusBar.repositoryRemote, settings.statusBar.localBranchAndRemote,
                          settings.statusBar.headHash};
    for (std::size_t i = 0; i < statusBarBoxes.size(); ++i) {
        statusBarBoxes[i].setSelected(flags[i]);
    }
}

void AppSettingsWindow::applyControls() const
{
    // The method can be const because it changes only the shared settings object and no member of
    // the window. Nothing is written to disk here.
    SettingsManagerCore& settings = SettingsManagerCore::instance();

    settings.accuracyMode = accuracy.getActive() == 0 ? DiffAccuracyMode::Line : DiffAccuracyMode::Word;
    // An unset box stores 0 whatever the slider shows: with the slider at 7 the setting becomes 0,
    // while the slider itself keeps its 7 for the next time the box is ticked.
    settings.linesOfContext = contextBox.getSelected() ? static_cast<ULONG>(context.getValue()) : 0;
    settings.colors.added = addedColor.getRGBcolor().toULONG();
    settings.backgroundColors.added = addedBackground.getRGBcolor().toULONG();
    settings.colors.deleted = deletedColor.getRGBcolor().toULONG();
    settings.backgroundColors.deleted = deletedBackground.getRGBcolor().toULONG();
    settings.filePreviewLimit = static_cast<ULONG>(previewLimit.getValue());
    settings.stashMode = stash.getActive() == 0 ? StashMode::Patch : StashMode::DiffVsCurrent;
    settings.logBatchSize = static_cast<ULONG>(batch.getValue());
    // A negative index is raised to 0 before the cast; cast first, -1 would turn into a huge
    // number and pick the last format instead. The next line limits the upper end, so at() gets a
    // valid index: with five formats, 9 becomes 4.
    const auto dateEntry = static_cast<std::size_t>(std::max<LONG>(date.getActive(), 0));
    settings.logDateFormat = LogDateFormat::All.at(std::min(dateEntry, LogDateFormat::All.size() - 1));
    settings.cli = cliString.getContents();
    settings.editor = editorString.getContents();
    settings.viewer = viewerString.getContents();
    // The indexes follow the order in which buildStatusBarPage laid out the labels.
    settings.statusBar.repositoryName = statusBarBoxes[0].getSelected();
    settings.statusBar.repositoryPath = statusBarBoxes[1].getSelected();
    settings.statusBar.repositoryRemote = statusBarBoxes[2].getSelected();
    settings.statusBar.localBranchAndRemote = statusBarBoxes[3].getSelected();
    settings.statusBar.headHash = statusBarBoxes[4].getSelected();
}

ULONG AppSettingsWindow::OnLeftButtonClick()
{
    // The controls must be copied first, since Save writes what the settings object holds.
    applyControls();
    SettingsManagerCore& settings = SettingsManagerCore::instance();
    const bool saved = settings.Save();
    // The settings apply either way; a file that could not be written keeps
    // the window open and says why.
    EventBus::instance().publish(EventId::AppSettingsChanged);
    if (!saved) {
        // Returning without Close leaves the user's entries in the controls, so the button can be
        // pressed again once the cause is removed.
        messageRequest(*this, safeFormat(SaveFailedText, settings.path, settings.storedFile().saveError()));
        return 0;
    }
    Close();
    return 0;
}

ULONG AppSettingsWindow::OnMiddleButtonClick()
{
    // The same steps as Save without the file: the new values apply in memory at once, and no
    // write can fail, so the window closes in every case that gets this far.
    applyControls();
    EventBus::instance().publish(EventId::AppSettingsChanged);
    Close();
    return 0;
}

bool AppSettingsWindow::isPopaslActive() const
{
    // Each field has a requester of its own, so one open requester is enough for a true result.
    return cliPopup.getActive() || editorPopup.getActive() || viewerPopup.getActive();
}

}  // namespace Components
