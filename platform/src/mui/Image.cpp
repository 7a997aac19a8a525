// Image.mui and Rectangle.mui: stored attributes only.

#include "mui/Classes.h"
#include "mui/Toolkit.h"

namespace sim::detail {

std::unique_ptr<BuiltinClass> makeImageClass()
{
    // The spec is a kept text ("5:" + path is a file) or a built-in image
    // number, so it is kept as the word given.
    return std::make_unique<BuiltinClass>(MUIC_Image, MUIC_Area,
                                          std::vector<AttrSpec>{
                                              {MUIA_Image_Spec, Kind::Word},
                                              {MUIA_Image_FreeHoriz, Kind::Bool},
                                              {MUIA_Image_FreeVert, Kind::Bool},
                                              {MUIA_Image_FontMatch, Kind::Bool},
                                              {MUIA_Image_FontMatchHeight, Kind::Bool},
                                              {MUIA_Image_FontMatchWidth, Kind::Bool},
                                              {MUIA_Image_FontMatchString, Kind::TextKept},
                                              {MUIA_Image_State, Kind::Int},
                                          });
}

std::unique_ptr<BuiltinClass> makeRectangleClass()
{
    return std::make_unique<BuiltinClass>(MUIC_Rectangle, MUIC_Area,
                                          std::vector<AttrSpec>{
                                              {MUIA_Rectangle_BarTitle, Kind::TextKept, IG},
                                              {MUIA_Rectangle_HBar, Kind::Bool, IG},
                                              {MUIA_Rectangle_VBar, Kind::Bool, IG},
                                          });
}

}  // namespace sim::detail
