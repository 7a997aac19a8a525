/*
 * Turns the rows of the main window's output log into plain text and writes them to a file the
 * user names. Pressing Save collects the text first, then asks before overwriting, then writes;
 * the window closes only after a successful write. Each row passes through savedLine, which takes
 * a logged text's first line apart by its escape sequences and bars and leaves out the parts not
 * wanted, while withoutEscapes cleans what remains. The two checkmarks are read at the time of
 * saving, so they affect the whole file and not the log itself.
 */
#include "Components/Windows/SaveOutputLogWindow.hpp"

#include <libraries/mui.h>

#include "AOS/Dos/Library.hpp"
#include "AOS/Dos/LockScope.hpp"
#include "AOS/StringUtils.hpp"
#include "Components/Main/AppWindow.hpp"
#include "Components/MCC/ActionStringBuilder.hpp"
#include "Components/Requesters/Requesters.hpp"
#include "Components/WindowIds.hpp"
#include "Core/AppCoreAccessor.hpp"
#include "Core/AppIdentity.hpp"
#include "Core/Text.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/List.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/Notifier.hpp"
#include "MUI/PopaslBuilder.hpp"
#include "MUI/WindowBuilder.hpp"

namespace Components {

namespace {

constexpr char Escape = '\033';
// Two characters, ESC and "8": an octal escape takes at most three digits, so the 8 is not part of
// it.
const std::string SaveOutputLogHeadStart = "\0338";
const std::string SaveOutputLogTextStart = "\033n";
constexpr LONG SaveOutputLogStringFrame = 4;
const std::string DefaultName = "quillmere.output.log";

// The text without the toolkit's escapes: ESC and the character after it,
// and a colour or image sequence (ESC P[…], p[…], I[…]) whole.
std::string withoutEscapes(const std::string& text)
{
    // For example "a", ESC "b", "X", ESC "P[1]", "c" comes out as "aXc": the first escape loses
    // two characters, the second runs up to and including its bracket.
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != Escape) {
            plain += text[i];
            continue;
        }
        // An ESC at the very end has no code after it and is dropped.
        if (i + 1 >= text.size()) {
            break;
        }
        const char code = text[i + 1];
        // Without the opening bracket these letters are ordinary two-character escapes, handled in
        // the else branch.
        if ((code == 'P' || code == 'p' || code == 'I') && i + 2 < text.size() && text[i + 2] == '[') {
            const std::size_t end = text.find(']', i + 3);
            // The loop's own increment then steps past the bracket. If the bracket is never
            // closed, the rest of the text counts as part of the sequence and is dropped.
            i = end == std::string::npos ? text.size() : end;
        } else {
            ++i;
        }
    }
    return plain;
}

// One saved line of a log entry: a logged text's first line (it begins with
// the head pen) loses its layout and keeps what the options ask for; a
// continuation line stays as it is.
std::string savedLine(const std::string& entry, bool withDateTime, bool withSeverity)
{
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (entry.rfind(SaveOutputLogHeadStart, 0) != 0) {
        return withoutEscapes(entry);
    }
    // Traced on ESC "8", "T", ESC "b", "|E|", ESC "n", "msg": the head starts at "T", dateTime is
    // "T", severity is "|E|" and message is "msg". With both options on, the line is "T |E| msg";
    // with both off, it is "msg".
    const std::string head = entry.substr(SaveOutputLogHeadStart.size());
    const std::size_t styleStart = head.find(Escape);
    const std::string dateTime = head.substr(0, styleStart);
    std::string severity;
    std::string message;
    if (styleStart != std::string::npos) {
        // The search starts at the first escape after the date and time, so a bar before it is not
        // taken for the tag's.
        const std::size_t bar = head.find('|', styleStart);
        // The missing bar has to be caught here: npos + 1 wraps to 0, and the search would start
        // over from the beginning of the head.
        const std::size_t closingBar = bar == std::string::npos ? bar : head.find('|', bar + 1);
        if (closingBar != std::string::npos) {
            severity = head.substr(bar, closingBar - bar + 1);
            // Looked for only behind the closing bar, so the same escape earlier in the row does
            // not cut the message short. If it is missing, the message stays empty.
            const std::size_t textStart = head.find(SaveOutputLogTextStart, closingBar);
            if (textStart != std::string::npos) {
                message = head.substr(textStart + SaveOutputLogTextStart.size());
            }
        }
    }
    std::string line;
    if (withDateTime) {
        line += dateTime + " ";
    }
    if (withSeverity) {
        line += severity + " ";
    }
    return line + withoutEscapes(message);
}

}  // namespace

