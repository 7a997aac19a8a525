#pragma once

#include "MUI/Builder/AreaBuilderTemplate.hpp"
#include "MUI/Image.hpp"

namespace MUI {

template <typename T, typename U>
class ImageBuilderTemplate : public AreaBuilderTemplate<T, U> {
public:
    // Kept alive by the StringStorageCollector.
    T& tagSpec(const std::string& spec) { return this->addCollectorText(MUIA_Image_Spec, spec); }
    // A picture file: the spec "5:" followed by the path.
    T& tagImagePath(const std::string& path) { return tagSpec("5:" + path); }
    // A built-in image.
    T& tagSpec(LONG builtin) { return this->addLONG(MUIA_Image_Spec, builtin); }
    T& tagFreeHoriz(bool value) { return this->addBool(MUIA_Image_FreeHoriz, value); }
    T& tagFreeVert(bool value) { return this->addBool(MUIA_Image_FreeVert, value); }

protected:
    using AreaBuilderTemplate<T, U>::AreaBuilderTemplate;
};

class ImageBuilder : public ImageBuilderTemplate<ImageBuilder, Image> {
public:
    ImageBuilder() : ImageBuilderTemplate(Image::className) {}
};

}  // namespace MUI
