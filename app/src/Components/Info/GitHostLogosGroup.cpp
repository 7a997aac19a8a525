/*
 * Builds equally sized logo images and stacks them as the pages of one group, which starts on its
 * first page.
 */
#include "Components/Info/GitHostLogosGroup.hpp"

#include <libraries/mui.h>

#include "Git/TypedRemote.hpp"
#include "MUI/GroupBuilder.hpp"
#include "MUI/ImageBuilder.hpp"

namespace Components {

namespace {

constexpr LONG LogoSize = 64;

// A type with an empty name gets no bubble help. The free flags let the picture scale to the fixed
// size.
MUI::Image logo(Git::TypedRemote::Type type)
{
    MUI::ImageBuilder builder;
    builder.tagImagePath(Git::hostLogoImage(type));
    const std::string name = Git::hostTypeName(type);
    if (!name.empty()) {
        builder.tagShortHelp(name);
    }
    return builder.tagFixHeight(LogoSize).tagFixWidth(LogoSize).tagFreeHoriz(true).tagFreeVert(true).object();
}

}  // namespace

GitHostLogosGroup::GitHostLogosGroup()
{
    using Type = Git::TypedRemote::Type;
    // A page's number is its place among the children, so this order has to follow the values of
    // Type: GitHub, the third child, is page 2.
    group = MUI::GroupBuilder()
                .tagFrame(MUIV_Frame_Group)
                .tagPageMode(true)
                .tagChild(logo(Type::Undefined))
                .tagChild(logo(Type::Git))
                .tagChild(logo(Type::GitHub))
                .tagChild(logo(Type::GitLab))
                .tagChild(logo(Type::Bitbucket))
                .object();
    group.ShowFirstPage();
}

}  // namespace Components
