/*
 * Builds a toggle button from MUI objects and keeps its two texts in step with them. The
 * constructor makes the texts and the image first, then the groups that take them as children.
 * Selection has no copy here: it is read from and written to the group itself, so clicks and calls
 * share one state.
 */
#include "Components/Buttons/BigToggleButton.hpp"

#include "Components/Buttons/ButtonValues.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ImageBuilder.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

namespace {
constexpr LONG BigToggleImageSize = 24;
}

// The stored subtitle carries the pen prefix from the start: "News" is kept as escape, "38"-free
// pen digit 8, then "News".
BigToggleButton::BigToggleButton(const std::string& title, const std::string& subtitle,
                                 const std::string& imagePath)
    : title(title), subtitle(ButtonValues::emphasized(subtitle))
{
    // The parameters hide the members of the same name; without this-> the subtitle object would
    // get the text without its pen prefix.
    titleText = MUI::TextBuilder().tagFont(ButtonValues::SmallFont).tagContents(this->title).object();
    subtitleText = MUI::TextBuilder().tagContents(this->subtitle).object();
    image = MUI::ImageBuilder()
                .tagImagePath(imagePath)
                .tagFixHeight(BigToggleImageSize)
                .tagFixWidth(BigToggleImageSize)
                .tagFreeHoriz(true)
                .tagFreeVert(true)
                .object();
    const MUI::Group lines = MUI::GroupBuilder().tagHoriz(false).tagChild(titleText).tagChild(subtitleText).object();
    group = MUI::GroupBuilder()
                .tagCycleChain(1)
                .tagFont(ButtonValues::ButtonFont)
                .tagInputMode(ButtonValues::Toggle)
                .tagBackground(ButtonValues::ButtonBackground)
                .tagFrame(ButtonValues::ButtonFrame)
                .tagHoriz(true)
                .tagChild(image)
                .tagChild(lines)
                .object();
}

bool BigToggleButton::isSelected() const
{
    return group.getSelected();
}

void BigToggleButton::select()
{
    group.setSelected(true);
}

void BigToggleButton::unselect()
{
    group.setSelected(false);
}

void BigToggleButton::toggle()
{
    // Reads the state from MUI at the time of the call, so a click made in between counts.
    group.setSelected(!isSelected());
}

void BigToggleButton::setTitles(const std::string& title, const std::string& subtitle)
{
    this->title = title;
    titleText.setContents(this->title);
    // Goes through setSubtitle so that the pen prefix is added here too; callers pass plain text.
    setSubtitle(subtitle);
}

void BigToggleButton::setSubtitle(const std::string& subtitle)
{
    this->subtitle = ButtonValues::emphasized(subtitle);
    subtitleText.setContents(this->subtitle);
}

}  // namespace Components
