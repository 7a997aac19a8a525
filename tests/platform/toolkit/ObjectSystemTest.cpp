/*
 * Exercises the object system under the toolkit: custom classes and their instance data, the
 * ownership of children by their parents, class look-up by name, and calls made while the library
 * is closed. The ObjectSystem tests use a fixture that holds muimaster.library open and fails a
 * test that leaves recorded protocol errors behind, so a provoked misuse is followed by
 * sim::expectError. The last test needs the closed state and therefore opens the library itself,
 * without the fixture. What the spy dispatcher observes reaches its test through a vector at file
 * level.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "ToolkitFixture.h"

namespace {

// A spy subclass of Group: records the methods it sees and keeps a word of
// instance data.
struct SpyData {
    // The zero check at creation reads all four words; only word 0 is written afterwards, with the
    // 42 that attribute 0x1234 gives back.
    IPTR words[4];
};

// Shared by all instances of the spy class and not reset by the dispatcher, so a test must clear
// it before it creates the object whose calls it counts.
std::vector<IPTR> seen;

IPTR spyDispatcher(struct IClass *cl, Object *obj, Msg msg)
{
    // Recorded before anything is forwarded, so methods handled here are listed too, and a call
    // nested in the superclass's work would follow the one that caused it.
    seen.push_back(msg->MethodID);
    if (msg->MethodID == OM_NEW) {
        // The superclass must run first: it allocates the object, and a null result means there is
        // no instance data to fill in.
        auto *o = reinterpret_cast<Object *>(DoSuperMethodA(cl, obj, msg));
        if (o) {
            // The data is reached through o, because during OM_NEW obj is the class being
            // instantiated and not yet an object.
            auto *d = static_cast<SpyData *>(INST_DATA(cl, o));
            // Instance data starts zeroed.
            EXPECT_EQ(d->words[0] | d->words[1] | d->words[2] | d->words[3], 0u);
            d->words[0] = 42;
        }
        return reinterpret_cast<IPTR>(o);
    }
    // Answered here without asking the superclass; TRUE tells the caller that the attribute is
    // known and its storage was written. Other attributes fall through to the superclass.
    if (msg->MethodID == OM_GET && reinterpret_cast<opGet *>(msg)->opg_AttrID == 0x1234) {
        *reinterpret_cast<opGet *>(msg)->opg_Storage = static_cast<SpyData *>(INST_DATA(cl, obj))->words[0];
        return TRUE;
    }
    return DoSuperMethodA(cl, obj, msg);
}

using ObjectSystem = ToolkitTest;

TEST_F(ObjectSystem, CustomClassSeesRootMethodsFirstAndKeepsItsData)
{
    MUI_CustomClass *mcc = MUI_CreateCustomClass(nullptr, MUIC_Group, nullptr, sizeof(SpyData),
                                                 reinterpret_cast<const void *>(spyDispatcher));
    ASSERT_NE(mcc, nullptr);
    EXPECT_EQ(mcc->mcc_Super, MUI_GetClass(MUIC_Group));
    // With an offset that is a multiple of 16, the class's own data is as well aligned as the
    // start of the object's storage, up to 16 bytes.
    EXPECT_EQ(mcc->mcc_Class->cl_InstOffset % 16, 0u);
    seen.clear();
    Object *child = MUI_NewObject(MUIC_Text, MUIA_Text_Contents, "x");
    Object *obj = NewObject(mcc->mcc_Class, nullptr, MUIA_Group_Child, child, MUIA_UserData, 7);
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(get(obj, 0x1234), 42u);
    EXPECT_EQ(get(obj, MUIA_UserData), 7u);
    EXPECT_EQ(get(child, MUIA_Parent), reinterpret_cast<IPTR>(obj));
    SetAttrs(obj, MUIA_Group_ActivePage, 0);
    // One entry for the creation, two for the gets on obj and one for SetAttrs. The get on child
    // goes to a Text object, which the spy does not see.
    EXPECT_EQ(seen, (std::vector<IPTR>{OM_NEW, OM_GET, OM_GET, OM_SET}));

    // Objects alive: the class cannot go.
    EXPECT_FALSE(MUI_DeleteCustomClass(mcc));
    EXPECT_TRUE(sim::expectError("class-in-use"));
    MUI_DisposeObject(obj);
    EXPECT_EQ(seen.back(), OM_DISPOSE);
    // The same call succeeds once the only object is gone, so the refused attempt above left the
    // class intact.
    EXPECT_TRUE(MUI_DeleteCustomClass(mcc));
}

TEST_F(ObjectSystem, NullDispatcherPassesEverythingToTheSuperclass)
{
    // The 8 bytes are instance data of the new class that nothing here uses; without a dispatcher,
    // creation, gets and disposal must all work as they do for a plain Text object.
    MUI_CustomClass *mcc = MUI_CreateCustomClass(nullptr, MUIC_Text, nullptr, 8, nullptr);
    Object *obj = NewObject(mcc->mcc_Class, nullptr, MUIA_Text_Contents, "hello");
    ASSERT_NE(obj, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(get(obj, MUIA_Text_Contents)), "hello");
    EXPECT_EQ(get(obj, MUIA_Version), 20u);
    DisposeObject(obj);
    EXPECT_TRUE(MUI_DeleteCustomClass(mcc));
}

TEST_F(ObjectSystem, DisposingAGroupDisposesItsTreeAndStorageIsNeverReused)
{
    Object *a = MUI_NewObject(MUIC_Text);
    Object *b = MUI_NewObject(MUIC_String);
    Object *inner = MUI_NewObject(MUIC_Group, MUIA_Group_Child, b);
    Object *root = MUI_NewObject(MUIC_Group, MUIA_Group_Child, a, MUIA_Group_Child, inner);
    ASSERT_NE(root, nullptr);
    // Keeps the bare addresses for comparison after the disposal; root is the only object disposed
    // by hand, and the other three must follow through the tree.
    const std::set<Object *> old = {a, b, inner, root};
    MUI_DisposeObject(root);
    for (Object *o : old) {
        // This reads through pointers to disposed objects, which works only because their storage
        // is kept and given a class named "disposed".
        EXPECT_EQ(OCLASS(o)->cl_ID, std::string("disposed"));
    }
    for (int i = 0; i < 50; ++i) {
        // Each round disposes of its object at once, the pattern in which an ordinary allocator
        // would soon hand out an old address again.
        Object *fresh = MUI_NewObject(MUIC_Text);
        EXPECT_FALSE(old.count(fresh));
        MUI_DisposeObject(fresh);
    }
    // Later calls on a disposed object are caught and give 0.
    EXPECT_EQ(get(a, MUIA_Version), 0u);
    EXPECT_TRUE(sim::expectError("use-after-dispose"));
}

TEST_F(ObjectSystem, ObjectCallsOnNullAndUnknownClasses)
{
    EXPECT_EQ(DoMethod(nullptr, MUIM_Set, MUIA_UserData, 1), 0u);
    EXPECT_EQ(DoSuperMethodA(nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(MUI_NewObject("Nothing.mui"), nullptr);
    EXPECT_TRUE(sim::expectError("unknown-class"));
    // A method no class handles reaches rootclass and gives 0.
    Object *obj = MUI_NewObject(MUIC_Text);
    EXPECT_EQ(DoMethod(obj, 0x80E07777UL, 1, 2), 0u);
    MUI_DisposeObject(obj);
}

TEST_F(ObjectSystem, ChildWithASecondParentIsRefusedAndRecorded)
{
    Object *child = MUI_NewObject(MUIC_Text);
    Object *g1 = MUI_NewObject(MUIC_Group, MUIA_Group_Child, child);
    Object *g2 = MUI_NewObject(MUIC_Group);
    DoMethod(g2, MUIM_Family_AddTail, child);
    EXPECT_TRUE(sim::expectError("double-parent"));
    // The refused add leaves the first link alone, so the child still belongs to g1 and g2 stays
    // empty.
    EXPECT_EQ(get(child, MUIA_Parent), reinterpret_cast<IPTR>(g1));
    // A group added inside itself.
    DoMethod(g1, MUIM_Family_AddTail, g1);
    EXPECT_TRUE(sim::expectError("double-parent"));
    // Disposing an attached object is recorded and unlinks it.
    MUI_DisposeObject(child);
    EXPECT_TRUE(sim::expectError("dispose-attached"));
    // The child was unlinked by its own disposal, so g1 goes without reaching it a second time.
    MUI_DisposeObject(g1);
    MUI_DisposeObject(g2);
}

TEST_F(ObjectSystem, RemovingAnObjectThatIsNotAChildChangesNothingAndIsRecorded)
{
    Object *item = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Item");
    Object *other = MUI_NewObject(MUIC_Menuitem, MUIA_Menuitem_Title, "Other");
    Object *menu = MUI_NewObject(MUIC_Menu, MUIA_Family_Child, item);
    Object *elsewhere = MUI_NewObject(MUIC_Menu, MUIA_Family_Child, other);

    // Never a child, and a child of another family: both are refused.
    Object *loose = MUI_NewObject(MUIC_Menuitem);
    for (Object *stranger : {loose, other}) {
        EXPECT_EQ(DoMethod(menu, MUIM_Family_Remove, stranger), 0u);
        EXPECT_TRUE(sim::expectError("not-a-child"));
    }
    // The refusal must not unlink the child from its real family either.
    EXPECT_EQ(get(other, MUIA_Parent), reinterpret_cast<IPTR>(elsewhere));

    // A real child leaves once; a second remove is the misuse.
    EXPECT_EQ(DoMethod(menu, MUIM_Family_Remove, item), 1u);
    EXPECT_EQ(get(item, MUIA_Parent), 0u);
    DoMethod(menu, MUIM_Family_Remove, item);
    EXPECT_TRUE(sim::expectError("not-a-child"));
    // A null child is nothing at all.
    EXPECT_EQ(DoMethod(menu, MUIM_Family_Remove, nullptr), 0u);

    // The removed item and loose have no parent to dispose of them, so they are listed here; other
    // is left out because it goes with elsewhere.
    for (Object *o : {item, loose, menu, elsewhere}) {
        MUI_DisposeObject(o);
    }
}

TEST_F(ObjectSystem, NullChildFailsCreationAndDisposesTheChildrenGiven)
{
    Object *child = MUI_NewObject(MUIC_Text);
    // The last null is the value of a child tag, as when creating that child had failed, and it
    // must not be taken for the end of the tags.
    Object *group = MUI_NewObject(MUIC_Group, MUIA_Group_Child, child, MUIA_Group_Child, nullptr);
    EXPECT_EQ(group, nullptr);
    // Ownership passed with the call even though it failed, so the caller must not dispose of the
    // child again.
    EXPECT_EQ(OCLASS(child)->cl_ID, std::string("disposed"));
}

// A class is found by the text of its name, wherever the text lies: the
// same buffer holding another name, or no class's name, finds that.
TEST_F(ObjectSystem, ClassNamesAreReadAtEveryLookUp)
{
    char name[32];
    const struct {
        const char *text;
        struct IClass *expected;
    } cases[] = {
        {MUIC_Text, MUI_GetClass(MUIC_Text)},
        {MUIC_List, MUI_GetClass(MUIC_List)},
        {MUIC_Text, MUI_GetClass(MUIC_Text)},
        {"Nothing.mui", nullptr},
    };
    for (const auto &c : cases) {
        // Text, List and Text again are written to the same address. A look-up that remembered
        // addresses would give the Text class for List in the second round.
        std::strcpy(name, c.text);
        EXPECT_EQ(MUI_GetClass(name), c.expected) << c.text;
        if (c.expected != nullptr) {
            EXPECT_STREQ(c.expected->cl_ID, c.text);
        }
    }
    EXPECT_TRUE(sim::expectError("unknown-class"));
}

TEST_F(ObjectSystem, InstanceTestFollowsTheSuperclassChain)
{
    Object *list = MUI_NewObject(MUIC_List);
    struct IClass *area = MUI_GetClass(MUIC_Area);
    bool isArea = false;
    // The walk begins with the object's own class and ends at the root, whose cl_Super is null.
    // Comparing pointers is enough, as a name leads to one class structure.
    for (struct IClass *cl = OCLASS(list); cl; cl = cl->cl_Super) {
        isArea = isArea || cl == area;
    }
    EXPECT_TRUE(isArea);
    MUI_DisposeObject(list);
}

}  // namespace

namespace {

// On the platform a toolkit call without muimaster.library open would
// crash: the stand-in records it, so an ordering fault in a program's set-up
// or teardown shows in its tests.
TEST(MuiMasterLibrary, CallsWhileItIsNotOpenAreProtocolErrors)
{
    // Without the fixture nobody clears the list before or checks it after the test, so both are
    // done by hand.
    sim::clearErrors();
    Object *early = MUI_NewObject(MUIC_Text, TAG_DONE);
    EXPECT_TRUE(sim::expectError("library-closed"));
    {
        // Opens the library for this block only; its destructor closes it at the closing brace.
        MuiMasterOpen open;
        MUI_DisposeObject(early);
        Object *text = MUI_NewObject(MUIC_Text, TAG_DONE);
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
        MUI_DisposeObject(text);
        EXPECT_TRUE(sim::errors().empty()) << sim::errorsText();
        // Made while the library is open and kept past the block, so that its disposal is the one
        // call made too late.
        early = MUI_NewObject(MUIC_Text, TAG_DONE);
    }
    MUI_DisposeObject(early);
    // An assertion that stops the test, because the next check reads element 0.
    ASSERT_EQ(sim::errors().size(), 1u);
    EXPECT_EQ(sim::errors()[0].message, "MUI_DisposeObject called while muimaster.library is not open");
    sim::clearErrors();
}

}  // namespace
