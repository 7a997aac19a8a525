#pragma once

#include <cstring>

#include <clib/alib_protos.h>
#include <intuition/classes.h>
#include <intuition/classusr.h>
#include <libraries/mui.h>
#include <proto/exec.h>

#include "Components/MCC/DispatchAction.hpp"

namespace Components::MCC {

// The row handling every list class shares: the list keeps its own copy of
// each inserted row in its pool. Messages are words: the method id, the
// entry, then the pool (construct, destruct) or the column array (display).
template <typename Row>
struct ListRows {
    static const IPTR* words(Msg msg) { return reinterpret_cast<const IPTR*>(msg); }

    // The list's copy of the caller's row; null when the pool has no room
    // (the list then inserts nothing) or there is no row.
    static IPTR construct(Msg msg)
    {
        const auto* row = reinterpret_cast<const Row*>(words(msg)[1]);
        APTR pool = reinterpret_cast<APTR>(words(msg)[2]);
        if (row == nullptr) {
            return 0;
        }
        void* copy = AllocPooled(pool, sizeof(Row));
        if (copy == nullptr) {
            return 0;
        }
        std::memcpy(copy, row, sizeof(Row));
        return reinterpret_cast<IPTR>(copy);
    }

    static IPTR destruct(Msg msg)
    {
        APTR entry = reinterpret_cast<APTR>(words(msg)[1]);
        APTR pool = reinterpret_cast<APTR>(words(msg)[2]);
        if (entry != nullptr) {
            FreePooled(pool, entry, sizeof(Row));
        }
        return 0;
    }

    // Display gives the row (null for the title row) and the column array.
    template <typename Display>
    static IPTR display(Msg msg, Display show)
    {
        const auto* row = reinterpret_cast<const Row*>(words(msg)[1]);
        auto** array = reinterpret_cast<char**>(words(msg)[2]);
        show(row, array);
        return 0;
    }

    // A list class's dispatcher: its row methods, then the shared handling,
    // then "List.mui".
    template <typename Display>
    static IPTR dispatch(const char* signature, struct IClass* cl, Object* obj, Msg msg, Display show)
    {
        switch (msg->MethodID) {
        case MUIM_List_Construct:
            return construct(msg);
        case MUIM_List_Destruct:
            return destruct(msg);
        case MUIM_List_Display:
            return display(msg, show);
        default:
            return dispatchShared(signature, cl, obj, msg);
        }
    }
};

}  // namespace Components::MCC
