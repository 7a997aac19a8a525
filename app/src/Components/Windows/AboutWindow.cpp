/*
 * Builds a window that shows the logo beside a column of texts with an OK button. The constructor
 * makes the logo and the button first, layout nests them into groups, and the window takes the
 * result as its root object. closeOnOk then ties the button to closing the window.
 */
#include "Components/Windows/AboutWindow.hpp"

#include <libraries/mui.h>

#include "Components/WindowIds.hpp"
#include "Components/Windows/InformationWindow.hpp"
#include "Core/AppIdentity.hpp"
#include "Core/Images.hpp"
#include "Core/Text.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ImageBuilder.hpp"
#include "MUI/MakeObject.hpp"
#include "MUI/TextBuilder.hpp"
#include "MUI/WindowBuilder.hpp"

namespace Components {

namespace {
constexpr int Title = 226;   // "About..."
constexpr int About = 227;   // name, version and lines
constexpr int Notice = 228;  // trademarks and the icons' origin
// The image is marked free in both directions, so MUI may scale the picture to this fixed size.
constexpr LONG LogoWidth = 496;
constexpr LONG LogoHeight = 266;

// Works from the inside out: the texts and the button form a column, the row puts the logo to its
// left, and an outer group adds the background. Both arguments must already hold their MUI
// objects.
Object* layout(const MUI::Image& logo, const MUI::Area& ok)
{
    Object* column = MUI::GroupBuilder()
                         .tagChild(MUI::MakeObject::HVSpace())
                         .tagChild(MUI::TextBuilder().tagContents(Text::Labels[About]).object())
                         .tagChild(MUI::MakeObject::HBar(0))
                         .tagChild(MUI::TextBuilder().tagContents(Text::Labels[Notice]).tagFont(MUIV_Font_Tiny).object())
                         .tagChild(MUI::MakeObject::HVSpace())
                         .tagChild(MUI::MakeObject::HCenter(ok))
                         .tagChild(MUI::MakeObject::HVSpace())
                         .object()
                         .object();
    // The spacers at both ends and in the middle share the spare width, so the logo and the column
    // stay apart when the window is wider than they need.
    Object* row = MUI::GroupBuilder()
                      .tagHoriz(true)
                      .tagChild(MUI::MakeObject::HVSpace())
                      .tagChild(MUI::MakeObject::VCenter(logo))
                      .tagChild(MUI::MakeObject::HVSpace())
                      .tagChild(column)
                      .tagChild(MUI::MakeObject::HVSpace())
                      .object()
                      .object();
    return MUI::GroupBuilder().tagBackground(std::string(InformationBackground)).tagChild(row).object().object();
}

}  // namespace

// Members are initialised in the order the class declares them, and the window's layout uses
// logoImage and ok, so both must stay declared before window.
AboutWindow::AboutWindow()
    : logoImage(MUI::ImageBuilder()
                    .tagImagePath(Images::AppLogo)
                    .tagFixWidth(LogoWidth)
                    .tagFixHeight(LogoHeight)
                    .tagFreeHoriz(true)
                    .tagFreeVert(true)
                    .object()),
      ok(makeOkButton()),
      window(MUI::WindowBuilder()
                 .tagTitle(Text::Labels[Title])
                 .tagScreenTitle(AppIdentity::ScreenTitle)
                 .tagID(WindowIds::About)
                 .tagWidth(700)
                 .tagAltWidth(700)
                 .tagRootObject(layout(logoImage, ok))
                 .object())
{
    closeOnOk(ok, window);
}

}  // namespace Components
