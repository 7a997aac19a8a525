/*
 * Drives a shell page in an open window and checks what it does to its terminal gadget, its scroll
 * bar, the window and the console record. showPage() makes the page and sets page and terminal, so
 * it comes before anything that uses them or data(). Attributes and methods go in at the page, and
 * their effect is read back from the gadget, its write log or the window. Notifications run the
 * other way: simulated input goes to the gadget, and the spy subclass records the page methods
 * that result.
 */
#include <gtest/gtest.h>

#include "ShellPageFixture.hpp"

namespace {

using ShellPageClass = ShellPageFixture;

TEST_F(ShellPageClass, ANewPageHoldsTheGadgetAndAVerticalScrollBarSideBySide) {
    ASSERT_NE(showPage(), nullptr);
    EXPECT_EQ(inspector.className(page).rfind("Group.mui", 0), 0u) << inspector.className(page);
    EXPECT_EQ(pageClass->mcc_Class->cl_ID, std::string("MUIPage"));
    // The class's user data carries the service context given when the class was made, so the
    // page's code can reach the service without a global.
    EXPECT_EQ(reinterpret_cast<ShellService*>(pageClass->mcc_Class->cl_UserData), &service);

    const auto children = inspector.children(page);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_TRUE(inspector.isA(children[0], MUIC_PowerTerm));
    EXPECT_TRUE(inspector.isA(children[1], MUIC_Scrollbar));
    EXPECT_EQ(inspector.get(page, MUIA_Group_Horiz), 1u);
    EXPECT_EQ(inspector.get(page, MUIA_Group_HorizSpacing), 0u);
    // A scroll bar is itself a group, so a horizontal value of 0 is what makes it vertical.
    EXPECT_EQ(inspector.get(children[1], MUIA_Group_Horiz), 0u);
    EXPECT_EQ(data()->scrollbar, children[1]);
    EXPECT_EQ(data()->console, &console);

    // These are the settings of mode 4, the mode a new page starts in. They are set without
    // writing the mode's colours.
    EXPECT_EQ(attr(terminal, MUIA_Terminal_Mode), 4);
    EXPECT_EQ(attr(terminal, MUIA_Terminal_ModeSetting2B), 1);
    EXPECT_EQ(attr(terminal, MUIA_Terminal_ModeSetting28), 1);
    EXPECT_EQ(attr(terminal, MUIA_Terminal_Setting24), 1);
    EXPECT_EQ(attr(terminal, MUIA_Terminal_Cooked), 1);
    EXPECT_TRUE(screen().writeLog().empty()) << "a new page writes nothing";

    // The history lives from here to the page's disposal.
    EXPECT_NE(console.historyPool, nullptr);
    disposeTree();
    EXPECT_EQ(console.historyPool, nullptr);
}

// The first failure strikes before there is a child. The second lets the gadget be made first, so
// the page has to dispose of it when the scroll bar fails. The object count would show a gadget
// left behind, and the null pool shows that the history does not outlive a failed page.
TEST_F(ShellPageClass, AGadgetOrScrollBarThatCannotBeMadeGivesNoPage) {
    const size_t before = inspector.liveObjects().size();
    driver.failNext("new", MUIC_PowerTerm);
    EXPECT_EQ(newPage(), nullptr);
    driver.failNext("new", MUIC_Scrollbar);
    EXPECT_EQ(newPage(), nullptr);
    EXPECT_EQ(inspector.liveObjects().size(), before) << "the child that was made went with the group";
    EXPECT_EQ(console.historyPool, nullptr);
}

struct ModeCase {
    const char* name;
    LONG mode;                // set on the page after creation (mode 4)
    const char* written;      // the colour sequence, or ""
    LONG setting2B, setting28;
};

class ShellPageMode : public ShellPageFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ShellPageMode, ChangingTheModeAppliesItsSettings) {
    const ModeCase& c = GetParam();
    ASSERT_NE(showPage(), nullptr);
    // Set on the gadget directly, past the page, to values that no mode applies together. A final
    // 0 and 7 therefore means nothing was applied, while for mode 0 they must turn into 1 and 0.
    SetAttrs(terminal, MUIA_Terminal_ModeSetting2B, 0, MUIA_Terminal_ModeSetting28, 7, TAG_DONE);
    SetAttrs(page, MUIA_Terminal_Mode, c.mode, TAG_DONE);
    // The mode is stored even when it applies nothing: 9 reads back as 9.
    EXPECT_EQ(attr(terminal, MUIA_Terminal_Mode), c.mode);
    EXPECT_EQ(screen().written(), c.written);
    EXPECT_EQ(attr(terminal, MUIA_Terminal_ModeSetting2B), c.setting2B);
    EXPECT_EQ(attr(terminal, MUIA_Terminal_ModeSetting28), c.setting28);
}

