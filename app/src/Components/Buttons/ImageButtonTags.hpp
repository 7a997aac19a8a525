#pragma once

#include <string>

#include <exec/types.h>

#include "Components/Buttons/ButtonValues.hpp"

namespace Components {

// The tags every image button is built with, on any image builder: a push
// button of a fixed size showing the picture file, which takes no share of
// the free space, in its window's cycle chain.
template <typename Builder>
void addImageButtonTags(Builder& builder, const std::string& imagePath, LONG width, LONG height,
                        const std::string& shortHelp)
{
    builder.tagInputMode(ButtonValues::RelVerify)
        .tagCycleChain(1)
        .tagBackground(ButtonValues::ButtonBackground)
        .tagFrame(ButtonValues::ButtonFrame)
        .tagImagePath(imagePath)
        .tagWeight(0)
        .tagFixWidth(width)
        .tagFixHeight(height)
        .tagFreeHoriz(true)
        .tagFreeVert(true);
    if (!shortHelp.empty()) {
        builder.tagShortHelp(shortHelp);
    }
}

}  // namespace Components
