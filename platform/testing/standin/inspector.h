#pragma once

// Reads the toolkit's object tree for tests and renderers. It changes no
// state. Never used by the program.

#include <functional>
#include <string>
#include <vector>

#include <exec/types.h>
#include <intuition/classusr.h>
#include <standin/errors.h>

namespace sim {

// Attributes the toolkit keeps for tests (inside its own id block; never
// given to the program).
constexpr ULONG SIMA_LabelFlags = 0x80E0FF01UL;  // the flags of a made label
constexpr ULONG SIMA_Label = 0x80E0FF02UL;       // the plain label of a made object

class Inspector {
public:
    // Objects of the subtree (root included) in tree order.
    std::vector<Object *> find(Object *root, const std::function<bool(Object *)> &pred) const;
    std::vector<Object *> byUserData(Object *root, ULONG id) const;
    // Instances of the class or of a subclass.
    std::vector<Object *> byClass(Object *root, const std::string &className) const;
    // Compared as plain text, without key underscores.
    std::vector<Object *> byLabel(Object *root, const std::string &label) const;

    std::vector<Object *> children(Object *obj) const;
    Object *parent(Object *obj) const;
    // cl_ID, or the nearest registered class name followed by "+".
    std::string className(Object *obj) const;
    bool isA(Object *obj, const std::string &className) const;
    IPTR get(Object *obj, ULONG attr) const;
    bool disposed(Object *obj) const;
    // Every object created and not yet disposed.
    std::vector<Object *> liveObjects() const;

    bool visible(Object *obj) const;
    bool enabled(Object *obj) const;
    // What the driver tests before acting: "" when a user could reach the
    // object, otherwise the reason.
    std::string unreachableReason(Object *obj) const;
    bool reachable(Object *obj) const { return unreachableReason(obj).empty(); }

    // The shown text: pre-parse + contents, string contents, or the label.
    std::string text(Object *obj) const;
    // Strips the toolkit's escapes: ESC + one character, and ESC P[..],
    // p[..], I[..] whole.
    static std::string plainText(const std::string &text);
    // An indented text tree: class, ids and main attributes.
    std::string dump(Object *root) const;

    const std::vector<ProtocolError> &errors() const { return sim::errors(); }
    bool expectError(const std::string &kind) const { return sim::expectError(kind); }
    void clearErrors() const { sim::clearErrors(); }
};

}  // namespace sim