// The sequences are the standard ones for white text (37) on a black background (40). The first
// row sets mode 4 on a page already in mode 4, so even that mode's own colours are not written.
const ModeCase modeCases[] = {
    {"EqualValueChangesNothing", 4, "", 0, 7},
    {"Mode0", 0, "\033[37m\033[40m", 1, 0},
    {"Mode1", 1, "\033[37m\033[40m", 1, 0},
    {"Mode2WritesAndSetsNothing", 2, "", 0, 7},
    {"Mode3", 3, "\033[37m\033[40m", 1, 0},
    {"OtherValueLikeMode2", 9, "", 0, 7},
};

INSTANTIATE_TEST_SUITE_P(Modes, ShellPageMode, ::testing::ValuesIn(modeCases),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// Setting this attribute on the page acts as a trigger: it runs the current mode's settings again.
// In mode 4 that writes the colours 31 and 40 and puts both gadget settings back to 1, although
// the caller passed 0. The other setting is cleared first so that its return to 1 proves the whole
// mode was applied.
TEST_F(ShellPageClass, SettingTheModeSettingReappliesTheCurrentMode) {
    ASSERT_NE(showPage(), nullptr);
    SetAttrs(terminal, MUIA_Terminal_ModeSetting28, 0, TAG_DONE);
    SetAttrs(page, MUIA_Terminal_ModeSetting2B, 0, TAG_DONE);
    EXPECT_EQ(screen().written(), "\033[31m\033[40m");
    EXPECT_EQ(attr(terminal, MUIA_Terminal_ModeSetting2B), 1) << "the value given is not used";
    EXPECT_EQ(attr(terminal, MUIA_Terminal_ModeSetting28), 1);

    // Any nonzero value is stored as 1, so 5 reads back as 1.
    SetAttrs(page, MUIA_Page_KeepIoOnDispose, 5, TAG_DONE);
    EXPECT_EQ(data()->keepIoOnDispose, 1);
}

TEST_F(ShellPageClass, GetAnswersTheTerminalAndLeavesOtherAttributesToTheGroup) {
    ASSERT_NE(showPage(), nullptr);
    EXPECT_EQ(reinterpret_cast<Object*>(inspector.get(page, MUIA_Page_Terminal)), terminal);
    EXPECT_EQ(inspector.get(page, MUIA_Group_HorizSpacing), 0u);
    EXPECT_EQ(reinterpret_cast<Object*>(inspector.get(page, MUIA_WindowObject)), window);
}

// The window starts with 0x10, which the first activation saves. Changing it to 0x20 before the
// second activation would show a second save, which would lose the user's mask. The first
// deactivation restores 0x10, and the second must not write it over the 0x40 set in between.
TEST_F(ShellPageClass, ActivationTakesTheWindowKeysOnceAndGivesThemBackOnce) {
    ASSERT_NE(showPage(), nullptr);
    SetAttrs(window, MUIA_Window_DisableKeys, 0x10, TAG_DONE);

    DoMethod(page, MUIM_GoActive, 0);
    EXPECT_EQ(inspector.get(window, MUIA_Window_DisableKeys), SHELLPAGE_DISABLED_KEYS);
    SetAttrs(window, MUIA_Window_DisableKeys, 0x20, TAG_DONE);
    DoMethod(page, MUIM_GoActive, 0);
    EXPECT_EQ(data()->savedDisableKeys, 0x10u) << "the second activation keeps the first saved mask";

    DoMethod(page, MUIM_GoInactive, 0);
    EXPECT_EQ(inspector.get(window, MUIA_Window_DisableKeys), 0x10u);
    SetAttrs(window, MUIA_Window_DisableKeys, 0x40, TAG_DONE);
    DoMethod(page, MUIM_GoInactive, 0);
    EXPECT_EQ(inspector.get(window, MUIA_Window_DisableKeys), 0x40u) << "restored once";

    // Through the window, as the user's focus moves it.
    ASSERT_TRUE(driver.focus(page));
    EXPECT_EQ(inspector.get(window, MUIA_Window_DisableKeys), SHELLPAGE_DISABLED_KEYS);
    closeWindow();
    EXPECT_EQ(inspector.get(window, MUIA_Window_DisableKeys), 0x40u);
}

TEST_F(ShellPageClass, TheEventNodeIsInstalledFromSetupToCleanup) {
    ASSERT_NE(showPage(), nullptr);
    auto nodes = inspector.eventHandlers(window);
    ASSERT_EQ(nodes.size(), 2u);
    // Handlers are called in order of priority, so the page sees a key before the gadget can
    // consume it.
    EXPECT_EQ(nodes[0].object, page) << "priority 5 before the gadget's own node";
    EXPECT_EQ(nodes[0].priority, 5);
    // The node names the page class, not the spy subclass the object is made of, so events go
    // straight to the page class's dispatcher.
    EXPECT_EQ(nodes[0].cls, static_cast<void*>(pageClass->mcc_Class));
    EXPECT_EQ(nodes[0].flags, static_cast<ULONG>(MUI_EHF_GUIMODE));
    EXPECT_EQ(nodes[0].events, IDCMP_RAWKEY | IDCMP_CHANGEWINDOW);
    EXPECT_EQ(nodes[1].object, terminal);

    // The node must leave the window's list at cleanup, and setup must add it again when the
    // window reopens, once for each opening.
    closeWindow();
    EXPECT_TRUE(inspector.eventHandlers(window).empty());
    openWindow();
    EXPECT_EQ(inspector.eventHandlers(window).size(), 2u);
}

// The gadget holds the scroll bar only between show and hide. Hiding the page and closing the
// window both clear the link, so output to a hidden page does not move a scroll bar that is not on
// display.
TEST_F(ShellPageClass, TheGadgetDrivesTheScrollBarWhileThePageIsShown) {
    ASSERT_NE(showPage(), nullptr);
    EXPECT_EQ(reinterpret_cast<Object*>(inspector.get(terminal, MUIA_Terminal_Scrollbar)), data()->scrollbar);
    SetAttrs(page, MUIA_ShowMe, FALSE, TAG_DONE);
    EXPECT_EQ(inspector.get(terminal, MUIA_Terminal_Scrollbar), 0u);
    SetAttrs(page, MUIA_ShowMe, TRUE, TAG_DONE);
    EXPECT_EQ(reinterpret_cast<Object*>(inspector.get(terminal, MUIA_Terminal_Scrollbar)), data()->scrollbar);
    closeWindow();
    EXPECT_EQ(inspector.get(terminal, MUIA_Terminal_Scrollbar), 0u);
}

TEST_F(ShellPageClass, TheCursorPositionComesFromTheInnerBoxWhenCellSizesAreUnknown) {
    ASSERT_NE(showPage(), nullptr);
    driver.setBox(terminal, 10, 20, 645, 390);
    const LONG left = attr(terminal, MUIA_InnerLeft);
    const LONG top = attr(terminal, MUIA_InnerTop);
    // The right and bottom edges are inclusive, hence the 1 added to each size.
    const LONG width = attr(terminal, MUIA_InnerRight) - left + 1;
    const LONG height = attr(terminal, MUIA_InnerBottom) - top + 1;
    // Starting at -1 makes a result that was never stored visible.
    LONG x = -1, y = -1;

    EXPECT_EQ(DoMethod(page, MUIM_Page_CursorPosition, &x, &y), 0u);
    EXPECT_EQ(x, left) << "column 1, row 1 is the inner top-left corner";
    EXPECT_EQ(y, top);

    // The sequence gives row 3, column 5, counted from 1, so the cursor is 4 cells right and 2
    // down from the corner. The fallback divides the inner box into 80 by 24 cells and rounds each
    // cell down: a width of 645 gives 8 per cell and an offset of 32.
    writeToTerminal("\033[3;5H");
    DoMethod(page, MUIM_Page_CursorPosition, &x, &y);
    EXPECT_EQ(x, left + (width / 80) * 4);
    EXPECT_EQ(y, top + (height / 24) * 2);
}

TEST_F(ShellPageClass, TheGadgetsMethodsAreForwardedAndIgnoreDoesNothing) {
    ASSERT_NE(showPage(), nullptr);
    const char text[] = "hi";
    // The 2 is the gadget's own result, passed back through the page.
    EXPECT_EQ(DoMethod(page, MUIM_Terminal_Write, text, 2), 2u);
    EXPECT_EQ(screen().rowText(1), "hi");
    DoMethod(page, MUIM_Terminal_Method0A);
    DoMethod(page, MUIM_Terminal_Method0B, 1);
    DoMethod(page, MUIM_Terminal_Method1A, 2);
    EXPECT_EQ(screen().methodLog(),
              (std::vector<ULONG>{MUIM_Terminal_Method0A, MUIM_Terminal_Method0B, MUIM_Terminal_Method1A}));
    EXPECT_EQ(DoMethod(page, MUIM_Page_Ignore, 99), 0u);
}

TEST_F(ShellPageClass, TheGadgetsNotificationsReachThePage) {
    ASSERT_NE(showPage(), nullptr);
    // Clears what was recorded while the page was being made and shown, so only the input below is
    // compared.
    received.clear();
    ASSERT_TRUE(driver.typeTerminal(terminal, "l"));
    ASSERT_TRUE(driver.clickTerminal(terminal, 3, 2));
    ASSERT_TRUE(driver.resizeTerminal(terminal, 100, 24));
    // The width stays at 100, so a page told only about new widths would miss this one.
    ASSERT_TRUE(driver.resizeTerminal(terminal, 100, 30));
    EXPECT_EQ(received, (std::vector<ULONG>{MUIM_Page_Input, MUIM_Page_Click, MUIM_Page_TerminalResized,
                                            MUIM_Page_TerminalResized}))
        << "a change of height alone reaches the page too";
}

TEST_F(ShellPageClass, DisposalClearsTheConsolesPage) {
    ASSERT_NE(showPage(), nullptr);
    // No service runs in this fixture, so the test links the console to the page itself. Disposal
    // has to clear the link, or whoever loads it later would get a pointer to a freed object.
    console.page.store(page);
    disposeTree();
    EXPECT_EQ(console.page.load(), nullptr);
}

}  // namespace
