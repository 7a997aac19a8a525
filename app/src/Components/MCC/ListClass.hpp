#pragma once

#include <concepts>
#include <cstring>

#include <clib/alib_protos.h>
#include <intuition/classes.h>
#include <intuition/classusr.h>
#include <libraries/mui.h>
#include <proto/exec.h>

#include "Components/MCC/DispatchAction.hpp"

namespace Components::MCC {

// A row whose text is a pointer (the member Row::pooledText() names): the
// list keeps the whole text behind its copy of the record, in one block of
// its pool, so no text is cut and a short one takes only its own length.
template <typename Row>
concept RowWithPooledText = requires {
    { Row::pooledText() } -> std::same_as<const char* Row::*>;
};

// The row handling every list class shares: the list keeps its own copy of
// each inserted row in its pool (with its text, for a RowWithPooledText). Messages are words: the method id, the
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
        if constexpr (RowWithPooledText<Row>) {
            constexpr auto member = Row::pooledText();
            const char* text = row->*member != nullptr ? row->*member : "";
            const std::size_t length = std::strlen(text) + 1;
            void* copy = AllocPooled(pool, static_cast<ULONG>(sizeof(Row) + length));
            if (copy == nullptr) {
                return 0;
            }
            std::memcpy(copy, row, sizeof(Row));
            char* tail = static_cast<char*>(copy) + sizeof(Row);
            std::memcpy(tail, text, length);
            static_cast<Row*>(copy)->*member = tail;
            return reinterpret_cast<IPTR>(copy);
        } else {
            void* copy = AllocPooled(pool, sizeof(Row));
            if (copy == nullptr) {
                return 0;
            }
            std::memcpy(copy, row, sizeof(Row));
            return reinterpret_cast<IPTR>(copy);
        }
    }

    static IPTR destruct(Msg msg)
    {
        APTR entry = reinterpret_cast<APTR>(words(msg)[1]);
        APTR pool = reinterpret_cast<APTR>(words(msg)[2]);
        if (entry == nullptr) {
            return 0;
        }
        if constexpr (RowWithPooledText<Row>) {
            const std::size_t length = std::strlen(static_cast<const Row*>(entry)->*Row::pooledText()) + 1;
            FreePooled(pool, entry, static_cast<ULONG>(sizeof(Row) + length));
        } else {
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
