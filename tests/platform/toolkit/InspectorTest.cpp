#include <gtest/gtest.h>

#include <stdexcept>

#include <standin/driver.h>
#include <standin/inspector.h>
#include <standin/invalidate.h>

#include "ToolkitFixture.h"

namespace {

using Inspection = ToolkitTest;

TEST_F(Inspection, PlainTextDropsEscapes)
{
    // An escape goes together with its code letter, or with its whole bracket for P[...] and
    // I[...]. Without the closing bracket only the escape character is dropped. In "\0338pen" the
    // octal escape ends after three digits, so the 8 is the code. "\033-" ends the parsing: what
    // follows keeps its escapes.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"\033cCentred", "Centred"},
        {"\033bBold\033n plain", "Bold plain"},
        {"\033P[ff0000]red", "red"},
        {"\033I[5:img.png] icon", " icon"},
        {"trailing\033", "trailing"},
        // The rest as it stands, as the text engine shows it.
        {"\0338pen \033-\033bkept\033", "pen \033bkept\033"},
        {"\033P[ff00 broken", "P[ff00 broken"},
        {"\033I[5:no-end \033b", "I[5:no-end \033b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim::Inspector::plainText(c.in), c.out) << c.in;
    }
}

TEST_F(Inspection, FindsObjectsAndDumpsTheTree)
{
    Object* button = MUI_MakeObject(MUIO_Button, "_Save");
    Object* field = MUI_NewObject(MUIC_String, MUIA_String_Contents, "text", MUIA_UserData, 5);
    Object* root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, button, MUIA_Group_Child, field, MUIA_Group_PageMode,
                                 TRUE);
    sim::Inspector inspector;
    // The underscore in "_Save" marks the shortcut key and is not part of the label.
    EXPECT_EQ(inspector.byLabel(root, "Save"), std::vector<Object*>{button});
    EXPECT_EQ(inspector.byUserData(root, 5), std::vector<Object*>{field});
    // Subclasses count too: the group, the button's text object and the string are all areas.
    EXPECT_EQ(inspector.byClass(root, MUIC_Area).size(), 3u);
    EXPECT_EQ(inspector.text(button), "Save");
    EXPECT_EQ(inspector.dump(root),
              "Group.mui page=0\n"
              "  Text.mui text=\"Save\"\n"
              "  String.mui ud=5 text=\"text\"\n");
    // Nothing of it belongs to an application: the driver refuses.
    const sim::Result click = sim::Driver().click(button);
    EXPECT_FALSE(click.ok);
    EXPECT_EQ(click.reason, "the object belongs to no application");
    MUI_DisposeObject(root);
}

TEST_F(Inspection, ExceptionsFromProgramCodeAreRecordedAndPassOn)
{
    static struct Hook thrower = {{}, HookEntry,
                                  [](struct Hook*, APTR, APTR) -> IPTR { throw std::runtime_error("boom"); },
                                  nullptr};
    Object* obj = MUI_NewObject(MUIC_Rectangle);
    // The 2 counts the words that follow it, the method and the hook.
    DoMethod(obj, MUIM_Notify, MUIA_Selected, TRUE, obj, 2, MUIM_CallHook, &thrower);
    // The exception crosses the notification and leaves through the SetAttrs that set it off.
    EXPECT_THROW(SetAttrs(obj, MUIA_Selected, TRUE), std::runtime_error);
    ASSERT_EQ(sim::errors().size(), 1u);
    EXPECT_EQ(sim::errors()[0].message, "boom");
    EXPECT_TRUE(sim::expectError("exception"));
    // The value was stored before the rule fired.
    EXPECT_EQ(get(obj, MUIA_Selected), 1u);
    MUI_DisposeObject(obj);
}

TEST_F(Inspection, ChangesReachTheRendererHook)
{
    std::vector<sim::Invalidation> seen;
    // The callback is global and holds a reference to seen, so it has to be cleared before this
    // test returns.
    sim::onInvalidate = [&](Object*, sim::Invalidation what) { seen.push_back(what); };
    Object* child = MUI_NewObject(MUIC_Text);
    Object* group = MUI_NewObject(MUIC_Group);
    DoMethod(group, MUIM_Family_AddTail, child);
    SetAttrs(child, MUIA_Text_Contents, "new");
    SetAttrs(child, MUIA_Text_Contents, "new");  // no change, no call
    DoMethod(child, MUIM_Update, 0);
    sim::onInvalidate = nullptr;
    // Three entries for four calls: adding the child, the first change of text and the explicit
    // update.
    EXPECT_EQ(seen, (std::vector<sim::Invalidation>{sim::Invalidation::ChildAdded, sim::Invalidation::Attribute,
                                                    sim::Invalidation::Update}));
    MUI_DisposeObject(group);
}

}  // namespace
