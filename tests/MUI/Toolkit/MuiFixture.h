#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <clib/alib_protos.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>
#include <standin/errors.h>
#include "MUI/Core/MuiMasterBaseScope.hpp"

// Every test ends with an empty protocol-error list unless it took the
// errors it provoked.
class MuiTest : public ::testing::Test {
protected:
    MuiMasterBaseScope muiMaster;  // first member: open before and after everything else

    void SetUp() override { sim::clearErrors(); }
    void TearDown() override { EXPECT_TRUE(sim::errors().empty()) << sim::errorsText(); }

    static IPTR word(Object* obj, ULONG attr)
    {
        IPTR value = 0;
        GetAttr(attr, obj, &value);
        return value;
    }
    static std::string text(Object* obj, ULONG attr)
    {
        const char* t = reinterpret_cast<const char*>(word(obj, attr));
        return t ? t : "";
    }
};

// A custom class over any built-in class that records the creation tags and
// every MUIM_Notify it receives, then lets the superclass act.
struct Spy {
    static inline std::vector<std::pair<ULONG, IPTR>> creationTags;
    static inline std::vector<std::vector<IPTR>> notifications;
    static inline int addTails = 0;

    static IPTR dispatcher(struct IClass* cl, Object* obj, Msg msg)
    {
        const IPTR* w = reinterpret_cast<const IPTR*>(msg);
        switch (msg->MethodID) {
        case OM_NEW:
            creationTags.clear();
            for (auto* t = reinterpret_cast<opSet*>(msg)->ops_AttrList; t && t->ti_Tag != TAG_DONE; ++t) {
                creationTags.emplace_back(static_cast<ULONG>(t->ti_Tag), t->ti_Data);
            }
            break;
        case MUIM_Notify:
            notifications.emplace_back(w, w + 5 + w[4]);
            break;
        case MUIM_Family_AddTail:
            ++addTails;
            break;
        default:
            break;
        }
        return DoSuperMethodA(cl, obj, msg);
    }
};
