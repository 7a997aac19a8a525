// Floattext.mui: a read-only list whose entries are the lines of one text.

#include <string>
#include <vector>

#include "mui/classes/Lists.h"

namespace sim::detail {

namespace {

struct FloattextData {
    std::vector<std::string> lines;
};

class FloattextClass : public DataClass<FloattextData> {
public:
    FloattextClass()
        : DataClass(MUIC_Floattext, MUIC_List,
                    {
                        {MUIA_Floattext_Text, Kind::TextCopy, ISG},
                        {MUIA_Floattext_TabSize, Kind::Int, ISG},
                        {MUIA_Floattext_Justify, Kind::Bool, ISG},
                        {MUIA_Floattext_SkipChars, Kind::TextKept, ISG},
                    })
    {
    }

    // The list part is complete by now: the text's lines become entries
    // without notification, as every creation tag.
    bool create(struct IClass *, Object *obj, struct TagItem *tags) override
    {
        forEachTag(tags, [&](ULONG tag, IPTR value) {
            if (tag == MUIA_Floattext_Text) {
                fill(obj, reinterpret_cast<const char *>(value));
            }
        });
        return true;
    }

    void changed(Object *obj, ULONG attr, IPTR, IPTR newValue) override
    {
        if (attr == MUIA_Floattext_Text) {
            fill(obj, reinterpret_cast<const char *>(newValue));
        }
    }

    bool method(struct IClass *, Object *, Msg msg, IPTR &result) override
    {
        if (msg->MethodID == MUIM_Floattext_Method21) {
            result = 0;
            return true;
        }
        return false;
    }

private:
    void fill(Object *obj, const char *text)
    {
        DoMethod(obj, MUIM_List_Clear);
        FloattextData &d = data(obj);
        d.lines.clear();
        const std::string all = text ? text : "";
        if (!all.empty()) {
            size_t start = 0;
            for (;;) {
                const size_t end = all.find('\n', start);
                d.lines.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos) {
                    break;
                }
                start = end + 1;
            }
        }
        // The lines are kept here; the list holds pointers to them.
        for (const std::string &line : d.lines) {
            DoMethod(obj, MUIM_List_InsertSingle, line.c_str(), MUIV_List_Insert_Bottom);
        }
    }
};

}  // namespace

std::unique_ptr<BuiltinClass> makeFloattextClass()
{
    return std::make_unique<FloattextClass>();
}

}  // namespace sim::detail
