/*
 * Builds one group with the look of a read-only list and a label held in the middle by the
 * stretching space above and below it. The label is set at construction and has no setter here.
 */
#include "Components/Info/LikeListInfo.hpp"

#include "MUI/GroupBuilder.hpp"
#include "MUI/MakeObject.hpp"

namespace Components {

namespace {
// The frame and background MUI gives read-only lists.
constexpr LONG LikeListInfoReadListFrame = 5;
constexpr LONG ReadListBackground = 41;
}  // namespace

LikeListInfo::LikeListInfo(const std::string& label)
{
    group = MUI::GroupBuilder()
                .tagFrame(LikeListInfoReadListFrame)
                .tagBackground(ReadListBackground)
                .tagChild(MUI::MakeObject::HVSpace())
                .tagChild(MUI::MakeObject::Label(label))
                .tagChild(MUI::MakeObject::HVSpace())
                .object();
}

}  // namespace Components
