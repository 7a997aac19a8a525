#pragma once

#include <string>

#include <exec/types.h>

#include "Components/MCC/ActionRoot.hpp"
#include "Components/MCC/OnClickDispatcher.hpp"
#include "Components/Root.hpp"
#include "MUI/Group.hpp"
#include "MUI/Image.hpp"
#include "MUI/Text.hpp"

namespace Components {

// A tool-bar button (custom class ActionGroup): a 24 by 24 image, a title
// line, a subtitle line and a counter that shows only when it is not 0. One
// of the two lines is emphasised (pen 8, inherited font), the other is in
// the small font. With a timer interval the derived button gets OnTimer at
// that rhythm while its window is open. A button that keeps room for its
// counter has it from the start, so that a count showing later leaves the
// window's size alone.
class BigButton : public Root<MUI::Group>, public MCC::OnClickDispatcher {
public:
    // emphasizeTitle: the title is the emphasised line, else the subtitle.
    // timerInterval: milliseconds, 0 for no timer.
    BigButton(const std::string& title, const std::string& subtitle, const std::string& imagePath, ULONG counter,
              bool emphasizeTitle, bool disabled, UWORD timerInterval, bool keepsCounterRoom = false);

    const MUI::Group& root() const override { return button; }

    void setTitles(const std::string& title, const std::string& subtitle);
    void setTitle(const std::string& title);
    void setSubtitle(const std::string& subtitle);
    // Shows n, or hides the counter when n is 0.
    void setCounter(ULONG n);

    // The texts as shown, with their escapes.
    const std::string& getTitle() const { return title; }
    const std::string& getSubtitle() const { return subtitle; }
    const std::string& getCounterText() const { return counterText; }

protected:
    ~BigButton() = default;

private:
    std::string storedTitle(const std::string& text) const;
    std::string storedSubtitle(const std::string& text) const;

    std::string title;
    std::string subtitle;
    std::string counterText;
    bool emphasizeTitle;
    MUI::Image image;
    MUI::Text titleText;
    MUI::Text subtitleText;
    MUI::Text counterTextObject;
    // With room kept: page 0 blank, page 1 the counter; null otherwise.
    MUI::Group counterPages;
    MCC::ActionRoot<MUI::Group> button;
};

}  // namespace Components
