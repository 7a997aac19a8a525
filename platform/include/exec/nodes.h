/*
 * Defines the links that ports, messages, libraries and semaphores embed as their first field, and
 * type codes for ln_Type.
 */
#ifndef EXEC_NODES_H
#define EXEC_NODES_H

#include <exec/types.h>

struct Node {
    struct Node* ln_Succ;
    struct Node* ln_Pred;
    UBYTE ln_Type;
    BYTE ln_Pri;
    char* ln_Name;
};

// Matches the first two fields of Node, so code that only follows links can handle either.
struct MinNode {
    struct MinNode* mln_Succ;
    struct MinNode* mln_Pred;
};

// Node types
#define NT_UNKNOWN      0
#define NT_TASK         1
#define NT_INTERRUPT    2
#define NT_DEVICE       3
#define NT_MSGPORT      4
#define NT_MESSAGE      5
#define NT_FREEMSG      6
#define NT_REPLYMSG     7
#define NT_RESOURCE     8
#define NT_LIBRARY      9
#define NT_MEMORY       10
#define NT_SOFTINT      11
#define NT_FONT         12
#define NT_PROCESS      13
#define NT_SEMAPHORE    14
#define NT_SIGNALSEM    15
#define NT_BOOTNODE     16
#define NT_KICKMEM      17
#define NT_GRAPHICS     18
#define NT_DEATHMESSAGE 19
// 254 and 255 still fit ln_Type, an unsigned byte.
#define NT_USER         254
#define NT_EXTENDED     255

#endif
