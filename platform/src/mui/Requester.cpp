// MUI_RequestA and the logs of the dialogs the driver answers.
//
// A requester is modal: it takes the next answer from the driver's queue at
// once. An unanswered requester, or an answer naming no gadget, is recorded
// and gives 0; it never throws, because the program's hooks catch everything
// and a throw would hide the fault. On the desktop, a requester without a
// queued answer is a dialog that a person answers.

#include <proto/muimaster.h>

#include "desktop/Dialogs.h"
#include "mui/Classes.h"
#include "mui/Labels.h"
#include "mui/Toolkit.h"

namespace sim::detail {

Logs &logs()
{
    static auto *l = new Logs;
    return *l;
}

}  // namespace sim::detail

void sim::clearRecords()
{
    detail::logs() = detail::Logs{};
}

using namespace sim::detail;

namespace {

std::vector<std::string> splitGadgets(const char *gadgets)
{
    std::vector<std::string> out;
    std::string current;
    for (const char *p = gadgets ? gadgets : ""; *p; ++p) {
        if (*p == '|') {
            out.push_back(current);
            current.clear();
        } else {
            current += *p;
        }
    }
    out.push_back(current);
    return out;
}

// The number of argument words the format reads.
size_t conversions(const char *format)
{
    size_t n = 0;
    for (const char *p = format ? format : ""; *p; ++p) {
        if (*p != '%') {
            continue;
        }
        if (p[1] == '%') {
            ++p;
        } else if (p[1]) {
            ++n;
        }
    }
    return n;
}

}  // namespace

LONG MUI_RequestA(Object *app, Object *window, ULONG, CONST_STRPTR title, CONST_STRPTR gadgets, CONST_STRPTR format,
                  APTR params)
{
    sim::detail::checkLibraryOpen("MUI_RequestA");
    sim::RequesterRecord record;
    record.app = app;
    record.window = window;
    record.title = title ? title : "";
    record.gadgets = splitGadgets(gadgets);
    record.body = formatWords(app, format, static_cast<const IPTR *>(params), params ? conversions(format) : 0);
    record.applicationSlept = app != nullptr && appSleeping(app);

    Logs &l = logs();
    const auto count = static_cast<LONG>(record.gadgets.size());
    if (l.requesterAnswers.empty() && standin::desktop::dialogHost().request) {
        const LONG result = standin::desktop::dialogHost().request(record);
        record.result = result >= 0 && result < count ? result : 0;
        record.answered = true;
        logs().requesters.push_back(record);
        return record.result;
    }
    if (l.requesterAnswers.empty()) {
        recordError("requester", "requester \"" + record.title + "\" had no queued answer", app);
        l.requesters.push_back(record);
        return 0;
    }
    const RequesterAnswer answer = l.requesterAnswers.front();
    l.requesterAnswers.pop_front();
    LONG result = -1;
    if (answer.byNumber) {
        if (answer.number >= 0 && answer.number < count) {
            result = answer.number;
        }
    } else {
        for (LONG i = 0; i < count; ++i) {
            if (withoutUnderscores(record.gadgets[i]) == withoutUnderscores(answer.label)) {
                result = i == count - 1 ? 0 : i + 1;
                break;
            }
        }
    }
    if (result < 0) {
        recordError("requester",
                    "the answer " + (answer.byNumber ? std::to_string(answer.number) : "\"" + answer.label + "\"") +
                        " names no gadget of requester \"" + record.title + "\"",
                    app);
        l.requesters.push_back(record);
        return 0;
    }
    record.result = result;
    record.answered = true;
    l.requesters.push_back(record);
    return result;
}
