#pragma once

#include <string>

#include <libraries/mui.h>
#include <standin/inspector.h>

#include "mui/Labels.h"
#include "mui/Toolkit.h"

namespace sim::detail {

// Compares objects' labels with one label as a person reads them (the plain
// text, without key underscores). A script names its objects by label at
// every step, so a whole window's walk must stay cheap: the classes are
// looked up once for the walk and each object's text is gathered into one
// reused buffer.
class LabelMatcher {
public:
    explicit LabelMatcher(const std::string &label)
        : wanted_(Inspector::plainText(withoutUnderscores(label))),
          textClass_(findClass(MUIC_Text)),
          stringClass_(findClass(MUIC_String))
    {
    }

    bool operator()(Object *obj)
    {
        raw_.clear();
        if (notifyData(obj)) {
            if (isA(obj, textClass_)) {
                append(obj, MUIA_Text_PreParse);
                append(obj, MUIA_Text_Contents);
            } else if (isA(obj, stringClass_)) {
                append(obj, MUIA_String_Contents);
            } else {
                append(obj, SIMA_Label);
            }
        }
        // The plain reading never makes a text longer.
        return raw_.size() >= wanted_.size() && Inspector::plainText(raw_) == wanted_;
    }

private:
    void append(Object *obj, ULONG attr)
    {
        const auto *text = reinterpret_cast<const char *>(readAttr(obj, attr));
        for (; text != nullptr && *text != '\0'; ++text) {
            if (*text != '_') {
                raw_ += *text;
            }
        }
    }

    std::string wanted_;
    struct IClass *textClass_;
    struct IClass *stringClass_;
    std::string raw_;
};

}  // namespace sim::detail
