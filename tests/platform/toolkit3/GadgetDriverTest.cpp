/*
 * Works the single gadgets through the simulated user and through plain attribute sets, and checks
 * that both paths apply the same limits. A test normally builds a gadget, opens it in a window,
 * attaches a recorder and then makes a run of changes; the recorded values show which of them
 * notified. Sets that leave the value as it was add nothing, so the expected lists are shorter
 * than the runs. Gadgets that are never opened in a window are disposed by the test itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "GadgetFixture.h"

namespace {

using Gadgets = GadgetTest;

// The null pointer ends the list, so the valid choices are 0 to 2.
const char *const kModes[] = {"one", "two", "three", nullptr};

TEST_F(Gadgets, CycleChoicesNotifyOnChange)
{
    // The active entry is given ahead of the entries on purpose: 2 must survive although no
    // entries are known when that tag is read.
    Object *cycle = MUI_NewObject(MUIC_Cycle, MUIA_Cycle_Active, 2, MUIA_Cycle_Entries, kModes);
    EXPECT_EQ(getLong(cycle, MUIA_Cycle_Active), 2);  // checked against entries given later
    open({cycle});
    Recorder active;
    watch(cycle, MUIA_Cycle_Active, active);
    ASSERT_TRUE(driver.click(cycle));  // next, wrapping
    ASSERT_TRUE(driver.chooseCycle(cycle, 1));
    ASSERT_TRUE(driver.chooseCycle(cycle, 1));  // same value: no notification
    // The whole run is: start at 2, the click wraps to 0, the choice gives 1, the repeat adds
    // nothing, one step back gives 0 and the next wraps to 2. The last two attempts, 7 and 3, are
    // outside the range and leave 2 in place.
    SetAttrs(cycle, MUIA_Cycle_Active, MUIV_Cycle_Active_Prev);
    SetAttrs(cycle, MUIA_Cycle_Active, MUIV_Cycle_Active_Prev);
    SetAttrs(cycle, MUIA_Cycle_Active, 7);  // out of range: ignored
    EXPECT_FALSE(driver.chooseCycle(cycle, 3));
    EXPECT_EQ(active.values, (std::vector<LONG>{0, 1, 0, 2}));
}

TEST_F(Gadgets, RadioChoices)
{
    Object *radio = MUI_NewObject(MUIC_Radio, MUIA_Radio_Entries, kModes);
    open({radio});
    Recorder active;
    watch(radio, MUIA_Radio_Active, active);
    ASSERT_TRUE(driver.chooseRadio(radio, 2));
    EXPECT_FALSE(driver.chooseRadio(radio, 3));
    // Radio buttons ignore -1, so the recorder still holds only the 2.
    SetAttrs(radio, MUIA_Radio_Active, -1);
    EXPECT_EQ(active.values, std::vector<LONG>{2});
    EXPECT_FALSE(driver.chooseCycle(radio, 0));  // not a cycle
}

TEST_F(Gadgets, NumericValueIsClamped)
{
    // Value before Min in the tags: clamped against the final range.
    Object *slider = MUI_NewObject(MUIC_Slider, MUIA_Numeric_Value, 3, MUIA_Numeric_Min, 5, MUIA_Numeric_Max, 10);
    EXPECT_EQ(getLong(slider, MUIA_Numeric_Value), 5);
    Object *plain = MUI_NewObject(MUIC_Numeric, MUIA_Numeric_Min, 1);
    // No value was given, so the minimum of 1 lifts it; the maximum stays at its default of 100.
    EXPECT_EQ(getLong(plain, MUIA_Numeric_Value), 1);
    EXPECT_EQ(getLong(plain, MUIA_Numeric_Max), 100);
    open({slider, plain});
    Recorder value;
    watch(slider, MUIA_Numeric_Value, value);
    ASSERT_TRUE(driver.setValue(slider, 8));
    ASSERT_TRUE(driver.setValue(slider, 99));
    ASSERT_TRUE(driver.setValue(slider, 99));  // clamped to the same value: nothing
    // Values so far are 8 and 10, as 99 is cut to the maximum. The new maximum pulls 10 down to 7,
    // decreasing by 10 would give -3 and stops at the minimum of 5, and the default then sets 6.
    SetAttrs(slider, MUIA_Numeric_Max, 7);       // a new range clamps again
    DoMethod(slider, MUIM_Numeric_Decrease, 10);
    SetAttrs(slider, MUIA_Numeric_Default, 6);
    DoMethod(slider, MUIM_Numeric_SetDefault);
    EXPECT_EQ(value.values, (std::vector<LONG>{8, 10, 7, 5, 6}));
    EXPECT_FALSE(driver.setValue(root, 1));
}

TEST_F(Gadgets, NumericStringifyAndScale)
{
    Object *numeric = MUI_NewObject(MUIC_Numeric, MUIA_Numeric_Min, 0, MUIA_Numeric_Max, 10, MUIA_Numeric_Value, 5);
    // Without a format the number is printed bare. Stringify does not clamp: -3 lies outside 0 to
    // 10 and is still printed as it is.
    EXPECT_STREQ(reinterpret_cast<const char *>(DoMethod(numeric, MUIM_Numeric_Stringify, 7)), "7");
    SetAttrs(numeric, MUIA_Numeric_Format, "%ld lines");
    EXPECT_STREQ(reinterpret_cast<const char *>(DoMethod(numeric, MUIM_Numeric_Stringify, -3)), "-3 lines");
    // Scaling maps one range onto the other in proportion: 50 of 0 to 100 becomes 5 of 0 to 10,
    // and 500 is held at 10. The way back uses the current value, so 5 becomes 100 of 0 to 200.
    EXPECT_EQ(static_cast<LONG>(DoMethod(numeric, MUIM_Numeric_ScaleToValue, 0, 100, 50)), 5);
    EXPECT_EQ(static_cast<LONG>(DoMethod(numeric, MUIM_Numeric_ScaleToValue, 0, 100, 500)), 10);
    EXPECT_EQ(static_cast<LONG>(DoMethod(numeric, MUIM_Numeric_ValueToScale, 0, 200)), 100);
    MUI_DisposeObject(numeric);
}

TEST_F(Gadgets, PenChoiceRewritesTheSpec)
{
    Object *pen = MUI_NewObject(MUIC_Poppen, MUIA_Window_Title, "Added");
    open({pen});
    Recorder spec;
    watch(pen, MUIA_Pendisplay_Spec, spec);
    // A null colour pointer means that the pen holds no RGB colour, which is also the state after
    // SetMUIPen below.
    EXPECT_EQ(get(pen, MUIA_Pendisplay_RGBcolor), 0u);
    ASSERT_TRUE(driver.choosePen(pen, 0x10ff80));
    const auto *rgb = reinterpret_cast<const struct MUI_RGBcolor *>(get(pen, MUIA_Pendisplay_RGBcolor));
    ASSERT_NE(rgb, nullptr);
    // Each 8-bit part of the chosen colour is repeated to fill 32 bits, so 0x10 becomes
    // 0x10101010.
    EXPECT_EQ(rgb->red, 0x10101010u);
    EXPECT_EQ(rgb->green, 0xffffffffu);
    EXPECT_EQ(rgb->blue, 0x80808080u);
    ASSERT_TRUE(driver.choosePen(pen, 0x10ff80));  // the same colour: nothing
    DoMethod(pen, MUIM_Pendisplay_SetRGB, 0x01010101, 0x02020202, 0x03030303);
    EXPECT_EQ(reinterpret_cast<const struct MUI_RGBcolor *>(get(pen, MUIA_Pendisplay_RGBcolor))->blue, 0x03030303u);
    DoMethod(pen, MUIM_Pendisplay_SetMUIPen, 8);
    EXPECT_EQ(get(pen, MUIA_Pendisplay_RGBcolor), 0u);
    // Three changes count: the chosen colour, SetRGB and SetMUIPen. Choosing the same colour again
    // does not.
    EXPECT_EQ(spec.values.size(), 3u);
    // A description given back restores the colour it names.
    const std::string copied = text(pen, MUIA_Pendisplay_Spec);
    // The description saved above is that of the plain pen, so giving it back has to make the
    // colour pointer null again; the one saved after this call brings back the red.
    DoMethod(pen, MUIM_Pendisplay_SetRGB, 0x0a0a0a0a, 0, 0);
    const std::string red = text(pen, MUIA_Pendisplay_Spec);
    SetAttrs(pen, MUIA_Pendisplay_Spec, copied.c_str());
    EXPECT_EQ(get(pen, MUIA_Pendisplay_RGBcolor), 0u);
    SetAttrs(pen, MUIA_Pendisplay_Spec, red.c_str());
    EXPECT_EQ(reinterpret_cast<const struct MUI_RGBcolor *>(get(pen, MUIA_Pendisplay_RGBcolor))->red, 0x0a0a0a0au);
    EXPECT_EQ(text(pen, MUIA_Window_Title), "Added");
}

TEST_F(Gadgets, TypingIntoTheTextEditor)
{
    Object *editor = MUI_NewObject(MUIC_TextEditor, MUIA_TextEditor_Contents, "ab");
    open({editor});
    std::vector<std::string> seen;
    // The hook's lambda cannot capture, so it finds the local vector through this static pointer,
    // which is set anew on each run.
    static std::vector<std::string> *sink = nullptr;
    sink = &seen;
    static struct Hook record = {{}, HookEntry,
                                 [](struct Hook *, APTR, APTR msg) -> IPTR {
                                     // The message holds a pointer to the text; storing it as a
                                     // std::string keeps this moment's contents when the editor
                                     // changes later.
                                     sink->emplace_back(*static_cast<const char **>(msg));
                                     return 0;
                                 },
                                 nullptr};
    DoMethod(editor, MUIM_Notify, MUIA_TextEditor_Contents, MUIV_EveryTime, editor, 3, MUIM_CallHook, &record,
             MUIV_TriggerValue);
    ASSERT_TRUE(driver.type(editor, "c\n"));
    // Typing notifies once per character, and the newline counts as one.
    EXPECT_EQ(seen, (std::vector<std::string>{"abc", "abc\n"}));
    // Typing also makes the editor the window's active object.
    EXPECT_EQ(get(window, MUIA_Window_ActiveObject), reinterpret_cast<IPTR>(editor));
    EXPECT_STREQ(reinterpret_cast<const char *>(DoMethod(editor, MUIM_TextEditor_ExportText)), "abc\n");
    ASSERT_TRUE(driver.setText(editor, "new"));
    // Null contents empty the editor, and the export then returns an empty string, not null.
    SetAttrs(editor, MUIA_TextEditor_Contents, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(DoMethod(editor, MUIM_TextEditor_ExportText)), "");
    EXPECT_TRUE(inspector.isA(editor, MUIC_TextEditor));
    EXPECT_TRUE(inspector.isA(editor, MUIC_Area));
}

TEST_F(Gadgets, FloattextShowsTheLines)
{
    Object *ft = MUI_NewObject(MUIC_Floattext, MUIA_Floattext_Text, "first\nsecond\n\nlast");
    // The empty line between two newlines is kept as an entry of its own.
    EXPECT_EQ(entries(ft), (std::vector<std::string>{"first", "second", "", "last"}));
    SetAttrs(ft, MUIA_Floattext_Text, "only");
    EXPECT_EQ(entries(ft), std::vector<std::string>{"only"});
    EXPECT_EQ(inspector.rows(ft), std::vector<std::vector<std::string>>{{"only"}});
    // A null text leaves the list without entries.
    SetAttrs(ft, MUIA_Floattext_Text, nullptr);
    EXPECT_EQ(getLong(ft, MUIA_List_Entries), 0);
    // A set of the text it already holds, after a Clear took its lines,
    // shows them again (the content view clears, then sets the same diff).
    SetAttrs(ft, MUIA_Floattext_Text, "again\nand again");
    DoMethod(ft, MUIM_List_Clear);
    SetAttrs(ft, MUIA_Floattext_Text, "again\nand again");
    EXPECT_EQ(entries(ft), (std::vector<std::string>{"again", "and again"}));
    MUI_DisposeObject(ft);
}

TEST_F(Gadgets, ClickingATabSwitchesThePage)
{
    // The title is a child of the page group but does not count as a page, so tab 1 belongs to
    // pageB, the third child.
    Object *title = MUI_NewObject(MUIC_Title, MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "A"),
                                  MUIA_Group_Child, MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "B"));
    Object *pageA = MUI_NewObject(MUIC_Rectangle);
    Object *pageB = MUI_NewObject(MUIC_Rectangle);
    Object *pages = MUI_NewObject(MUIC_Group, MUIA_Group_PageMode, TRUE, MUIA_Group_Child, title, MUIA_Group_Child,
                                  pageA, MUIA_Group_Child, pageB);
    open({pages});
    ASSERT_TRUE(driver.clickTab(pages, 1));
    EXPECT_EQ(getLong(pages, MUIA_Group_ActivePage), 1);
    EXPECT_TRUE(inspector.visible(pageB));
    EXPECT_FALSE(inspector.visible(pageA));
    // The tab can be addressed through the title as well as through the page group. With two tabs
    // index 2 is refused, and so is an object without tabs.
    EXPECT_TRUE(driver.clickTab(title, 0));
    EXPECT_FALSE(driver.clickTab(pages, 2));
    EXPECT_FALSE(driver.clickTab(root, 0));
}

}  // namespace
