/*
 * Checks that the custom MUI classes pass user actions on to a C++ component. The small structs at
 * the top play the component: they implement the dispatcher interfaces and count or store each
 * call. A test gives such a struct to a builder, shows the object made, drives it with simulated
 * input and reads the struct. Some tests skip the input and send a method directly, to see the
 * result that the class returns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include <libraries/mui.h>
#include <proto/intuition.h>

#include "Components/MCC/ActionAreaBuilder.hpp"
#include "Components/MCC/ActionCycleBuilder.hpp"
#include "Components/MCC/ActionGroupBuilder.hpp"
#include "Components/MCC/ActionImageBuilder.hpp"
#include "Components/MCC/ActionListBuilder.hpp"
#include "Components/MCC/ActionStringBuilder.hpp"
#include "Components/MCC/ActionTextBuilder.hpp"
#include "Components/MCC/ActionWindowBuilder.hpp"
#include "Components/MCC/BranchListBuilder.hpp"
#include "Components/MCC/OnTimerDispatcher.hpp"
#include "MUI/CustomClass/Manager.hpp"
#include "MUI/MCC/Identifiers.hpp"
#include "MUI/ObjectScope.hpp"
#include "MUI/TextBuilder.hpp"
#include "support/ComponentFixture.hpp"

using namespace Components::MCC;

namespace {

struct Clicks : OnClickDispatcher {
    ULONG OnClick() override
    {
        // Counted before the failure runs, so a click whose operation throws is counted too.
        ++count;
        if (failure) {
            failure();
        }
        return 0;
    }
    int count = 0;
    std::function<void()> failure;
};

struct Ticks : OnClickDispatcher, OnTimerDispatcher {
    ULONG OnClick() override { return 0; }
    // Returns the new count, so a method sent directly answers 1 on the first call.
    ULONG OnTimer() override { return ++count; }
    int count = 0;
};

struct Field : ActionStringDispatcher {
    ULONG OnClick() override
    {
        ++clicks;
        return 0;
    }
    ULONG OnString() override
    {
        // Reads the contents during the call, so each entry is the text just after that change.
        // object must be set before the first change.
        seen.push_back(MUI::String(object).getContents());
        return 0;
    }
    Object* object = nullptr;
    int clicks = 0;
    std::vector<std::string> seen;
};

struct Choice : ActionCycleDispatcher {
    ULONG OnActiveCycle() override
    {
        // Stores the entry that is active when the call arrives, so object must be set by then.
        seen.push_back(MUI::Cycle(object).getActive());
        return 0;
    }
    Object* object = nullptr;
    std::vector<LONG> seen;
};

struct Selection : OnActiveEntryDispatcher {
    ULONG OnActiveEntry() override
    {
        seen.push_back(MUI::List(object).getActive());
        // This 7 and the 9 below are distinct and not 0, so a test can tell whether a result was
        // passed on or dropped.
        return 7;
    }
    ULONG OnDoubleClickEntry() override { return 9; }
    Object* object = nullptr;
    std::vector<LONG> seen;
};

// A branch selection window: its list and its opening reach one component.
struct BranchWindow : OnActiveEntryDispatcher, ActionWindowDispatcher {
    ULONG OnActiveEntry() override
    {
        ++entries;
        return 0;
    }
    ULONG OnWindowOpen() override
    {
        ++openings;
        return 0;
    }
    int entries = 0;
    int openings = 0;
};

// MUI finds the end of the entries by the null pointer.
const char* const CycleEntries[] = {"one", "two", "three", nullptr};

}  // namespace

class ActionClassesTest : public ComponentFixture {};

TEST_F(ActionClassesTest, ReleaseOfEveryClickClassCallsOnClick)
{
    // Each class comes with a function that builds a button reporting to the given Clicks, so the
    // same steps can run for all four.
    const std::vector<std::pair<std::string, std::function<Object*(Clicks&)>>> classes = {
        {"ActionArea", [](Clicks& c) { return ActionAreaBuilder().tagInputMode(MUIV_InputMode_RelVerify).object(&c).object(); }},
        {"ActionGroup",
         [](Clicks& c) {
             return ActionGroupBuilder()
                 .tagInputMode(MUIV_InputMode_RelVerify)
                 .tagChild(MUI::TextBuilder().object())
                 .object(&c)
                 .object();
         }},
        {"ActionImage", [](Clicks& c) { return ActionImageBuilder().tagInputMode(MUIV_InputMode_RelVerify).object(&c).object(); }},
        {"ActionText",
         [](Clicks& c) {
             return ActionTextBuilder().tagContents("Press").tagInputMode(MUIV_InputMode_RelVerify).object(&c).object();
         }},
    };
    for (const auto& [name, make] : classes) {
        SCOPED_TRACE(name);
        Clicks clicks;
        Object* button = make(clicks);
        show({button});

        // Pressing and releasing are driven apart to show that the release makes the call. The
        // full click after them adds exactly one more.
        ASSERT_TRUE(driver.press(button));
        EXPECT_EQ(clicks.count, 0) << "a press alone is no click";
        ASSERT_TRUE(driver.release(button));
        EXPECT_EQ(clicks.count, 1);
        ASSERT_TRUE(driver.click(button));
        EXPECT_EQ(clicks.count, 2);
        // Removes the tree while its Clicks still exists, and leaves the window free for the next
        // class.
        disposeTree();
    }
}

TEST_F(ActionClassesTest, StringReportsClicksAndEveryContentsChange)
{
    Field field;
    auto string = ActionStringBuilder().object(&field);
    // The builder needs the address of field first, so the object can be filled in only after it
    // is built.
    field.object = string.object();
    show({string.object()});

    ASSERT_TRUE(driver.click(string.object()));
    EXPECT_EQ(field.clicks, 1);
    ASSERT_TRUE(driver.type(string.object(), "ab"));
    // Setting the text it already has is reported again. Typing gives "a" and "ab", and this adds
    // the second "ab".
    ASSERT_TRUE(driver.setText(string.object(), "ab"));
    EXPECT_EQ(field.seen, (std::vector<std::string>{"a", "ab", "ab"}));
}

TEST_F(ActionClassesTest, CycleReportsEveryChangeOfItsActiveEntry)
{
    Choice choice;
    auto cycle = ActionCycleBuilder().tagEntries(CycleEntries).object(&choice);
    choice.object = cycle.object();
    show({cycle.object()});

    // Entry 2 is the last of three, so the click that follows wraps round to 0.
    ASSERT_TRUE(driver.chooseCycle(cycle.object(), 2));
    ASSERT_TRUE(driver.click(cycle.object()));  // next, wrapping
    EXPECT_EQ(choice.seen, (std::vector<LONG>{2, 0}));
}

TEST_F(ActionClassesTest, ListReportsActiveEntryAndDropsDoubleClickResult)
{
    Selection selection;
    auto list = ActionListBuilder().object(&selection);
    selection.object = list.object();
    // The rows are inserted before the window opens, and neither that nor the opening reports an
    // active entry.
    list.InsertBottom(std::vector<std::string>{"a", "b", "c"});
    show({list.object()});

    ASSERT_TRUE(driver.select(list.object(), 1));
    ASSERT_TRUE(driver.select(list.object(), 2));
    EXPECT_EQ(selection.seen, (std::vector<LONG>{1, 2}));
    // The operation's result is the method's, except for the double click.
    EXPECT_EQ(DoMethod(list.object(), MCCM_OnActiveEntry), 7u);
    // The component returns 9 here, but the class answers 0.
    EXPECT_EQ(DoMethod(list.object(), MCCM_OnDoubleClickEntry), 0u);
}

TEST_F(ActionClassesTest, WindowReportsOpeningOnly)
{
    BranchWindow component;
    auto window = ActionWindowBuilder().tagRootObject(MUI::TextBuilder().object()).object(&component);
    showWindow(window.object());

    EXPECT_EQ(component.openings, 1);
    closeWindow();
    EXPECT_EQ(component.openings, 1) << "closing calls nothing";
    // The same window is opened again, so the report comes with each opening and not just the
    // first.
    openWindow();
    EXPECT_EQ(component.openings, 2);
}

TEST_F(ActionClassesTest, WindowWithoutRootObjectIsRefused)
{
    BranchWindow component;
    // Taken before the attempt, to show that the refused window leaves no object behind.
    const size_t live = inspector.liveObjects().size();
    try {
        ActionWindowBuilder().object(&component);
        // Reached only if the window is accepted without a root object.
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The text begins with the full signature of the throwing method, so renaming one of these
        // classes or changing its parameters changes what is expected here.
        EXPECT_STREQ(e.what(),
                     "U MUI::WindowBuilderTemplate<T, U>::object(long unsigned int, const void*) const [with T = "
                     "Components::MCC::ActionWindowBuilder; U = Components::MCC::ActionRoot<MUI::Window>], missing "
                     "RootObject for Window!");
    }
    EXPECT_EQ(inspector.liveObjects().size(), live);
}

TEST_F(ActionClassesTest, OneComponentReceivesListAndWindowActions)
{
    BranchWindow component;
    auto list = BranchListBuilder().object(&component);
    // The row is inserted twice so that there is a row 1 to select.
    BranchListRow row;
    copyField(row.name, "main");
    list.InsertSingleBottom(&row);
    list.InsertSingleBottom(&row);
    // The list and its window are given the same component, so both kinds of call must arrive at
    // one object.
    auto window = ActionWindowBuilder().tagRootObject(list).object(&component);
    showWindow(window.object());

    ASSERT_TRUE(driver.select(list.object(), 1));
    EXPECT_EQ(component.openings, 1);
    EXPECT_EQ(component.entries, 1);
}

TEST_F(ActionClassesTest, GroupTimerTicksOnlyWhileItsWindowIsOpen)
{
    Ticks ticks;
    auto group = ActionGroupBuilder().tagChild(MUI::TextBuilder().object()).tagTimerInterval(100).object(&ticks);
    // The group is in no window yet, so time passing must not reach the component.
    driver.advance(1000);
    EXPECT_EQ(ticks.count, 0) << "never set up";
    show({group.object()});
    ASSERT_EQ(inspector.timers(app).size(), 1u);
    // 250 covers two full intervals of 100, so two ticks arrive.
    driver.advance(250);
    EXPECT_EQ(ticks.count, 2);
    closeWindow();
    // Closing the window removes the timer itself. Opening it again must add a new one, which
    // ticks after the next 100.
    EXPECT_TRUE(inspector.timers(app).empty());
    driver.advance(1000);
    EXPECT_EQ(ticks.count, 2);
    openWindow();
    driver.advance(100);
    EXPECT_EQ(ticks.count, 3);
}

TEST_F(ActionClassesTest, GroupWithoutIntervalHasNoTimer)
{
    Ticks ticks;
    // An interval of 0 and no interval at all must behave alike.
    auto zero = ActionGroupBuilder().tagTimerInterval(0).object(&ticks);
    auto none = ActionGroupBuilder().object(&ticks);
    show({zero.object(), none.object()});

    driver.advance(100000);
    EXPECT_TRUE(inspector.timers(app).empty());
    EXPECT_EQ(ticks.count, 0);
    // Ticks returns its raised count, so the 1 shows that the call arrived, although no timer
    // exists.
    EXPECT_EQ(DoMethod(zero.object(), MCCM_OnTimer), 1u) << "the method itself still reaches the component";
}

TEST_F(ActionClassesTest, ObjectWithoutDispatcherAnswersZero)
{
    // With a null dispatcher there is nothing to call, so the click still works and the action
    // methods answer 0.
    auto text = ActionTextBuilder().tagInputMode(MUIV_InputMode_RelVerify).object(nullptr);
    show({text.object()});

    EXPECT_TRUE(driver.click(text.object()));
    EXPECT_EQ(DoMethod(text.object(), MCCM_OnClick), 0u);
    EXPECT_EQ(DoMethod(text.object(), MCCM_OnTimer), 0u);
}

TEST_F(ActionClassesTest, FirstNonNullDispatcherTagWins)
{
    Clicks first;
    Clicks second;
    auto made = ActionTextBuilder().object(&first);  // registers the class
    // The class is taken from a finished object, so that NewObjectA can be called with tag lists
    // the builder would not produce.
    struct IClass* cl = OCLASS(made.object());
    // The tag carries a bare address that reinterpret_cast leaves as it is, so the conversion to
    // the root type has to happen first.
    const ActionDispatcherRoot* root = &first;
    const ActionDispatcherRoot* other = &second;

    // A zero tag leaves the dispatcher set before it, so a calls first. A later tag that is not
    // null replaces the earlier one, so b calls second.
    struct TagItem kept[] = {{MCCA_Dispatcher, reinterpret_cast<IPTR>(root)}, {MCCA_Dispatcher, 0}, {TAG_DONE, 0}};
    struct TagItem replaced[] = {
        {MCCA_Dispatcher, reinterpret_cast<IPTR>(root)}, {MCCA_Dispatcher, reinterpret_cast<IPTR>(other)}, {TAG_DONE, 0}};
    MUI::ObjectScope a(NewObjectA(cl, nullptr, kept));
    MUI::ObjectScope b(NewObjectA(cl, nullptr, replaced));
    MUI::ObjectScope c(made.object());

    DoMethod(a.object(), MCCM_OnClick);
    EXPECT_EQ(first.count, 1);
    DoMethod(b.object(), MCCM_OnClick);
    // Still 1 from the click on a, so b did not call first.
    EXPECT_EQ(first.count, 1);
    EXPECT_EQ(second.count, 1);
}

TEST_F(ActionClassesTest, OtherMethodsGoToTheSuperclass)
{
    Clicks clicks;
    auto text = ActionTextBuilder().tagContents("before").object(&clicks);
    MUI::ObjectScope owner(text.object());

    // MUIM_Set is none of the class's own action methods, so it must reach the Text class below
    // it; reading the contents back shows that it did.
    DoMethod(text.object(), MUIM_Set, MUIA_Text_Contents, "after");
    EXPECT_EQ(text.getContents(), "after");
    EXPECT_TRUE(MUI::isInstanceOf(text.object(), MUIC_Text));
}

TEST_F(ActionClassesTest, ObjectsOfOneClassShareTheRegisteredClass)
{
    Clicks a;
    Clicks b;
    MUI::ObjectScope first(ActionTextBuilder().object(&a).object());
    MUI::ObjectScope second(ActionTextBuilder().object(&b).object());
    // Equal class pointers mean that the second build used the registered class again.
    EXPECT_EQ(OCLASS(first.object()), OCLASS(second.object()));
}

TEST_F(ActionClassesTest, ThrowingOperationIsLoggedAndTheProgramGoesOn)
{
    // The three cases cover a runtime_error, another standard exception and a value that is no
    // exception object. Each has its own wording in the log.
    const std::vector<std::pair<std::function<void()>, std::string>> failures = {
        {[] { throw std::runtime_error("no repository"); }, "Runtime exception: no repository\n"},
        {[] { throw std::logic_error("bad state"); }, "Exception: bad state\n"},
        {[] { throw 42; }, "Unknown exception (...)\n"},
    };
    for (const auto& [fail, logged] : failures) {
        SCOPED_TRACE(logged);
        Clicks clicks;
        clicks.failure = fail;
        auto text = ActionTextBuilder().tagInputMode(MUIV_InputMode_RelVerify).object(&clicks);
        show({text.object()});

        // Capturing has to start before the click, since the message is written while the click is
        // handled.
        testing::internal::CaptureStderr();
        // The click still succeeds, so the exception does not get past the class's dispatcher.
        EXPECT_TRUE(driver.click(text.object()));
        const std::string err = testing::internal::GetCapturedStderr();
        // The log names the dispatcher function on one line and gives the message on the next.
        EXPECT_EQ(err, "IPTR Components::MCC::ActionTextClass::dispatcher(IClass*, Object*, Msg)\n" + logged);

        // The same object is clicked again without a failure, to show that it still works. Both
        // clicks count, which makes 2.
        clicks.failure = nullptr;
        EXPECT_TRUE(driver.click(text.object()));
        EXPECT_EQ(clicks.count, 2);
        disposeTree();
    }
}

TEST_F(ActionClassesTest, OwnMethodOfAnotherInterfaceAnswersZero)
{
    Field field;
    // Built so that the string class is registered and can be taken from this object.
    MUI::ObjectScope registered(ActionStringBuilder().object(&field).object());
    Clicks clicks;  // not a string owner
    const ActionDispatcherRoot* root = &clicks;
    struct TagItem tags[] = {{MCCA_Dispatcher, reinterpret_cast<IPTR>(root)}, {TAG_DONE, 0}};
    MUI::ObjectScope string(NewObjectA(OCLASS(registered.object()), nullptr, tags));

    // Clicks has no OnString, so the string class answers 0 instead of calling it. OnClick, which
    // it does have, is still reached.
    EXPECT_EQ(DoMethod(string.object(), MCCM_OnString), 0u);
    DoMethod(string.object(), MCCM_OnClick);
    EXPECT_EQ(clicks.count, 1);
}
