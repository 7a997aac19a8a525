/*
 * Checks how a window keeps its event handler nodes: ordered by priority, each added once, and
 * none left after closing. The nodes are local structures handed over by address, so a test
 * removes them or closes the window before they go out of scope. Wrong use leaves a protocol
 * error, which the tests take with expectError.
 */
#include <gtest/gtest.h>

#include <libraries/mui.h>

#include "GadgetFixture.h"

namespace {

struct MUI_EventHandlerNode makeNode(Object *object, BYTE priority)
{
    struct MUI_EventHandlerNode node {};
    node.ehn_Priority = priority;
    node.ehn_Flags = MUI_EHF_GUIMODE;
    node.ehn_Object = object;
    node.ehn_Events = IDCMP_RAWKEY;
    return node;
}

// Opens a window around a single rectangle before each test, as the tests add their nodes to an
// open window. The base SetUp has to run first.
class EventHandlerTest : public GadgetTest {
protected:
    void SetUp() override
    {
        GadgetTest::SetUp();
        open({MUI_NewObject(MUIC_Rectangle)});
    }

    std::vector<LONG> priorities() const
    {
        std::vector<LONG> out;
        for (const sim::EventHandlerInfo &info : inspector.eventHandlers(window)) {
            out.push_back(info.priority);
        }
        return out;
    }
};

TEST_F(EventHandlerTest, NodesGoByPriorityAndAfterNodesOfEqualPriority)
{
    // Added as -1, 5, 0, 5 and expected as 5, 5, 0, -1. The second node of priority 5 carries the
    // window as its object, which shows that it came after the first.
    auto low = makeNode(root, -1);
    auto first5 = makeNode(root, 5);
    auto zero = makeNode(root, 0);
    auto second5 = makeNode(window, 5);
    for (auto *node : {&low, &first5, &zero, &second5}) {
        DoMethod(window, MUIM_Window_AddEventHandler, node);
    }
    EXPECT_EQ(priorities(), (std::vector<LONG>{5, 5, 0, -1}));
    const auto nodes = inspector.eventHandlers(window);
    EXPECT_EQ(nodes[0].object, root);
    EXPECT_EQ(nodes[1].object, window);
    EXPECT_EQ(nodes[0].flags, static_cast<ULONG>(MUI_EHF_GUIMODE));

    DoMethod(window, MUIM_Window_RemEventHandler, &first5);
    EXPECT_EQ(priorities(), (std::vector<LONG>{5, 0, -1}));
    for (auto *node : {&low, &zero, &second5}) {
        DoMethod(window, MUIM_Window_RemEventHandler, node);
    }
    EXPECT_TRUE(inspector.eventHandlers(window).empty());
}

TEST_F(EventHandlerTest, MisuseIsRecorded)
{
    auto node = makeNode(root, 0);
    DoMethod(window, MUIM_Window_AddEventHandler, &node);
    DoMethod(window, MUIM_Window_AddEventHandler, &node);
    EXPECT_TRUE(inspector.expectError("handler")) << "added twice";
    // The second add is refused, so the node is listed once and a single removal is enough.
    EXPECT_EQ(inspector.eventHandlers(window).size(), 1u);

    DoMethod(window, MUIM_Window_RemEventHandler, &node);
    DoMethod(window, MUIM_Window_RemEventHandler, &node);
    EXPECT_TRUE(inspector.expectError("handler")) << "removed when absent";
}

TEST_F(EventHandlerTest, ANodeLeftAtCloseIsRemovedAndRecorded)
{
    auto node = makeNode(root, 0);
    DoMethod(window, MUIM_Window_AddEventHandler, &node);
    SetAttrs(window, MUIA_Window_Open, FALSE);
    EXPECT_TRUE(inspector.eventHandlers(window).empty());
    EXPECT_TRUE(inspector.expectError("handler"));
    // The first call took the error off the list, so a second match would mean it had been
    // recorded twice.
    EXPECT_FALSE(inspector.expectError("handler")) << "recorded once";
}

}  // namespace
