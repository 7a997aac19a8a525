#ifndef EXEC_LISTS_H
#define EXEC_LISTS_H

// Doubly linked lists with a head and a tail sentinel folded into the header:
// an empty list has lh_TailPred pointing at the list itself.

#include <exec/nodes.h>

struct List {
    struct Node* lh_Head;
    struct Node* lh_Tail;  // always NULL
    struct Node* lh_TailPred;
    UBYTE lh_Type;
    UBYTE l_pad;
};

struct MinList {
    struct MinNode* mlh_Head;
    struct MinNode* mlh_Tail;
    struct MinNode* mlh_TailPred;
};

#define IsListEmpty(l) ((struct List*)((l)->lh_TailPred) == (struct List*)(l))
#define IsMsgPortEmpty(p) IsListEmpty(&(p)->mp_MsgList)

#endif