// Members are initialised in the order the header declares them, not in the order written here.
// popasl takes fileNameString, and window takes nearly all the others, so window has to stay the
// last one declared.
SaveOutputLogWindow::SaveOutputLogWindow()
    : fileNameString(MCC::ActionStringBuilder()
                         .tagCycleChain(1)
                         .tagFrame(SaveOutputLogStringFrame)
                         .tagPlaceholder(Text::Placeholders[9])
                         .tagContents(DefaultName)
                         .object(this)),
      popasl(MUI::PopaslBuilder()
                 .tagString(fileNameString)
                 .tagButton(MUI::MakeObject::PopButton(MUII_PopFile))
                 .object()),
      dateTimeCheck(MUI::MakeObject::Checkmark()),
      severityCheck(MUI::MakeObject::Checkmark()),
      saveButton(Text::Labels[256], *this),
      cancelButton(MUI::MakeObject::SimpleButton(Text::Labels[254])),
      window(MUI::WindowBuilder()
                 .tagTitle(Text::Labels[237])
                 .tagScreenTitle(AppIdentity::ScreenTitle)
                 .tagID(WindowIds::SaveOutputLog)
                 .tagWidth(400)
                 .tagAltWidth(800)
                 .tagRootObject(MUI::GroupBuilder()
                                    .tagHoriz(false)
                                    .tagChild(MUI::GroupBuilder()
                                                  .tagHoriz(true)
                                                  .tagChild(MUI::MakeObject::Label(Text::Labels[238]))
                                                  .tagChild(popasl)
                                                  .object())
                                    .tagChild(MUI::GroupBuilder()
                                                  .tagColumns(3)
                                                  .tagChild(dateTimeCheck)
                                                  .tagChild(MUI::MakeObject::LLabel(Text::Labels[239]))
                                                  .tagChild(MUI::MakeObject::HVSpace())
                                                  .tagChild(severityCheck)
                                                  .tagChild(MUI::MakeObject::LLabel(Text::Labels[240]))
                                                  .tagChild(MUI::MakeObject::HVSpace())
                                                  .object())
                                    .tagChild(MUI::GroupBuilder()
                                                  .tagHoriz(true)
                                                  .tagChild(saveButton.object())
                                                  .tagChild(cancelButton)
                                                  .object())
                                    .object()
                                    .object())
                 .object())
{
    cancelButton.setCycleChain(1);
    MUI::Notifier(window, MUIA_Window_CloseRequest, AOS::ValueObject(true)).to(window).setOpen(false, true);
    MUI::Notifier(cancelButton, MUIA_Pressed, AOS::ValueObject(false)).to(window).setOpen(false, true);
    // Save follows the name only from its first change on.
    MUI::Area(saveButton.object()).Disable();
    dateTimeCheck.setSelected(true);
    severityCheck.setSelected(true);
}

bool SaveOutputLogWindow::isPopaslActive() const
{
    return popasl.getActive();
}

ULONG SaveOutputLogWindow::OnString()
{
    std::string name = fileNameString.getContents();
    StringUtils::trim(name);
    // A name ending in "/" or ":" names a drawer or a volume and not a file: "RAM:" and "Work/"
    // keep Save disabled, "RAM:log" enables it. Trimming works on a copy; the field keeps what was
    // typed.
    const bool noFile = name.empty() || name.back() == '/' || name.back() == ':';
    MUI::Area(saveButton.object()).setDisabled(noFile);
    return 0;
}

std::string SaveOutputLogWindow::logText() const
{
    // The list belongs to the main window and is found there by its object id, so this window
    // holds no reference to it.
    const MUI::List outputList(appCoreAccessor().appWindow().root().FindUData(WindowIds::OutputLog.id));
    const bool withDateTime = dateTimeCheck.getSelected();
    const bool withSeverity = severityCheck.getSelected();
    std::string text;
    const LONG entries = outputList.getEntries();
    for (LONG position = 0; position < entries; ++position) {
        // Each row ends with a line feed, the last one too; an empty log gives an empty text.
        text += savedLine(outputList.getEntryString(position), withDateTime, withSeverity) + "\n";
    }
    return text;
}

bool SaveOutputLogWindow::mayWrite(const std::string& name) const
{
    const AOS::Dos::LockScope existing(name, false);
    // No lock means that nothing by this name was found, so there is nothing to ask about.
    if (existing.lock == 0 || !existing.examined) {
        return true;
    }
    // Only a non-zero answer permits overwriting. The LockScope ends when this method returns,
    // before the caller writes the file.
    return choiceRequest(*this, Text::Labels[237], Text::Messages[67], Text::Labels[251]) != 0;
}

ULONG SaveOutputLogWindow::OnLeftButtonClick()
{
    // Written as typed: the check trims, the name does not.
    const std::string name = fileNameString.getContents();
    // Checked here as well, so that the handler does not depend on the button having been
    // disabled.
    if (StringUtils::isEmpty(name)) {
        messageRequest(*this, Text::Errors[14]);
        return 0;
    }
    // Taken before the overwrite question, so the file holds the log as it was when Save was
    // pressed; rows added while the requester is open are not in it.
    const std::string text = logText();
    if (!mayWrite(name)) {
        return 0;
    }
    if (AOS::Dos::Library::WriteFile(name, text)) {
        Close();
    } else {
        messageRequest(*this, Text::Errors[13]);
    }
    return 0;
}

}  // namespace Components
