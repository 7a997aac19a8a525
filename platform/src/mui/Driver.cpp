#include <standin/driver.h>
#include <standin/inspector.h>

#include "mui/Classes.h"
#include "mui/Toolkit.h"

namespace sim {

using namespace detail;

namespace {

Result check(Object *obj)
{
    const std::string why = Inspector().unreachableReason(obj);
    return why.empty() ? Result::done() : Result::refused(why);
}

LONG inputMode(Object *obj)
{
    return low32(readAttr(obj, MUIA_InputMode));
}

void focusInWindow(Object *obj)
{
    if (Object *win = windowObjectOf(obj)) {
        SetAttrs(win, MUIA_Window_ActiveObject, obj);
    }
}

}  // namespace

Result Driver::press(Object *obj)
{
    if (Result r = check(obj); !r) {
        return r;
    }
    if (!areaData(obj)) {
        return Result::refused("the object cannot be pressed");
    }
    if (inputMode(obj) == MUIV_InputMode_RelVerify || isA(obj, MUIC_String)) {
        setAsUser(obj, MUIA_Selected, TRUE);
        setAsUser(obj, MUIA_Pressed, TRUE);
        return Result::done();
    }
    return Result::refused("the object has no press");
}

Result Driver::release(Object *obj)
{
    if (Result r = check(obj); !r) {
        return r;
    }
    if (!areaData(obj) || readAttr(obj, MUIA_Pressed) != 1) {
        return Result::refused("the object is not pressed");
    }
    setAsUser(obj, MUIA_Selected, FALSE);
    setAsUser(obj, MUIA_Pressed, FALSE);
    return Result::done();
}

Result Driver::click(Object *obj)
{
    if (Result r = check(obj); !r) {
        return r;
    }
    if (isA(obj, MUIC_String)) {
        press(obj);
        release(obj);
        focusInWindow(obj);
        return Result::done();
    }
    switch (inputMode(obj)) {
    case MUIV_InputMode_RelVerify:
        press(obj);
        return release(obj);
    case MUIV_InputMode_Toggle:
        setAsUser(obj, MUIA_Selected, readAttr(obj, MUIA_Selected) == 1 ? FALSE : TRUE);
        return Result::done();
    default:
        return Result::refused("the object is not clickable");
    }
}

Result Driver::type(Object *string, const std::string &text)
{
    if (Result r = check(string); !r) {
        return r;
    }
    if (!isA(string, MUIC_String)) {
        return Result::refused("the object is not a string gadget");
    }
    focusInWindow(string);
    std::string contents = readText(string, MUIA_String_Contents);
    for (char c : text) {
        contents += c;
        setAsUser(string, MUIA_String_Contents, reinterpret_cast<IPTR>(contents.c_str()));
    }
    return Result::done();
}

Result Driver::setText(Object *string, const std::string &text)
{
    if (Result r = check(string); !r) {
        return r;
    }
    if (!isA(string, MUIC_String)) {
        return Result::refused("the object is not a string gadget");
    }
    focusInWindow(string);
    setAsUser(string, MUIA_String_Contents, reinterpret_cast<IPTR>(text.c_str()));
    return Result::done();
}

void Driver::setBox(Object *obj, LONG left, LONG top, LONG width, LONG height)
{
    if (AreaData *d = areaData(obj)) {
        d->left = left;
        d->top = top;
        d->width = width;
        d->height = height;
        invalidate(obj, Change::Attribute);
    }
}

void Driver::failNext(const std::string &what, const std::string &name, int n)
{
    addFailures(what, name, n);
}

}  // namespace sim
