#include "Components/Help/CommandHelpView.hpp"

#include <libraries/mui.h>

#include "AOS/SafeFormat.hpp"
#include "MUI/FloattextBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

namespace {

constexpr LONG FixedFont = MUIV_Font_Fixed;
constexpr LONG ViewWeight = 500;
const std::string CodeStyle = "\033B\033p[d0d0d0]";
const std::string PlainStyle = "\033F";

bool isCapital(char c)
{
    return c >= 'A' && c <= 'Z';
}

// A text line: backticks open and close code spans; a span left open at
// the line's end is opened again on the next text line.
void appendTextLine(std::string& out, const std::string& line, bool& code)
{
    if (code) {
        out += CodeStyle;
    }
    char previous = '\0';
    for (const char c : line) {
        if (c == '`') {
            out += code ? PlainStyle : CodeStyle;
            code = !code;
            if (previous == '`') {
                out += "``";
            }
        } else {
            out += c;
        }
        previous = c;
    }
    out += '\n';
}

}  // namespace

CommandHelpView::CommandHelpView(const std::string& information, const std::string& noHelp)
    : informationText(information),
      noHelpText(noHelp),
      info(informationText),
      title(MUI::TextBuilder().tagFrame(MUIV_Frame_Text).object()),
      text(MUI::FloattextBuilder()
               .tagFrame(MUIV_Frame_ReadList)
               .tagBackground(MUII_ReadListBack)
               .tagFont(FixedFont)
               .tagMultiSelect(MUIV_List_MultiSelect_Always)
               .object()),
      pages(MUI::GroupBuilder().tagPageMode(true).tagChild(info.object()).tagChild(text).object()),
      group(MUI::GroupBuilder().tagHoriz(false).tagWeight(ViewWeight).tagChild(title).tagChild(pages).object())
{
}

void CommandHelpView::clear()
{
    pages.ShowFirstPage();
    help = Content();
    title.Clear();
    info.setText(informationText);
}

void CommandHelpView::showMessage(const std::string& message)
{
    pages.ShowFirstPage();
    info.setText(message);
}

void CommandHelpView::show(const std::string& titleText, const std::string& helpText)
{
    title.setContents(literalText(titleText));
    help = Content(helpText, false);
    if (helpText.empty()) {
        showMessage(noHelpText);
        return;
    }
    pages.ShowLastPage();
    text.setText(renderHelpText());
}

// Line by line, the first rule that applies: the document title (first
// line), an underline (the line after the title or a section title), a
// labelled-list term ("::" at the end), an anchor ("[[" at the start,
// dropped), a section title (three capitals at the start), text.
std::string CommandHelpView::renderHelpText() const
{
    std::string out;
    bool first = true;
    bool underline = true;
    bool code = false;
    for (const std::string_view view : help.lines) {
        const std::string line(view);
        if (first) {
            out += "\033V\0335" + line + "\033n\033v\n";
            first = false;
        } else if (underline) {
            out += "\0338" + line + "\033n\n";
            underline = false;
        } else if (line.size() >= 2 && line.ends_with("::")) {
            out += "\0335" + line.substr(0, line.size() - 2) + "\n";
        } else if (line.starts_with("[[")) {
            continue;
        } else if (line.size() >= 3 && isCapital(line[0]) && isCapital(line[1]) && isCapital(line[2])) {
            out += "\0338\033b" + line + "\033n\n";
            underline = true;
        } else {
            appendTextLine(out, line, code);
        }
    }
    return out;
}

}  // namespace Components
