// The candidate set: an AVL tree threaded through the candidates' own links,
// so the whole set lives in the candidate pool and goes with it.

#include <proto/utility.h>

#include "Completion.hpp"

namespace {

struct CompletionCandidate* rootOf(const struct ConsoleUnit* console) {
    return static_cast<struct CompletionCandidate*>(console->candidates);
}

// The larger kind sorts first: compareKind(1, -1) gives -1, so drawers (1) come before entries of
// unknown type (0), and those before files (-1).
LONG compareKind(LONG a, LONG b) { return a == b ? 0 : (a > b ? -1 : 1); }

// Puts child where node was under node's parent (or as the root).
void replaceChild(struct ConsoleUnit* console, struct CompletionCandidate* node,
                  struct CompletionCandidate* child) {
    // Reads node->parent, so it has to run before a rotation overwrites that link. The child is
    // dereferenced without a test and must not be null; node's own links stay as they were.
    struct CompletionCandidate* parent = node->parent;
    child->parent = parent;
    if (!parent)
        console->candidates = child;
    else if (parent->left == node)
        parent->left = child;
    else
        parent->right = child;
}

// Lifts node's right child into node's place and returns it. The order of the candidates is
// unchanged, but the balance fields are not touched: rebalance sets them afterwards.
struct CompletionCandidate* rotateLeft(struct ConsoleUnit* console, struct CompletionCandidate* node) {
    struct CompletionCandidate* pivot = node->right;
    replaceChild(console, node, pivot);
    node->right = pivot->left;
    // Completion_Next climbs by the parent links, so the subtree that changes sides must point at
    // its new parent too.
    if (node->right) node->right->parent = node;
    pivot->left = node;
    node->parent = pivot;
    return pivot;
}

struct CompletionCandidate* rotateRight(struct ConsoleUnit* console, struct CompletionCandidate* node) {
    struct CompletionCandidate* pivot = node->left;
    replaceChild(console, node, pivot);
    node->left = pivot->right;
    if (node->left) node->left->parent = node;
    pivot->right = node;
    node->parent = pivot;
    return pivot;
}

// Restores the balance at node, which leans by 2; the subtree's height is
// back to what it was before the insertion.
void rebalance(struct ConsoleUnit* console, struct CompletionCandidate* node) {
    // balance is the right height minus the left height, so a positive value means the right side
    // is too tall.
    if (node->balance > 0) {
        struct CompletionCandidate* right = node->right;
        // The right child leans the other way, so a single rotation would only move the excess
        // across. Its left child is lifted twice and ends on top: after inserting a, c, b, node a
        // has 2 and c has -1, and b becomes the parent of both.
        if (right->balance < 0) {
            struct CompletionCandidate* middle = rotateRight(console, right);
            rotateLeft(console, node);
            // node takes over middle's left subtree and right takes its right one, so whichever
            // receives the shorter gets the lean. Middle is 0 only when it is the new candidate
            // itself, and then all three end at 0.
            node->balance = middle->balance > 0 ? -1 : 0;
            right->balance = middle->balance < 0 ? 1 : 0;
            middle->balance = 0;
        } else {
            // right has just grown, so it leans by 1 here and both end level. This holds for
            // insertions only; removing a candidate could leave right at 0, which needs other
            // values.
            rotateLeft(console, node);
            node->balance = 0;
            right->balance = 0;
        }
    } else {
        struct CompletionCandidate* left = node->left;
        if (left->balance > 0) {
            struct CompletionCandidate* middle = rotateLeft(console, left);
            rotateRight(console, node);
            node->balance = middle->balance < 0 ? 1 : 0;
            left->balance = middle->balance > 0 ? -1 : 0;
            middle->balance = 0;
        } else {
            rotateRight(console, node);
            node->balance = 0;
            left->balance = 0;
        }
    }
}

}  // namespace

// Negative when the candidate sorts before the key. Stricmp ignores case, so "Work/" and "work/"
// of one kind are the same key.
LONG Completion_CompareKey(const struct CompletionCandidate* candidate, LONG kind, CONST_STRPTR text) {
    const LONG byKind = compareKind(candidate->kind, kind);
    return byKind != 0 ? byKind : Stricmp(candidate->text, text);
}

LONG Completion_CompareCandidates(const struct CompletionCandidate* a, const struct CompletionCandidate* b) {
    return Completion_CompareKey(a, b->kind, b->text);
}

BOOL Completion_Contains(const struct ConsoleUnit* console, LONG kind, CONST_STRPTR text) {
    for (struct CompletionCandidate* node = rootOf(console); node;) {
        const LONG order = Completion_CompareKey(node, kind, text);
        if (order == 0) return TRUE;
        // The node is the left operand here, so a positive order means the key lies to its left;
        // Completion_Insert compares the other way round.
        node = order > 0 ? node->left : node->right;
    }
    return FALSE;
}

BOOL Completion_Insert(struct ConsoleUnit* console, struct CompletionCandidate* candidate) {
    candidate->left = candidate->right = nullptr;
    candidate->balance = 0;
    struct CompletionCandidate* parent = nullptr;
    LONG order = 0;
    for (struct CompletionCandidate* node = rootOf(console); node;) {
        order = Completion_CompareCandidates(candidate, node);
        // On a duplicate the tree is unchanged and the candidate stays unlinked.
        if (order == 0) return FALSE;
        parent = node;
        node = order < 0 ? node->left : node->right;
    }
    candidate->parent = parent;
    if (!parent) {
        console->candidates = candidate;
        return TRUE;
    }
    // order still holds the comparison with parent, the last node visited.
    if (order < 0)
        parent->left = candidate;
    else
        parent->right = candidate;
    // Walk up while the subtree grew.
    for (struct CompletionCandidate* child = candidate; parent; child = parent, parent = parent->parent) {
        parent->balance += parent->left == child ? -1 : 1;
        // The new candidate filled the shorter side, so this subtree is no taller than before and
        // no ancestor changes.
        if (parent->balance == 0) break;
        if (parent->balance == 2 || parent->balance == -2) {
            rebalance(console, parent);
            break;
        }
    }
    return TRUE;
}

struct CompletionCandidate* Completion_First(const struct ConsoleUnit* console) {
    struct CompletionCandidate* node = rootOf(console);
    while (node && node->left) node = node->left;
    return node;
}

// In-order successor without a stack or recursion; null after the last candidate.
struct CompletionCandidate* Completion_Next(const struct CompletionCandidate* candidate) {
    if (!candidate) return nullptr;
    if (candidate->right) {
        struct CompletionCandidate* node = candidate->right;
        while (node->left) node = node->left;
        return node;
    }
    const struct CompletionCandidate* node = candidate;
    struct CompletionCandidate* parent = node->parent;
    // Coming up from a right child means the parent was already passed; the first parent reached
    // from its left is the next one.
    while (parent && parent->right == node) {
        node = parent;
        parent = parent->parent;
    }
    return parent;
}
