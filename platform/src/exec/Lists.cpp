/*
 * Links nodes into doubly linked lists whose header serves as a sentinel at both ends: the address
 * of lh_Head is read as the node before the first, that of lh_Tail as the node after the last. A
 * linked node thus has two neighbours, and removal needs no special case at the ends. NewList must
 * run on a header before the other calls use it.
 */
#include <cstring>
#include <proto/exec.h>

void NewList(struct List* list) {
    list->lh_Head = reinterpret_cast<Node*>(&list->lh_Tail);
    list->lh_Tail = nullptr;
    list->lh_TailPred = reinterpret_cast<Node*>(&list->lh_Head);
}

void AddHead(struct List* list, struct Node* node) {
    node->ln_Succ = list->lh_Head;
    node->ln_Pred = reinterpret_cast<Node*>(&list->lh_Head);
    list->lh_Head->ln_Pred = node;
    list->lh_Head = node;
}

void AddTail(struct List* list, struct Node* node) {
    Node* tail = reinterpret_cast<Node*>(&list->lh_Tail);
    node->ln_Succ = tail;
    node->ln_Pred = list->lh_TailPred;
    list->lh_TailPred->ln_Succ = node;
    list->lh_TailPred = node;
}

void Insert(struct List* list, struct Node* node, struct Node* pred) {
    if (!pred) {
        AddHead(list, node);
        return;
    }
    if (!pred->ln_Succ) {  // pred is the tail sentinel
        AddTail(list, node);
        return;
    }
    node->ln_Succ = pred->ln_Succ;
    node->ln_Pred = pred;
    pred->ln_Succ->ln_Pred = node;
    pred->ln_Succ = node;
}

void Remove(struct Node* node) {
    node->ln_Pred->ln_Succ = node->ln_Succ;
    node->ln_Succ->ln_Pred = node->ln_Pred;
}

struct Node* RemHead(struct List* list) {
    Node* node = list->lh_Head;
    // In an empty list lh_Head is the tail sentinel, whose ln_Succ is the null lh_Tail.
    if (!node->ln_Succ) return nullptr;
    Remove(node);
    return node;
}

struct Node* RemTail(struct List* list) {
    Node* node = list->lh_TailPred;
    if (!node->ln_Pred) return nullptr;
    Remove(node);
    return node;
}

void Enqueue(struct List* list, struct Node* node) {
    // After every node of the same or higher priority.
    Node* next = list->lh_Head;
    while (next->ln_Succ && next->ln_Pri >= node->ln_Pri) next = next->ln_Succ;
    // Before the first node, or in an empty list, ln_Pred is the head sentinel, which Insert
    // handles like a node. Adding priority 0 to 5, 0, -1 stops at -1 and lands before it.
    Insert(list, node, next->ln_Pred);
}

struct Node* FindName(struct List* list, CONST_STRPTR name) {
    // Works with a list head or with a node to search on from.
    for (Node* n = list->lh_Head; n && n->ln_Succ; n = n->ln_Succ)
        if (n->ln_Name && name && std::strcmp(n->ln_Name, name) == 0) return n;
    return nullptr;
}
