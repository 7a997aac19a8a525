/*
 * Builds the log list, its buttons and the shell group, places them on two tabs, and turns log
 * events into list lines. The event id picks the style, most texts pass through logLines, and
 * addLogLines stamps the text, splits it, appends the lines and scrolls to the end. The copy
 * button later finds the head of a line by the same constants that wrote it, so writing and
 * copying depend on each other.
 */
#include "Components/Bottom/BottomPanel.hpp"

#include <chrono>
#include <ctime>

#include <libraries/mui.h>

#include "AOS/Exec/ClipboardDeviceScope.hpp"
#include "AOS/SafeFormat.hpp"
#include "AOS/StringUtils.hpp"
#include "Components/MCC/Notifications.hpp"
#include "Components/WindowIds.hpp"
#include "Components/WindowRegistry.hpp"
#include "Core/EventBus.hpp"
#include "Core/Images.hpp"
#include "Core/Text.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ListBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"

namespace Components {

namespace {

const std::string InfoStyle = "\033P[E0E010] |info| ";
const std::string ErrorStyle = "\033P[E01010] |error| ";
const std::string FatalStyle = "\033P[F15151] |fatal| ";
// An octal escape takes at most three digits, so this is ESC followed by the character 8.
// HeadStart and TextStart also serve as markers for the copy button: nothing put between them,
// style or prefix, may contain TextStart.
const std::string HeadStart = "\0338";
const std::string TextStart = "\033n";

// MUI's built-in string hook is the special value -1, not an address. With it the list keeps its
// own copy of each inserted string and frees that copy itself, so addLogLines may pass
// temporaries. The signed cast widens -1 to the full pointer size.
const Hook* stringHook()
{
    return reinterpret_cast<const Hook*>(static_cast<IPTR>(static_cast<SIPTR>(-1)));
}

std::string timeStamp()
{
    const std::time_t now =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
    std::tm local{};
    localtime_r(&now, &local);
    // A four-digit year makes 19 characters and a terminator, which fits; the returned length
    // leaves the terminator out.
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

// Another program's text as log lines: a carriage return that ends a line
// (ssh ends its lines with one) is no part of it, any other control byte is
// shown by its mark.
std::string logLines(const std::string& text)
{
    std::string lines;
    lines.reserve(text.size());
    std::size_t start = 0;
    // Each pass takes one line. For "ab\r\nc" the feed is at 3, end steps back from 3 to 2, and
    // "ab" and a feed are appended; the second pass finds no feed and appends "c" alone, so no
    // line end is invented.
    while (start < text.size()) {
        const std::size_t feed = text.find('\n', start);
        const std::size_t next = feed == std::string::npos ? text.size() : feed + 1;
        std::size_t end = feed == std::string::npos ? text.size() : feed;
        // Several returns in a row all go, also at the end of a text without a feed. The bound at
        // start keeps a line of nothing but returns from reaching back into the line before it.
        while (end > start && text[end - 1] == '\r') {
            --end;
        }
        lines.append(text, start, end - start);
        if (feed != std::string::npos) {
            lines += '\n';
        }
        start = next;
    }
    return literalLines(lines);
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here. The
// buttons and the list must stay declared before the groups that take them as children, and both
// pages before the tabs that get their addresses.
BottomPanel::BottomPanel()
    : clearButton(Images::Common[4], 16, Text::Tooltips[21], *this),
      copyButton(Images::Common[2], 16, Text::Tooltips[23], *this),
      saveLogButton(Images::Common[6], 16, Text::Tooltips[24], *this),
      buttonsGroup(MUI::GroupBuilder()
                       .tagChild(clearButton.object())
                       .tagChild(copyButton.object())
                       .tagChild(saveLogButton.object())
                       .tagChild(MUI::MakeObject::VSpace(-1))
                       .tagHorizWeight(0)
                       .object()),
      outputList(MUI::ListBuilder()
                     .tagCycleChain(1)
                     .tagConstructHook(stringHook())
                     .tagDestructHook(stringHook())
                     .tagFont(MUIV_Font_Fixed)
                     .tagFrame(MUIV_Frame_ReadList)
                     .tagBackground(MUII_ReadListBack)
                     .tagUserData(WindowIds::OutputLog.id)
                     .object()),
      outputPage(MUI::GroupBuilder().tagHoriz(true).tagChild(outputList).tagChild(buttonsGroup).object()),
      shellGroup(MUI::GroupBuilder().tagFrame(MUIV_Frame_ReadList).tagUserData(WindowIds::CliGroup.id).object()),
      tabs({{Text::Labels[70], &outputPage}, {Text::Labels[69], &shellGroup}})
{
    MUI::Group pages(tabs.object());
    pages.setWeight(100);
    pages.set(MUIA_ObjectID, static_cast<ULONG>(WindowIds::BottomPanel.id));
    pages.set(MUIA_UserData, static_cast<ULONG>(WindowIds::BottomPanel.id));

    // Copy starts disabled because no line is active yet; a change of the list's active line
    // enables it.
    MUI::Area copy(copyButton.object());
    copy.Disable();
    MUI::Notifier(outputList, MUIA_List_Active, MCC::everyTime()).to(copy).setDisabled(false, true);
    addLogLines("Log level: Info", InfoStyle, "");

    for (const int id : {EventId::LogInfo, EventId::LogError, EventId::LogCommand, EventId::LogOutput,
                         EventId::LogErrorOutput, EventId::LogFatal}) {
        EventBus::instance().subscribe(id, static_cast<StringEventHandler*>(this));
    }
}

void BottomPanel::onStringEvent(int eventId, const StringEventArgument& argument)
{
    switch (eventId) {
    case EventId::LogInfo:
        // The program's own message: its publisher made the names in it
        // literal, and its escapes are the program's.
        addLogLines(argument.text, InfoStyle, "");
        break;
    case EventId::LogOutput:
        addLogLines(logLines(argument.text), InfoStyle, "");
        break;
    case EventId::LogCommand:
        // The prefix is passed separately because logLines would turn its escape into a visible
        // mark.
        addLogLines(logLines(argument.text), InfoStyle, "\033b> ");
        break;
    // The severity tag says what kind of line it is: the text follows it
    // as it came, with no separator of its own.
    case EventId::LogError:
    case EventId::LogErrorOutput:
        addLogLines(logLines(argument.text), ErrorStyle, "");
        break;
    case EventId::LogFatal:
        addLogLines(logLines(argument.text), FatalStyle, "");
        break;
    default:
        break;
    }
}

void BottomPanel::addLogLines(const std::string& text, const std::string& style, const std::string& prefix)
{
    const std::string stamp = timeStamp();
    const std::vector<std::string> lines = StringUtils::splitLines(text);
    // A text without lines adds nothing, not even a time stamp.
    if (lines.empty()) {
        return;
    }
    outputList.InsertSingleBottom(HeadStart + stamp + style + "\0332" + prefix + TextStart + lines.front());
    // Later lines carry no head, so the copy button takes them whole.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        outputList.InsertSingleBottom(lines[i]);
    }
    outputList.Jump(MUIV_List_Jump_Bottom);
}

ULONG BottomPanel::OnImageButtonAClick()
{
    outputList.Clear();
    // This comes after the clearing, which may itself change the active line and so set off the
    // notification that enables the button.
    MUI::Area(copyButton.object()).Disable();
    return 0;
}

ULONG BottomPanel::OnImageButtonBClick()
{
    const LONG active = outputList.getActive();
    if (active == MUIV_List_Active_Off) {
        return 0;
    }
    std::string text = outputList.getEntryString(active);
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the line has a head. A logged command "> git status" is copied as "git status", because its
    // prefix stands before TextStart.
    if (text.rfind(HeadStart, 0) == 0) {
        const auto start = text.find(TextStart);
        if (start != std::string::npos) {
            text = text.substr(start + TextStart.size());
        }
    }
    AOS::Exec::ClipboardDeviceScope::instance().writeText(text);
    return 0;
}

ULONG BottomPanel::OnImageButtonCClick()
{
    WindowRegistry::instance().saveOutputLog.Open();
    return 0;
}

}  // namespace Components
