#include "Components/Buttons/BigButton.hpp"

#include "Components/Buttons/ButtonValues.hpp"
#include "Components/MCC/ActionGroupBuilder.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ImageBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/TextBuilder.hpp"

namespace Components {

namespace {

constexpr LONG ImageSize = 24;

std::string counterTextOf(ULONG n)
{
    return std::string(ButtonValues::RightAligned) + ButtonValues::Emphasis + std::to_string(n);
}

}  // namespace

BigButton::BigButton(const std::string& title, const std::string& subtitle, const std::string& imagePath,
                     ULONG counter, bool emphasizeTitle, bool disabled, UWORD timerInterval)
    : emphasizeTitle(emphasizeTitle)
{
    this->title = storedTitle(title);
    this->subtitle = storedSubtitle(subtitle);
    counterText = counterTextOf(counter);

    image = MUI::ImageBuilder()
                .tagImagePath(imagePath)
                .tagFixHeight(ImageSize)
                .tagFixWidth(ImageSize)
                .tagFreeHoriz(true)
                .tagFreeVert(true)
                .object();
    // The emphasised line keeps the inherited font, the other one is small.
    titleText = MUI::TextBuilder()
                    .tagFont(emphasizeTitle ? ButtonValues::InheritedFont : ButtonValues::SmallFont)
                    .tagContents(this->title)
                    .object();
    subtitleText = MUI::TextBuilder()
                       .tagFont(emphasizeTitle ? ButtonValues::SmallFont : ButtonValues::InheritedFont)
                       .tagContents(this->subtitle)
                       .object();
    counterTextObject = MUI::TextBuilder()
                            .tagFont(ButtonValues::NormalFont)
                            .tagContents(counterText)
                            .tagFrame(ButtonValues::ButtonFrame)
                            .object();

    const MUI::Group lines = MUI::GroupBuilder().tagHoriz(false).tagChild(titleText).tagChild(subtitleText).object();
    const MUI::Group counterColumn =
        MUI::GroupBuilder().tagWeight(0).tagChild(counterTextObject).tagChild(MUI::MakeObject::HVSpace()).object();

    MCC::ActionGroupBuilder builder;
    builder.tagCycleChain(1)
        .tagFont(ButtonValues::ButtonFont)
        .tagInputMode(ButtonValues::RelVerify)
        .tagBackground(ButtonValues::ButtonBackground)
        .tagFrame(ButtonValues::ButtonFrame)
        .tagHoriz(true)
        .tagChild(image)
        .tagChild(lines)
        .tagChild(counterColumn)
        .tagDisabled(disabled)
        .tagTimerInterval(timerInterval);
    button = builder.object(this);

    if (counter == 0) {
        counterTextObject.setShowMe(false);
    }
}

std::string BigButton::storedTitle(const std::string& text) const
{
    return emphasizeTitle ? ButtonValues::emphasized(text) : text;
}

std::string BigButton::storedSubtitle(const std::string& text) const
{
    return emphasizeTitle ? text : ButtonValues::emphasized(text);
}

void BigButton::setTitles(const std::string& title, const std::string& subtitle)
{
    setTitle(title);
    setSubtitle(subtitle);
}

void BigButton::setTitle(const std::string& title)
{
    this->title = storedTitle(title);
    titleText.setContents(this->title);
}

void BigButton::setSubtitle(const std::string& subtitle)
{
    this->subtitle = storedSubtitle(subtitle);
    subtitleText.setContents(this->subtitle);
}

void BigButton::setCounter(ULONG n)
{
    counterText = counterTextOf(n);
    counterTextObject.setContents(counterText);
    counterTextObject.setShowMe(n != 0);
}

}  // namespace Components
