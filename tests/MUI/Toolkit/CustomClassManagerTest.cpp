/*
 * Exercises the shared registry that creates custom classes by name and deletes them on clear().
 * The registry is one instance for the whole process, so classes left by one test would be seen by
 * the next. The fixture therefore clears it after each test, before the base class checks for
 * protocol errors. Objects should be disposed of before their class is deleted.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include <standin/driver.h>

#include "MUI/CustomClass/Manager.hpp"
#include "MUI/MCC/CustomClassScope.hpp"
#include "MuiFixture.h"

namespace {

class CustomClasses : public MuiTest {
protected:
    void TearDown() override
    {
        MUI::CustomClassManagerCore::instance().clear();
        MuiTest::TearDown();
    }
    MUI::CustomClassManagerCore& registry() { return MUI::CustomClassManagerCore::instance(); }
};

TEST_F(CustomClasses, FirstRegistrationUnderANameWins)
{
    MUI::CustomClassScope* first = registry().getOrCreate("ActionText", MUIC_Text, 16, nullptr);
    // The name alone is the key: the different superclass and size are ignored, so the class keeps
    // MUIC_Text and 16 bytes instead of MUIC_List and 64.
    MUI::CustomClassScope* second = registry().getOrCreate("ActionText", MUIC_List, 64, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(second->getSuperClassName(), MUIC_Text);
    EXPECT_EQ(second->getClass()->cl_InstSize, 16u);
    EXPECT_EQ(second->getClass()->cl_Super, MUI_GetClass(MUIC_Text));
}

TEST_F(CustomClasses, NullDispatcherActsAsTheSuperclass)
{
    MUI::CustomClassScope* scope = registry().getOrCreate("PlainText", MUIC_Text, 4, nullptr);
    Object* obj = NewObject(scope->getClass(), nullptr, MUIA_Text_Contents, "kept");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(text(obj, MUIA_Text_Contents), "kept");
    DisposeObject(obj);
}

TEST_F(CustomClasses, ClearDeletesEveryClassAndTheNameCanBeUsedAgain)
{
    registry().clear();
    // Clearing an empty registry is allowed and changes nothing.
    registry().clear();
    EXPECT_TRUE(registry().empty());
    registry().getOrCreate("B", MUIC_Group, 0, nullptr);
    registry().getOrCreate("A", MUIC_Text, 0, nullptr);
    {
        // Needs no reference to the registry, since it works on the shared instance, which must be
        // empty once this block ends.
        CustomClassesLifeTimeScope scope;
    }
    EXPECT_TRUE(registry().empty());
    // Had the old "A" survived, the first registration would win and the superclass would still be
    // MUIC_Text.
    MUI::CustomClassScope* again = registry().getOrCreate("A", MUIC_Group, 8, nullptr);
    EXPECT_EQ(again->getSuperClassName(), MUIC_Group);
}

TEST_F(CustomClasses, FailedCreationLeavesNoEntry)
{
    sim::Driver().failNext("customclass", MUIC_Group);
    try {
        registry().getOrCreate("ActionGroup", MUIC_Group, 0, nullptr);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "MUI::CustomClassScope::CustomClassScope(const string&, long unsigned int, const void*) "
                     "MUI_CreateCustomClass(Group.mui) failed!");
    }
    EXPECT_TRUE(registry().empty());
    // The injected failure covers one creation. As no broken entry was stored, the retry under the
    // same name creates the class.
    EXPECT_NE(registry().getOrCreate("ActionGroup", MUIC_Group, 0, nullptr), nullptr);
}

TEST_F(CustomClasses, DeletingAClassWithLiveObjectsIsRecorded)
{
    MUI::CustomClassScope* scope = registry().getOrCreate("Lingering", MUIC_Text, 0, nullptr);
    Object* obj = NewObject(scope->getClass(), nullptr, TAG_DONE);
    registry().clear();  // the registry drops the entry all the same
    EXPECT_TRUE(registry().empty());
    // Takes the provoked error out of the list, which TearDown expects to be empty.
    EXPECT_TRUE(sim::expectError("class-in-use"));
    DisposeObject(obj);
}

TEST_F(CustomClasses, RegistryLeftFilledAtExitWarnsOnceAndDeletesNothing)
{
    // The statement runs in a child process, so this process's registry stays empty. std::exit
    // destroys statics but skips the fixture's TearDown, which leaves the class registered for the
    // registry's destructor to report. The predicate accepts any exit status, so the message on
    // stderr decides.
    EXPECT_EXIT(
        {
            MUI::CustomClassManagerCore::instance().getOrCreate("Leftover", MUIC_Text, 0, nullptr);
            std::exit(0);
        },
        [](int) { return true; },
        "^MUI::CustomClassManagerCore::~CustomClassManagerCore\\(\\) map is not empty, use "
        "CustomClassesLifeTimeScope!\n");
}

}  // namespace
