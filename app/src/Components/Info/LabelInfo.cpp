/*
 * Shows up to two centred lines inside a scrollable area. The constructor builds the text objects
 * and the groups around them, then passes its text to setText(), the same path that later changes
 * take.
 */
#include "Components/Info/LabelInfo.hpp"

#include <vector>

#include "AOS/StringUtils.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/ScrollgroupBuilder.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/VirtgroupBuilder.hpp"

namespace Components {

namespace {

constexpr LONG LabelInfoFixedFont = -4;
constexpr const char* Centred = "\033c";

// The centring code is the pre-parse string, which MUI applies ahead of the contents, so setText()
// can replace the contents without repeating it.
MUI::Text centredLine()
{
    return MUI::TextBuilder().tagFont(LabelInfoFixedFont).tagPreParse(Centred).object();
}

}  // namespace

LabelInfo::LabelInfo(const std::string& text)
{
    labelText = centredLine();
    infoText = centredLine();
    // Fillers above and below keep the two lines in the middle.
    const MUI::Group lines = MUI::GroupBuilder()
                                 .tagChild(MUI::MakeObject::HVSpace())
                                 .tagChild(labelText)
                                 .tagChild(infoText)
                                 .tagChild(MUI::MakeObject::HVSpace())
                                 .object();
    // A MUI scrollgroup scrolls a virtual group, hence this extra layer around the lines.
    const MUI::Virtgroup virtgroup = MUI::VirtgroupBuilder().tagHoriz(true).tagChild(lines).object();
    scrollgroup = MUI::ScrollgroupBuilder().tagContents(virtgroup).tagScrollFlag(true).object();
    setText(text);
}

void LabelInfo::setText(const std::string& text)
{
    // "A\nB\nC" gives the label "A" and the information "B". With "A" alone the information
    // becomes empty, which also removes a second line left by an earlier call.
    const std::vector<std::string> lines = StringUtils::splitLines(text);
    label = lines.size() > 0 ? lines[0] : std::string();
    info = lines.size() > 1 ? lines[1] : std::string();
    labelText.setContents(label);
    infoText.setContents(info);
}

}  // namespace Components
