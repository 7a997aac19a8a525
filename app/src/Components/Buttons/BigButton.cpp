/*
 * Builds a wide button of an image, two lines of text and a counter, and lets the texts and the
 * counter change later. One line is emphasised in the inherited font and the other is plain and
 * small; the flag given at construction decides which, and the setters follow it too. The counter
 * works in one of two ways: it is hidden at zero and gives up its room, or it sits on a page group
 * that keeps the room. Whether counterPages holds an object tells the two apart afterwards.
 */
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
// The count a counter's kept room is measured for: two digits.
constexpr ULONG RoomyCount = 99;

std::string counterTextOf(ULONG n)
{
    return std::string(ButtonValues::RightAligned) + ButtonValues::Emphasis + std::to_string(n);
}

}  // namespace

BigButton::BigButton(const std::string& title, const std::string& subtitle, const std::string& imagePath,
                     ULONG counter, bool emphasizeTitle, bool disabled, UWORD timerInterval, bool keepsCounterRoom)
    : emphasizeTitle(emphasizeTitle)
{
    // The parameters hide the members of the same name, hence this->. The members hold the text
    // with its emphasis already applied, and the builders below must use those.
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
    // A counter with kept room is measured, when its window first lays it
    // out, at two digits while it shows no count.
    const std::string firstCounterText = keepsCounterRoom && counter == 0 ? counterTextOf(RoomyCount) : counterText;
    counterTextObject = MUI::TextBuilder()
                            .tagFont(ButtonValues::NormalFont)
                            .tagContents(firstCounterText)
                            .tagFrame(ButtonValues::ButtonFrame)
                            .object();

    const MUI::Group lines = MUI::GroupBuilder().tagHoriz(false).tagChild(titleText).tagChild(subtitleText).object();
    // The space under the counter takes the spare height and keeps the counter at the top of the
    // button.
    MUI::Group counterColumn =
        MUI::GroupBuilder().tagWeight(0).tagChild(counterTextObject).tagChild(MUI::MakeObject::HVSpace()).object();
    if (keepsCounterRoom) {
        // Pages keep the room of the largest: a blank page shows no count.
        counterPages = MUI::GroupBuilder()
                           .tagPageMode(true)
                           .tagWeight(0)
                           .tagChild(MUI::MakeObject::HVSpace())
                           .tagChild(counterColumn)
                           .object();
        // Page 0 is the blank one and page 1 the counter; setCounter relies on the same numbers.
        counterPages.setActivePage(static_cast<LONG>(counter == 0 ? 0 : 1));
        // From here on the name stands for the page group, so the button below takes either form
        // as its third child.
        counterColumn = counterPages;
    }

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

    // Only the form without kept room hides the object: hiding takes it out of the layout, which
    // would give away the room that the pages are there to hold.
    if (counter == 0 && !keepsCounterRoom) {
        counterTextObject.setShowMe(false);
    }
}

// This and storedSubtitle are opposites: for either value of the flag, exactly one of the two
// lines is emphasised.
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
    // Without pages the counter itself is shown or hidden, and its text is set even for zero.
    if (counterPages.object() == nullptr) {
        counterTextObject.setContents(counterText);
        counterTextObject.setShowMe(n != 0);
        return;
    }
    // No count leaves the counter's text as it is, for the room it keeps.
    if (n != 0) {
        counterTextObject.setContents(counterText);
    }
    // Going from 5 to 0 with kept room turns to the blank page while the hidden object still holds
    // 5; a following 12 sets the text first and then turns back to page 1, so the old 5 is not
    // shown again.
    counterPages.setActivePage(static_cast<LONG>(n == 0 ? 0 : 1));
}

}  // namespace Components
